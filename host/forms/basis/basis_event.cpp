/*
 * Maps event kinds to their names and key suffixes through a table kept in enum order, and turns
 * numbers from scripts back into kinds.
 */
#include "host/forms/basis/basis_event.h"

#include <array>

namespace host {

namespace {

// The names must follow the exact order of TBasisEvent, one per kind, because a kind's number is
// its index here.
constexpr std::array<const char *, kBasisEventCount> kNames = {
    "tbeOnClick",
    "tbeOnEnter",
    "tbeOnExit",
    "tbeOnItemClick",
    "tbeOnChange",
    "tbeOnGetQRCode",
    "tbeOnTimer",
    "tbeOnFormResize",
    "tbeOnFormActivate",
    "tbeOnFormClose",
    "tbeOnFormCloseQuery",
    "tbeOnFormDeactivate",
    "tbeOnFormHide",
    "tbeOnFormShow",
    "tbeOnMotionSensorChoosing",
    "tbeOnMotionSensorStateChanged",
    "tbeOnMQTTStatusChanged",
    "tbeOnMQTTPublishReceived",
    "tbeOnVirtualKeyboardShown",
    "tbeOnVirtualKeyboardHidden",
    "tbeOnGridCellClick",
    "tbeOnGesture",
    "tbeOnMouseDown",
    "tbeOnMouseMove",
    "tbeOnMouseUp",
    "tbeOnProGridCellClick",
    "tbeOnProGridCellDblClick",
    "tbeOnKeyUp",
    "tbeOnKeyDown",
};

} // namespace

QString BasisEventName(TBasisEvent kind) { return QLatin1String(kNames.at(std::size_t(kind))); }

// mid(3) skips the three letters of the "tbe" prefix before the dot is put in front.
QString BasisEventSuffix(TBasisEvent kind) { return QLatin1Char('.') + BasisEventName(kind).mid(3); }

// Numbers outside the table are refused, so the cast below only ever yields a listed kind.
std::optional<TBasisEvent> BasisEventOfNumber(int number)
{
    if (number < 0 || number >= kBasisEventCount)
        return std::nullopt;
    return TBasisEvent(number);
}

} // namespace host
