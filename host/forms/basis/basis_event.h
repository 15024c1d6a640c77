#pragma once
// The kinds of control and form events a script form's event table knows,
// numbered as scripts pass them (the tbeOn... constants), and the key suffix
// of each: "." and the kind's name without "tbe" (".OnFormCloseQuery").

#include <QString>

#include <optional>

namespace host {

enum class TBasisEvent {
    tbeOnClick,
    tbeOnEnter,
    tbeOnExit,
    tbeOnItemClick,
    tbeOnChange,
    tbeOnGetQRCode,
    tbeOnTimer,
    tbeOnFormResize,
    tbeOnFormActivate,
    tbeOnFormClose,
    tbeOnFormCloseQuery,
    tbeOnFormDeactivate,
    tbeOnFormHide,
    tbeOnFormShow,
    tbeOnMotionSensorChoosing,
    tbeOnMotionSensorStateChanged,
    tbeOnMQTTStatusChanged,
    tbeOnMQTTPublishReceived,
    tbeOnVirtualKeyboardShown,
    tbeOnVirtualKeyboardHidden,
    tbeOnGridCellClick,
    tbeOnGesture,
    tbeOnMouseDown,
    tbeOnMouseMove,
    tbeOnMouseUp,
    tbeOnProGridCellClick,
    tbeOnProGridCellDblClick,
    tbeOnKeyUp,
    tbeOnKeyDown,
};

constexpr int kBasisEventCount = 29;

// "tbeOnClick"...
QString BasisEventName(TBasisEvent kind);
// ".OnClick"...
QString BasisEventSuffix(TBasisEvent kind);
// The kind of that number; nothing outside 0..28.
std::optional<TBasisEvent> BasisEventOfNumber(int number);

} // namespace host
