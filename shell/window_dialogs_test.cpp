// The program's task dialog as a user sees it: only the buttons asked for,
// each answering its identifier; closing the box answers Cancel.

#include "shell/window_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Runs `user` on the dialog once it is on screen.
void whenTheBoxShows(std::function<void(QMessageBox &)> user)
{
    QTimer::singleShot(0, [user] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        user(*box);
    });
}

TEST(WindowDialogs, ATaskDialogHasOnlyItsOwnButtons)
{
    const struct {
        int pressed;  // index of the button clicked; -1: the box is closed
        int answer;
    } rows[] = {{0, platform::kTaskDialogFirstButton}, {1, platform::kTaskDialogFirstButton + 1},
                {-1, platform::kTaskDialogCancel}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.pressed);
        shell::WindowDialogs dialogs;
        QStringList captions;
        whenTheBoxShows([&captions, row](QMessageBox &box) {
            QList<QAbstractButton *> buttons;
            for (QAbstractButton *button : box.buttons())
                if (button->isVisible()) {
                    buttons << button;
                    captions << button->text();
                }
            if (row.pressed < 0) {
                box.windowHandle()->close();
                return;
            }
            QAbstractButton *button = buttons.value(row.pressed);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(box.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(&box, button->rect().center()));
        });
        const int answer =
            dialogs.taskDialog(QString(), QStringLiteral("Leave Project?"), {QStringLiteral("Yes"), QStringLiteral("No")});
        EXPECT_EQ(answer, row.answer);
        captions.sort();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("No"), QStringLiteral("Yes")}));
    }
}

// An error is told with the error icon, a message with the information
// icon; both close with their one button.
TEST(WindowDialogs, ErrorsAndMessagesShowTheirOwnIcon)
{
    const struct {
        const char *name;
        void (shell::WindowDialogs::*show)(const QString &);
        QMessageBox::Icon icon;
    } rows[] = {{"error", &shell::WindowDialogs::showError, QMessageBox::Critical},
                {"message", &shell::WindowDialogs::showMessage, QMessageBox::Information}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        shell::WindowDialogs dialogs;
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QString text;
        whenTheBoxShows([&shown, &text](QMessageBox &box) {
            shown = box.icon();
            text = box.text();
            QTest::keyClick(box.windowHandle(), Qt::Key_Return);
        });
        (dialogs.*row.show)(QStringLiteral("The project could not be opened"));
        EXPECT_EQ(shown, row.icon);
        EXPECT_EQ(text, QStringLiteral("The project could not be opened"));
    }
}

} // namespace
