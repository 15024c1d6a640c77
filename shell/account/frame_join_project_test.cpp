// The join frame over the project list against the stand-in cloud: the two
// code edits, the format check, and a join that succeeds or fails on the
// pool with its overlays and the list's refresh on the main thread.

#include "shell/account/frame_join_project.h"

#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/overlays/overlay_frames.h"
#include "platform/tasks.h"
#include "services/lang_texts.h"
#include "shell/account/testsupport/account_standin.h"
#include "shell/testsupport/screen_keys.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace accounttest;
using services::PickLangText;

const QString kEmptyMail = QStringLiteral("empty@example.com");
const QString kEmptyPassword = QStringLiteral("Secret3");

class JoinProject : public AccountStandInTest {
protected:
    // Points the shell's join hook at ShowJoinProjectFrame before clicking the list's join button,
    // so the click reaches the real frame, which is then looked up under the same name the
    // production code uses.
    JoinProject()
    {
        shell::ShellScreens().ShowJoinProject = shell::ShowJoinProjectFrame;
        signIn(kEmptyMail, kEmptyPassword);
        list = std::make_unique<shell::TFrmProjectList>(nullptr);
        list->Show();
        // The list's window is made active so that the focus checks and key clicks below reach it.
        QApplication::setActiveWindow(list->window());
        list->BtnJoinProject->Click();
        frame = qobject_cast<shell::TFrameJoinProject *>(list->FindComponent(QStringLiteral("FrameJoinProject")));
    }
    // Pool tasks are waited for first, so no queued step runs against a freed list. The
    // close-query handler is cleared before the list is freed, and the shell's screen hooks are
    // reset to their defaults.
    ~JoinProject() override
    {
        platform::waitForTasks();
        if (list)
            list->OnCloseQuery = toolkit::TCloseQueryEvent();
        list.reset();
        shell::ShellScreens() = shell::TShellScreens();
    }
    // Drains the pool tasks and then the main-thread events they posted, so overlays, refresh and
    // closing have all happened before any check.
    void settle()
    {
        platform::waitForTasks();
        QCoreApplication::processEvents();
    }
    void typeInto(toolkit::TEdit *edit, const QString &text)
    {
        // Keys go to the edit's widget, so the change handler runs as it would for real typing.
        QTest::keyClicks(edit->view(), text);
    }

    std::unique_ptr<shell::TFrmProjectList> list;
    shell::TFrameJoinProject *frame = nullptr;
};

TEST_F(JoinProject, TheCodeEditsTakeFiveUpperCaseCharactersEach)
{
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->Visible());
    EXPECT_EQ(frame->BtnJoin->Text(), PickLangText(QStringLiteral("JOIN|BAĞLA")));
    EXPECT_FALSE(frame->BtnJoin->Enabled());
    EXPECT_TRUE(frame->EdtFirmID->IsFocused());

    // Four characters keep focus in the first edit and leave the button off; the fifth moves focus
    // to the second edit.
    typeInto(frame->EdtFirmID, QStringLiteral("nort"));
    EXPECT_TRUE(frame->EdtFirmID->IsFocused());
    EXPECT_FALSE(frame->BtnJoin->Enabled());
    typeInto(frame->EdtFirmID, QStringLiteral("h"));
    EXPECT_EQ(frame->EdtFirmID->Text(), QStringLiteral("NORTH"));
    EXPECT_TRUE(frame->EdtProjectID->IsFocused());
    EXPECT_FALSE(frame->BtnJoin->Enabled());
    // Of the six characters typed, only five are kept, and the button turns on.
    typeInto(frame->EdtProjectID, QStringLiteral("alphaz"));
    EXPECT_EQ(frame->EdtProjectID->Text(), QStringLiteral("ALPHA"));
    EXPECT_TRUE(frame->BtnJoin->Enabled());
}

TEST_F(JoinProject, ACodeOutOfFormatIsRefusedWithoutARequest)
{
    const QString message = PickLangText(
        QStringLiteral("Your code must be in XXXXX-YYYYY format. Please check it|Kodlar XXXXX-YYYYY Şeklinde Olmalı"));
    // Each row fails the format check in a different way: a hyphen inside a half, a short second
    // half, and a non-ASCII letter.
    const struct {
        QString firm, project;
    } rows[] = {{QStringLiteral("NO-TH"), QStringLiteral("ALPHA")},
                {QStringLiteral("NORTH"), QStringLiteral("AL")},
                {QStringLiteral("NÖRTH"), QStringLiteral("ALPHA")}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.firm.toStdString());
        // The edits are set directly and the button clicked directly, so it is the check in
        // BtnJoinClick that refuses.
        frame->EdtFirmID->SetText(row.firm);
        frame->EdtProjectID->SetText(row.project);
        frame->BtnJoin->Click();
        settle();
        EXPECT_EQ(dialogs.messages().last(), message);
        EXPECT_TRUE(frame->EdtFirmID->IsFocused());
    }
    // No row reached the cloud procedure, which shows the refusal happens before any task starts.
    EXPECT_FALSE(proceduresCalled().contains(QStringLiteral("PrgProc_QD_Cloud_DoMemberActivationRequest")));
}

