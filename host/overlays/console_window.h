#pragma once
// The console window (TFrmmvConsole): a top bar with the back and menu
// buttons and the header label, the console text in a source editor, and a
// hidden backing text; the script console fills them. When first shown it is
// centred on its owner: the window it was given as parent, else the
// application's main form while that is on screen, else the screen. Created
// hidden; the
// back button hides it, and so does Enter when the last line reads "EXIT"
// (any case), so a user who typed into the console can leave it from the
// keyboard.

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace host {

class TFrmmvConsole : public QWidget {
    Q_OBJECT

public:
    explicit TFrmmvConsole(QWidget *parent = nullptr);

    QLabel *LblHeader() const { return header_; }
    QPlainTextEdit *MemConsole() const { return output_; }
    QPlainTextEdit *MemConsoleBack() const { return backing_; }
    QPushButton *BtnGoBack() const { return back_; }
    QPushButton *BtnFormMenu() const { return menu_; }

    // Whether the text's last line, upper-cased, is "EXIT".
    static bool LastLineIsExit(const QString &text);
    // The rectangle the window is centred on (see above).
    QRect OwnerArea() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *createTopBar();

    QLabel *header_ = nullptr;
    QPushButton *back_ = nullptr;
    QPushButton *menu_ = nullptr;
    QPlainTextEdit *output_ = nullptr;
    QPlainTextEdit *backing_ = nullptr;
    bool placed_ = false;
};

} // namespace host
