#include "shell/window_dialogs.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace shell {

void WindowDialogs::showMessage(const QString &text)
{
    QMessageBox::information(nullptr, QGuiApplication::applicationDisplayName(), text);
}

void WindowDialogs::showError(const QString &text)
{
    QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(), text);
}

bool WindowDialogs::askYesNo(const QString &question)
{
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::No);
    // Questions confirm what may not be undone: Enter and Escape say No.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int WindowDialogs::taskDialog(const QString &title, const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, text);
    std::vector<QPushButton *> made;
    for (const QString &caption : buttons)
        made.push_back(box.addButton(caption, QMessageBox::ActionRole));
    // Only the buttons asked for are shown; Escape and the window's close
    // button still answer kTaskDialogCancel through this one.
    QPushButton *closing = box.addButton(QMessageBox::Cancel);
    closing->hide();
    box.setEscapeButton(closing);
    // The first button says Yes to what is asked, which may not be undone:
    // Enter takes the last one (No).
    if (made.size() > 1)
        box.setDefaultButton(made.back());
    box.exec();
    for (std::size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i])
            return platform::kTaskDialogFirstButton + int(i);
    return platform::kTaskDialogCancel;
}

bool WindowDialogs::inputQuery(const QString &caption, const QString &prompt, QString &value)
{
    bool accepted = false;
    const QString entered = QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, value, &accepted);
    if (accepted)
        value = entered;
    return accepted;
}

int WindowDialogs::inputTaskDialog(const QString &title, const QString &prompt, QString &value,
                                   const QStringList &buttons)
{
    QInputDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (!buttons.isEmpty())
        dialog.setOkButtonText(buttons.at(0));
    if (buttons.size() > 1)
        dialog.setCancelButtonText(buttons.at(1));
    if (dialog.exec() != QDialog::Accepted)
        return platform::kTaskDialogFirstButton + 1;
    value = dialog.textValue();
    return platform::kTaskDialogFirstButton;
}

bool HasWindowSystem()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QStringLiteral("offscreen") && platform != QStringLiteral("minimal");
}

} // namespace shell