TEST_F(JoinProject, AJoinShowsSuccessThenRefreshesTheListAndCloses)
{
    EXPECT_EQ(list->ListProjects->ItemCount(), 0);
    frame->EdtFirmID->SetText(QStringLiteral("NORTH"));
    frame->EdtProjectID->SetText(QStringLiteral("ALPHA"));
    frame->BtnJoin->Click();
    settle();
    ASSERT_TRUE(frame->JoinSuccessScreen);
    EXPECT_EQ(frame->JoinSuccessScreen->Message(), PickLangText(QStringLiteral("Successfuly|Başarılı")));
    EXPECT_EQ(frame->JoinSuccessScreen->Owner(), list.get());
    EXPECT_TRUE(clock.sleeps().contains(shell::TFrameJoinProject::kRefreshPauseMs));
    EXPECT_FALSE(frame->Visible());
    EXPECT_EQ(frame->EdtFirmID->Text(), QString());
    ASSERT_EQ(list->ListProjects->ItemCount(), 1);
    EXPECT_EQ(list->ListProjects->Item(0)->Caption(), QStringLiteral("ALPHA Stock"));
    EXPECT_FALSE(frame->JoinFailedScreen);
}

TEST_F(JoinProject, ARefusedJoinShowsTheFailureAndKeepsTheFrame)
{
    // ZZZZZ fails with no canned reply queued; for ALPHA a status-500 reply is queued first. Both
    // must show the failure overlay and leave the frame up with the list still empty.
    for (const char *project : {"ZZZZZ", "ALPHA"}) {
        SCOPED_TRACE(project);
        if (std::string(project) == "ALPHA")
            cloud.queueCanned({{"path", shelltest::kApiPath}, {"status", 500}});
        frame->EdtFirmID->SetText(QStringLiteral("NORTH"));
        frame->EdtProjectID->SetText(QString::fromLatin1(project));
        frame->BtnJoin->Click();
        settle();
        ASSERT_TRUE(frame->JoinFailedScreen);
        EXPECT_EQ(frame->JoinFailedScreen->Message(),
                  PickLangText(QStringLiteral("There is a problem on joining|Bağlanırken Sorun Oluştu")));
        EXPECT_TRUE(frame->Visible());
        EXPECT_EQ(list->ListProjects->ItemCount(), 0);
        EXPECT_FALSE(frame->JoinSuccessScreen);
    }
}

} // namespace

namespace {

// The keyboard over the frame: Tab walks the code's halves left to right,
// Return joins with the code typed, Escape closes the frame.
TEST_F(JoinProject, TheKeyboardWalksTheCodeReturnJoinsAndEscapeCloses)
{
    ASSERT_NE(frame, nullptr);
    QWidget &window = *list->window();
    const std::initializer_list<toolkit::TControl *> known = {frame->EdtFirmID, frame->EdtProjectID, frame->BtnJoin,
                                                              frame->BtnCloseFrame};
    // The join button takes no focus until the code is whole.
    EXPECT_EQ(screenkeys::Walk(window, known, 1), (QStringList{"EdtFirmID", "EdtProjectID"}));

    frame->EdtFirmID->SetFocus();
    // Ten characters typed into the window: the first five fill the first edit, focus moves, and
    // the next five fill the second.
    for (const char c : std::string("NORTHALPHA"))
        QTest::keyClick(window.windowHandle(), c);
    EXPECT_EQ(frame->EdtProjectID->Text(), QStringLiteral("ALPHA"));
    // Return in the window has to trigger the join button once the code is whole.
    QTest::keyClick(window.windowHandle(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(frame->JoinSuccessScreen) << "Return did not join";
    ASSERT_EQ(list->ListProjects->ItemCount(), 1);

    // Clicking the list's join button again reuses the same frame, since frame still points at it
    // below.
    list->BtnJoinProject->Click();
    ASSERT_TRUE(frame->Visible());
    screenkeys::PressEscape(window);
    EXPECT_FALSE(frame->Visible());
}

} // namespace

namespace {

// Under the frame, the project list reads left to right: the search, the
// "+" beside it, then the tiles.
TEST_F(JoinProject, TheProjectListWalksFromTheSearchToThePlusToTheTiles)
{
    ASSERT_NE(frame, nullptr);
    // The frame is closed first so that the tab walk checks the list's own controls.
    frame->BtnCloseFrameClick();
    ASSERT_FALSE(frame->Visible());
    list->EdtSearch->SetFocus();
    EXPECT_EQ(screenkeys::Walk(*list->window(), {list->EdtSearch, list->BtnJoinProject, list->ListProjects}, 2),
              (QStringList{"EdtSearch", "BtnJoinProject", "ListProjects"}));
}

} // namespace
