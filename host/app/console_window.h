#pragma once
// The console window (TFrmmvConsole) as far as the script console drives it:
// a top bar with a back button and the header label, the output text and a
// hidden backing text. Created hidden; the back button hides it again.

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace host {

class TFrmmvConsole : public QWidget {
    Q_OBJECT

public:
    explicit TFrmmvConsole(QWidget *parent = nullptr);

    QLabel *LblHeader() const { return header_; }
    QPlainTextEdit *MemConsole() const { return output_; }
    QPlainTextEdit *MemConsoleBack() const { return backing_; }

private:
    QWidget *createTopBar();

    QLabel *header_ = nullptr;
    QPlainTextEdit *output_ = nullptr;
    QPlainTextEdit *backing_ = nullptr;
};

} // namespace host
