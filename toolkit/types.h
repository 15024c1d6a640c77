#pragma once
// The enumerated types of the toolkit, in one meta-object namespace so that
// scripts and form texts read and write them by name. Value names are the
// ones form texts use ("Align = Client", "Fill.Kind = Solid"); the ordinals
// are the platform's, so the numeric constants scripts get (alClient = 9,
// fbkSolid = 1...) name the same values.
//
// Sets are QFlags whose element values are 1 << ordinal, so a script's set
// literal ([ssShift, ssCtrl]) and the platform's set bits agree.

#include <QFlags>
#include <QObject>

namespace toolkit {
Q_NAMESPACE

// ---- components and controls ----------------------------------------------------------------

enum class TOperation { opInsert, opRemove };
Q_ENUM_NS(TOperation)

enum class TAlignLayout {
    None, Top, Left, Right, Bottom, MostTop, MostBottom, MostLeft, MostRight, Client, Contents,
    Center, VertCenter, HorzCenter, Horizontal, Vertical, Scale, Fit, FitLeft, FitRight
};
Q_ENUM_NS(TAlignLayout)

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
Q_ENUM_NS(TMouseButton)

enum TShiftStateItem {
    ssShift = 1 << 0, ssAlt = 1 << 1, ssCtrl = 1 << 2, ssLeft = 1 << 3, ssRight = 1 << 4, ssMiddle = 1 << 5,
    ssDouble = 1 << 6, ssTouch = 1 << 7, ssPen = 1 << 8, ssCommand = 1 << 9, ssHorizontal = 1 << 10
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateItem)
Q_FLAG_NS(TShiftState)

enum TInteractiveGestureFlag { gfBegin = 1 << 0, gfInertia = 1 << 1, gfEnd = 1 << 2 };
Q_DECLARE_FLAGS(TInteractiveGestureFlags, TInteractiveGestureFlag)
Q_FLAG_NS(TInteractiveGestureFlags)

enum class TOrientation { Horizontal, Vertical };
Q_ENUM_NS(TOrientation)

// ---- brushes, strokes and shapes -------------------------------------------------------------

enum class TBrushKind { None, Solid, Gradient, Bitmap, Resource };
Q_ENUM_NS(TBrushKind)

enum class TWrapMode { Tile, TileOriginal, TileStretch };
Q_ENUM_NS(TWrapMode)

enum class TGradientStyle { Linear, Radial };
Q_ENUM_NS(TGradientStyle)

enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };
Q_ENUM_NS(TStrokeDash)

enum class TStrokeCap { Flat, Round };
Q_ENUM_NS(TStrokeCap)

enum class TStrokeJoin { Miter, Round, Bevel };
Q_ENUM_NS(TStrokeJoin)

enum class TCorner { TopLeft = 1 << 0, TopRight = 1 << 1, BottomLeft = 1 << 2, BottomRight = 1 << 3 };
Q_DECLARE_FLAGS(TCorners, TCorner)
Q_FLAG_NS(TCorners)

enum class TSide { Top = 1 << 0, Left = 1 << 1, Bottom = 1 << 2, Right = 1 << 3 };
Q_DECLARE_FLAGS(TSides, TSide)
Q_FLAG_NS(TSides)

enum class TCornerType { Round, Bevel, InnerRound, InnerLine };
Q_ENUM_NS(TCornerType)

enum class TLineType { Diagonal, Top, Left, Bottom, Right };
Q_ENUM_NS(TLineType)

enum class TPathWrapMode { Original, Fit, Stretch, Tile };
Q_ENUM_NS(TPathWrapMode)

enum class TImageWrapMode { Original, Fit, Stretch, Tile, Center, Place };
Q_ENUM_NS(TImageWrapMode)

// ---- text --------------------------------------------------------------------------------------

enum class TTextAlign { Center, Leading, Trailing };
Q_ENUM_NS(TTextAlign)

enum class TTextTrimming { None, Character, Word };
Q_ENUM_NS(TTextTrimming)

enum TFontStyle { fsBold = 1 << 0, fsItalic = 1 << 1, fsUnderline = 1 << 2, fsStrikeOut = 1 << 3 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_FLAG_NS(TFontStyles)

// What the style decides for a text control instead of its TextSettings.
enum class TStyledSetting { Family = 1 << 0, Size = 1 << 1, Style = 1 << 2, FontColor = 1 << 3, Other = 1 << 4 };
Q_DECLARE_FLAGS(TStyledSettings, TStyledSetting)
Q_FLAG_NS(TStyledSettings)

enum class TVirtualKeyboardType {
    Default, NumbersAndPunctuation, NumberPad, PhonePad, Alphabet, URL, NamePhonePad, EmailAddress,
    DecimalNumberPad
};
Q_ENUM_NS(TVirtualKeyboardType)

enum class TAniIndicatorStyle { Linear, Circular };
Q_ENUM_NS(TAniIndicatorStyle)

// ---- forms -----------------------------------------------------------------------------------

enum class TFormPosition {
    Designed, Default, DefaultPosOnly, DefaultSizeOnly, ScreenCenter, DesktopCenter, MainFormCenter,
    OwnerFormCenter
};
Q_ENUM_NS(TFormPosition)

enum class TFmxFormBorderStyle { None, Single, Sizeable, ToolWindow, SizeToolWin };
Q_ENUM_NS(TFmxFormBorderStyle)

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
Q_ENUM_NS(TWindowState)

enum class TFormStyle { Normal, Popup, StayOnTop };
Q_ENUM_NS(TFormStyle)

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
Q_ENUM_NS(TCloseAction)

// Our style book's built-in defaults.
enum class TStyleTheme { Light, Dark };
Q_ENUM_NS(TStyleTheme)

// ---- plain numbers ------------------------------------------------------------------------------

// Modal results (TModalResult is an Integer).
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12,
                       mrNoToAll = 13, mrYesToAll = 14;

// Cursors (TCursor is an Integer).
using TCursor = int;
constexpr TCursor crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crDrag = -12,
                  crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crSQLWait = -17, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// Gesture identifiers of TGestureEventInfo.GestureID.
constexpr int igiFirst = 256, igiBegin = igiFirst | 1, igiEnd = igiFirst | 2, igiZoom = igiFirst | 3,
              igiPan = igiFirst | 4, igiRotate = igiFirst | 5, igiTwoFingerTap = igiFirst | 6,
              igiPressAndTap = igiFirst | 7, igiLongTap = igiFirst | 8, igiDoubleTap = igiFirst | 9;

} // namespace toolkit

Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TShiftState)
Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TInteractiveGestureFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TCorners)
Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TSides)
Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TFontStyles)
Q_DECLARE_OPERATORS_FOR_FLAGS(toolkit::TStyledSettings)
