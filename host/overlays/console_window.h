#pragma once
// The console window (TFrmmvConsole): a top bar with the back and menu
// buttons and the header label, the console text in a source editor, and a
// hidden backing text; the script console fills them. Its parts and the
// names of its handlers come from its form text (console_window.form); only
// the font, which depends on the machine, is set in code.
//
// When first shown it is centred on its owner: the nearest form among its
// owners, else the application's main form while that is on screen, else
// the screen. The back button hides it, and so does Enter when the last line
// reads "EXIT" (any case), so a user who typed into the console can leave it
// from the keyboard.

#include "toolkit/forms/form.h"

#include <QPointer>

namespace toolkit {
class TButton;
class TLabel;
class TMemo;
} // namespace toolkit

namespace host {

namespace controls {
class TMvRecTangle;
class TMvSyntaxMemo;
} // namespace controls

class TFrmmvConsole : public toolkit::TForm {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TFrmmvConsole(toolkit::TComponent *AOwner = nullptr);

    // The parts the form text made. Whoever frees one, it reads as nil from
    // then on.
    QPointer<controls::TMvRecTangle> LytTopBar;
    QPointer<toolkit::TButton> BtnGoBack;
    QPointer<toolkit::TButton> BtnFormMenu;
    QPointer<toolkit::TLabel> LblHeader;
    QPointer<controls::TMvSyntaxMemo> MemConsole;
    QPointer<toolkit::TMemo> MemConsoleBack;

    // The output's lines joined by "\n" (empty without the output memo).
    QString OutputText() const;
    // The header label's text (empty without the label).
    QString HeaderText() const;

    // Whether the text's last line, upper-cased, is "EXIT".
    static bool LastLineIsExit(const QString &text);
    // The rectangle the window is centred on (see above).
    QRect OwnerArea() const;

    // Handlers the form text names.
    Q_INVOKABLE void FormShow(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnGoBackClick(QObject *Sender = nullptr);
    Q_INVOKABLE void MemConsoleKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);

private:
    bool placed_ = false;
};

} // namespace host
