/*
 * Translates Qt input into the platform's terms: key codes become the platform's key numbers,
 * event text becomes one typed character, and modifiers and held buttons become a shift state.
 * Platform cursor numbers are translated to Qt shapes. Each function is a lookup with no shared
 * state, so one key event needs separate calls for its number, character and shift state.
 */
#include "toolkit/input_mapping.h"

#include <QKeyEvent>

namespace toolkit {

quint16 PlatformKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Keypad digits and operators get their own numbers only while Qt flags the keypad; any other
    // keypad key, such as Enter, falls through to the general mapping below.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // Keypad 0 gives 96 and keypad 7 gives 96 + 7 = 103.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return quint16(96 + (qtKey - Qt::Key_0));
        switch (qtKey) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // Qt's codes for A to Z and 0 to 9 already equal the platform's numbers, so they pass through
    // unchanged.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return quint16(qtKey);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return quint16(qtKey);
    // F1 gives 112 and F12 gives 112 + 11 = 123.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint16(112 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    // Qt reports Shift+Tab as Backtab; both give the Tab number, and the shift is carried in the
    // shift state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Print: return 44;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Help: return 47;
    case Qt::Key_Meta: return 91;
    case Qt::Key_Menu: return 93;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    // Without the keypad flag, minus, period and slash are the main keyboard's keys and get
    // numbers apart from their keypad ones.
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 220;
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: return 0;
    }
}

QChar KeyCharOf(const QKeyEvent &event)
{
    const QString text = event.text();
    // Control characters below 32 and DEL give the null character, so Escape and Backspace, whose
    // text is a control code, type nothing; only the first UTF-16 unit of longer text is kept.
    if (text.isEmpty() || text.front().unicode() < 32 || text.front().unicode() == 127)
        return QChar();
    return text.front();
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState state;
    // Each modifier and button sets its flag on its own, so Shift with the left button held gives
    // both ssShift and ssLeft.
    if (modifiers.testFlag(Qt::ShiftModifier))
        state |= ssShift;
    if (modifiers.testFlag(Qt::AltModifier))
        state |= ssAlt;
    if (modifiers.testFlag(Qt::ControlModifier))
        state |= ssCtrl;
    if (modifiers.testFlag(Qt::MetaModifier))
        state |= ssCommand;
    if (buttons.testFlag(Qt::LeftButton))
        state |= ssLeft;
    if (buttons.testFlag(Qt::RightButton))
        state |= ssRight;
    if (buttons.testFlag(Qt::MiddleButton))
        state |= ssMiddle;
    return state;
}

TMouseButton MouseButtonOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return TMouseButton::mbRight;
    case Qt::MiddleButton: return TMouseButton::mbMiddle;
    // Any other button, including Qt::NoButton and side buttons, is reported as the left button.
    default: return TMouseButton::mbLeft;
    }
}

Qt::CursorShape CursorShapeOf(int cursor)
{
    switch (cursor) {
    case crArrow: return Qt::ArrowCursor;
    case crCross: return Qt::CrossCursor;
    case crIBeam: return Qt::IBeamCursor;
    case crSizeNESW: return Qt::SizeBDiagCursor;
    case crSizeNS: return Qt::SizeVerCursor;
    case crSizeNWSE: return Qt::SizeFDiagCursor;
    case crSizeWE: return Qt::SizeHorCursor;
    case crUpArrow: return Qt::UpArrowCursor;
    case crHourGlass:
    case crSQLWait: return Qt::WaitCursor;
    case crDrag:
    case crMultiDrag: return Qt::DragCopyCursor;
    case crNoDrop:
    case crNo: return Qt::ForbiddenCursor;
    case crHSplit: return Qt::SplitHCursor;
    case crVSplit: return Qt::SplitVCursor;
    case crAppStart: return Qt::BusyCursor;
    case crHelp: return Qt::WhatsThisCursor;
    case crHandPoint: return Qt::PointingHandCursor;
    case crSizeAll: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace toolkit
