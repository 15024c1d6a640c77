/*
 * Registers two classes on a scripter for the tests that compile member chains. TPoint covers
 * read-write, read-only, write-only, indexed and class-level properties, and methods with
 * arguments, by-reference arguments, a default argument, results, a class constructor and one with
 * no callback. THost is reached through the default instance Host and has one routine and one
 * property. Every callback set here is the same no-op, so only the registered shape matters. Tests
 * call it before compiling, so the compiler can find these names.
 */
#pragma once
// Registry entries for the member-chain tests: a point class with every kind
// of property and method, and a host default instance with global routines.
// The callbacks do nothing; compiling only looks at what is registered.

#include "engine/scripter/scripter.h"

namespace baselang_test {

inline void RegisterTestHostClasses(TseCustomScripter &scripter)
{
    // One callback shared by every getter, setter and method set below; it ignores the machine, so
    // running any of them has no effect.
    const TMachineProc noop = [](TseVirtualMachine &) {};
    TseClass &point = scripter.Classes().Add(QStringLiteral("TPoint"));
    TseProperty &x = point.AddProperty(QStringLiteral("X"));
    x.DataType = engine::tkInteger;
    x.Getter = noop;
    x.Setter = noop;
    // ReadOnly gets only a getter and WriteOnly only a setter; neither has a data type set.
    point.AddProperty(QStringLiteral("ReadOnly")).Getter = noop;
    point.AddProperty(QStringLiteral("WriteOnly")).Setter = noop;
    TseProperty &items = point.AddProperty(QStringLiteral("Items"));
    items.Getter = noop;
    items.Setter = noop;
    // One index makes Items an indexed property.
    items.IndexCount = 1;
    TseProperty &count = point.AddProperty(QStringLiteral("Count"));
    count.Getter = noop;
    // Marked as a class property, and given a getter only.
    count.IsClassProp = true;
    count.DataType = engine::tkInteger;
    TseMethod &move = point.AddMethod(QStringLiteral("Move"));
    move.Proc = noop;
    move.ArgCount = 2;
    TseMethod &clone = point.AddMethod(QStringLiteral("Clone"));
    clone.Proc = noop;
    clone.ResultDataType = engine::tkClass;
    TseMethod &swap = point.AddMethod(QStringLiteral("Swap"));
    swap.Proc = noop;
    swap.ArgCount = 2;
    // Mask value 2 is bit 1, which marks argument index 1 (the second) as by-reference; bit 0 is
    // clear, so the first argument stays by-value.
    swap.ByRefArgMask = 2; // the second argument only
    TseMethod &add = point.AddMethod(QStringLiteral("Add"));
    add.Proc = noop;
    add.ArgCount = 2;
    // Of the two arguments, one has a default value.
    add.DefArgCount = 1;
    add.ResultDataType = engine::tkInteger;
    // Undefined has a result type but no Proc, so its callback stays unset.
    point.AddMethod(QStringLiteral("Undefined")).ResultDataType = engine::tkInteger;
    TseMethod &create = point.AddMethod(QStringLiteral("Create"));
    create.Proc = noop;
    create.IsClassMethod = true;
    create.ResultDataType = engine::tkClass;

    TseClass &host = scripter.Classes().Add(QStringLiteral("THost"));
    TseMethod &emitRoutine = host.AddMethod(QStringLiteral("Emit"));
    emitRoutine.Proc = noop;
    emitRoutine.ArgCount = 1;
    TseProperty &counter = host.AddProperty(QStringLiteral("Counter"));
    counter.Getter = noop;
    counter.Setter = noop;
    // The default instance needs an address; a function-local static stays valid after this call
    // returns, and every registration shares the same int.
    static int instance = 0;
    scripter.DefaultInstances().Add(QStringLiteral("Host"), &instance, &host, engine::HandleKind::Other);
}

} // namespace baselang_test
