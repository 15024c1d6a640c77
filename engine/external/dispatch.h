#pragma once
// Late-bound automation through an abstract dispatch interface: the member's
// identifier is asked by name, then the member is invoked with its arguments
// in reverse order (the platform's convention), a property write passing the
// assigned value as the one named argument "property put" (-3).
//
// No automation server exists on this platform; a host that offers objects
// of its own implements IseDispatch, and TDispatchAutomationObject hands the
// machine's late-bound accesses of such a value to it.

#include "engine/registry/late_bound_objects.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// What a failed invocation reports.
struct TDispatchExceptionInfo {
    QString Source;
    QString Description;
};

// The call parameters of one invocation: arguments last first, and the
// identifiers of the named ones (which come first in Arguments).
struct TDispatchParams {
    std::vector<Value> Arguments;
    std::vector<std::int32_t> NamedArgIds;
};

class IseDispatch {
public:
    virtual ~IseDispatch() = default;
    // The identifier of the member `name` (one name, the locale given);
    // a status, 0 for success.
    virtual std::int32_t GetIDsOfNames(const QString &name, std::uint32_t locale, std::int32_t &dispId) = 0;
    // Invokes a member: `flags` 1 method, 2 property get, 4 property put.
    virtual std::int32_t Invoke(std::int32_t dispId, std::uint32_t locale, std::uint16_t flags,
                                const TDispatchParams &params, Value &result, TDispatchExceptionInfo &exception) = 0;
};

constexpr std::int32_t kDispIdPropertyPut = -3;
constexpr int kMaxDispatchArguments = 64;
// The user-default locale the invocations name.
constexpr std::uint32_t kLocaleUserDefault = 1024;

// Asks the identifier of `name` (its status is not looked at: an unknown name
// fails in the invocation) and invokes it.
void DispatchGetIDAndInvoke(IseDispatch &dispatch, const QString &name, std::uint16_t invokeKind, Value &result,
                            const Value &arguments, int argCount);
// Invokes the member: the elements of the argument array (from its low bound
// of dimension 1, or from 0 when the array value is empty or Null) become the
// call's arguments last first; a property write (invoke kind 4) names its one
// argument -3, reads and calls invoke as kind 3. More than 64 arguments are
// refused; a failing status raises "Status code: %s\r\nSource: %s\r\n
// Description: %s".
void DispatchInvoke(IseDispatch &dispatch, std::int32_t dispId, std::uint16_t invokeKind, Value &result,
                    const Value &arguments, int argCount);

// The machine's late-bound object over a dispatch interface.
class TDispatchAutomationObject : public TAutomationObject {
public:
    explicit TDispatchAutomationObject(IseDispatch &dispatch) : dispatch_(&dispatch) {}
    Value Invoke(const QString &name, std::uint8_t flags, std::span<const Value> arguments) override;

private:
    IseDispatch *dispatch_;
};

} // namespace engine
