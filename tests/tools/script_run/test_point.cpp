/*
 * Registers the TestPoint host class with the script engine under the name TTestPoint, with
 * integer properties X and Y, the methods MoveBy, Distance2 and Split, and the class method
 * Create. Each getter, setter and method proc receives only the virtual machine and finds its
 * point through self, which checks the machine's current object. Arithmetic goes through unsigned
 * 32-bit values and wrapped, so sums and products wrap instead of overflowing a signed int. Points
 * made by Create are parented to the owner given at registration.
 */
#include "tests/tools/script_run/test_point.h"

#include "engine/compiler/script.h"
#include "engine/registry/handles.h"
#include "engine/vm/virtual_machine.h"

#include <cstdint>

namespace {

TestPoint &self(TseVirtualMachine &machine)
{
    // dynamic_cast yields null for any current object that is not a TestPoint, including a script
    // object of another class, and that case raises the script runtime error.
    auto *point = dynamic_cast<TestPoint *>(machine.CurrentObject());
    if (!point)
        machine.RuntimeError(QStringLiteral("TTestPoint expected"));
    return *point;
}

// The field is a pointer to member, so one helper serves both X and Y. The lambdas capture it by
// value, so they stay valid after registration returns.
TseProperty &integerProperty(TseClass &entry, const char *name, int TestPoint::*field)
{
    TseProperty &property = entry.AddProperty(QLatin1String(name));
    property.DataType = engine::tkInteger;
    property.Getter = [field](TseVirtualMachine &machine) {
        machine.ReturnOutputArg(engine::Value::makeInteger(self(machine).*field));
    };
    property.Setter = [field](TseVirtualMachine &machine) { self(machine).*field = machine.GetInputArgAsInteger(0); };
    return property;
}

TseMethod &method(TseClass &entry, const char *name, int argCount, engine::TseTypeKind result, TMachineProc proc)
{
    TseMethod &added = entry.AddMethod(QLatin1String(name));
    added.ArgCount = argCount;
    added.ResultDataType = result;
    added.Proc = std::move(proc);
    return added;
}

// Integer arithmetic wraps around, as a host class compiled without
// overflow checks does; scripts can hand it any values.
int wrapped(std::uint32_t value) { return int(value); }

} // namespace

void RegisterTestPointClass(TseCustomScripter &scripter, QObject &owner)
{
    TseClass &point = scripter.Classes().Add(QStringLiteral("TTestPoint"));
    // What `is`, casts and members reached through untyped variables go by.
    point.ClassRef = &TestPoint::staticMetaObject;
    integerProperty(point, "X", &TestPoint::X);
    integerProperty(point, "Y", &TestPoint::Y);
    method(point, "MoveBy", 2, engine::tkNone, [](TseVirtualMachine &machine) {
        TestPoint &target = self(machine);
        // Unsigned addition is modular: X = 2147483647 moved by 1 gives 2147483648u, which wrapped
        // turns into -2147483648.
        target.X = wrapped(std::uint32_t(target.X) + std::uint32_t(machine.GetInputArgAsInteger(0)));
        target.Y = wrapped(std::uint32_t(target.Y) + std::uint32_t(machine.GetInputArgAsInteger(1)));
    });
    method(point, "Distance2", 0, engine::tkInteger, [](TseVirtualMachine &machine) {
        const TestPoint &target = self(machine);
        const auto x = std::uint32_t(target.X);
        const auto y = std::uint32_t(target.Y);
        // Squares and their sum wrap the same way: X = 65536, Y = 0 gives 65536 * 65536 = 2^32,
        // which wraps to 0.
        machine.ReturnOutputArg(engine::Value::makeInteger(wrapped(x * x + y * y)));
    });
    // Split writes X and Y into its two arguments. The mask 3 has bits 0 and 1 set, marking both
    // arguments as by-reference (the header's var x, var y).
    method(point, "Split", 2, engine::tkNone, [](TseVirtualMachine &machine) {
        const TestPoint &target = self(machine);
        machine.SetInputArg(0, engine::Value::makeInteger(target.X));
        machine.SetInputArg(1, engine::Value::makeInteger(target.Y));
    }).ByRefArgMask = 3;
    // owner is captured by reference, so it must live as long as scripts can call Create.
    TseMethod &create = method(point, "Create", 2, engine::tkClass, [&owner](TseVirtualMachine &machine) {
        // Owned by the host object, which outlives the run.
        auto *made = new TestPoint(machine.GetInputArgAsInteger(0), machine.GetInputArgAsInteger(1), &owner);
        machine.ReturnOutputArg(engine::ObjectToVariant(made));
    });
    // As a class method, Create is called on TTestPoint itself with no current object, which is
    // why its proc never calls self.
    create.IsClassMethod = true;
}
