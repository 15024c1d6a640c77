/*
 * Implements the host-call interface over plain public fields, so a test can drive a host callback
 * without a machine or scripter. The test fills args, indexes, object, currentClass and the member
 * names, passes a callback to run, and then reads result. Reads of an argument go through
 * VariantFinal, so a by-reference slot yields the referenced value, while writes go back through
 * that reference. Errors that the callback raises through the base class arrive in the test as
 * EseRuntimeError exceptions.
 */
#pragma once
// A host call without a machine: the test sets the arguments, index values,
// target object and class, runs a callback, and reads the result.

#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/host_call.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace regtest {

class FakeHostCall : public engine::THostCall {
public:
    // The registry may stay null; Classes() then returns null, so a callback that looks up entries
    // needs one passed here.
    explicit FakeHostCall(TseClasses *classes = nullptr) : classes_(classes) {}

    // Arguments; a by-reference argument is Value::makeByRef(&variable).
    std::vector<engine::Value> args;
    // Read by dimension, first dimension at 0; at() throws std::out_of_range if the callback asks
    // for more dimensions than were set.
    std::vector<engine::Value> indexes;
    engine::ObjectRef object;
    TseClass *currentClass = nullptr;
    QString methodName;
    QString propertyName;
    // The argument count the call reports; args.size() when negative.
    int argCount = -1;
    // Holds a value only after the callback calls ReturnOutputArg.
    std::optional<engine::Value> output;

    void setObject(QObject *target) { object = engine::ObjectRef{target, engine::HandleKind::QtObject}; }
    void setObject(void *target, engine::HandleKind kind) { object = engine::ObjectRef{target, kind}; }

    // Runs a callback made by MakeHostProc; fails the test for any other.
    void run(const TMachineProc &proc)
    {
        // Cleared first, so a callback that returns nothing reads as an empty Value rather than
        // the previous run's result.
        output.reset();
        ASSERT_TRUE(engine::CallHostProc(proc, *this)) << "not a host callback";
    }
    engine::Value result() const { return output.value_or(engine::Value()); }

    TseCustomScripter *Scripter() const override { return nullptr; }
    TseClasses *Classes() const override { return classes_; }
    TseVirtualMachine *Machine() const override { return nullptr; }
    // A non-negative argCount lets the reported count differ from what is stored, e.g. argCount 1
    // with two entries in args.
    int InputArgCount() const override { return argCount >= 0 ? argCount : int(args.size()); }
    engine::Value GetInputArg(int index) const override { return engine::VariantFinal(args.at(std::size_t(index))); }
    void SetInputArg(int index, const engine::Value &value) override
    {
        engine::Value &slot = args.at(std::size_t(index));
        // Only a slot made with Value::makeByRef can be written; a plain value throws with the
        // argument's index.
        if (!slot.isByRef())
            throw EseRuntimeError(QStringLiteral("Method expects argument %1 as variable reference").arg(index));
        engine::VariantAssignThroughRef(slot, value);
    }
    void SetInputArgIfByRef(int index, const engine::Value &value) override
    {
        engine::Value &slot = args.at(std::size_t(index));
        // The non-throwing form: plain values are left as they are.
        if (slot.isByRef())
            engine::VariantAssignThroughRef(slot, value);
    }
    engine::Value GetArrayIndex(int dimension) const override { return indexes.at(std::size_t(dimension)); }
    void ReturnOutputArg(const engine::Value &value) override { output = value; }
    engine::ObjectRef CurrentObject() const override { return object; }
    TseClass *CurrentClass() const override { return currentClass; }
    QString CurrentMethodName() const override { return methodName; }
    QString CurrentPropertyName() const override { return propertyName; }

protected:
    // Errors raised through the base class become exceptions that the test catches, for instance
    // with messageOf.
    void raiseRuntimeError(const QString &message) override { throw EseRuntimeError(message); }

private:
    TseClasses *classes_;
};

} // namespace regtest
