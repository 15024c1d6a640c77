/*
 * Forwards late-bound member accesses to an IseDispatch. DispatchGetIDAndInvoke looks up the
 * member's identifier and hands it to DispatchInvoke. DispatchInvoke unpacks the script's argument
 * array last first into TDispatchParams, marks a property write, invokes, and raises a nonzero
 * status as rtl::Exception. TDispatchAutomationObject packs its argument span into such an array
 * and enters through the name lookup.
 */
#include "engine/external/dispatch.h"

#include "engine/registry/conversions.h"
#include "rtl/exception.h"

namespace engine {

void DispatchGetIDAndInvoke(IseDispatch &dispatch, const QString &name, std::uint16_t invokeKind, Value &result,
                            const Value &arguments, int argCount)
{
    std::int32_t dispId = 0;
    // The lookup is asked with locale 0, and the invocation names kLocaleUserDefault instead.
    dispatch.GetIDsOfNames(name, 0, dispId);
    DispatchInvoke(dispatch, dispId, invokeKind, result, arguments, argCount);
}

void DispatchInvoke(IseDispatch &dispatch, std::int32_t dispId, std::uint16_t invokeKind, Value &result,
                    const Value &arguments, int argCount)
{
    // Checked before any argument is read, so a refused call never reaches the interface.
    if (argCount > kMaxDispatchArguments)
        throw rtl::Exception(QStringLiteral("Too many arguments for a late-bound call: %1 (at most %2)")
                                 .arg(argCount)
                                 .arg(kMaxDispatchArguments));
    TDispatchParams params;
    const Value &array = VariantFinal(arguments);
    if (array.isArray()) {
        const std::int32_t low = VariantLowBound(array);
        // Walking from the last index down reverses the order: elements [1, 2] arrive as Arguments
        // [2, 1].
        for (std::int32_t i = argCount - 1; i >= 0; --i) {
            const std::int32_t index = low + i;
            params.Arguments.push_back(VariantFinal(array.asArray().at(std::span<const std::int32_t>(&index, 1))));
        }
    }
    const bool propertyPut = invokeKind == 4;
    if (propertyPut)
        params.NamedArgIds.push_back(kDispIdPropertyPut);
    TDispatchExceptionInfo exception;
    // Invoke kinds 1 and 2 both go out as flags 3; only kind 4 keeps its own flag.
    const std::int32_t status =
        dispatch.Invoke(dispId, kLocaleUserDefault, propertyPut ? 4 : 3, params, result, exception);
    if (status != 0)
        throw rtl::Exception(QStringLiteral("Status code: %1\r\nSource: %2\r\nDescription: %3")
                                 .arg(status)
                                 .arg(exception.Source, exception.Description));
}

Value TDispatchAutomationObject::Invoke(const QString &name, std::uint8_t flags, std::span<const Value> arguments)
{
    Value array = Value::makeVector(std::vector<Value>(arguments.begin(), arguments.end()));
    Value result = Value::makeNull();
    // Any flags without the PropertyPut bit make a read or call, which is kind 3.
    DispatchGetIDAndInvoke(*dispatch_, name, flags & PropertyPut ? 4 : 3, result, array, int(arguments.size()));
    return result;
}

} // namespace engine
