// The password reset frame over the sign-in form against the stand-in
// cloud: finding the account, the local checks of the new password, the
// answers of the change, and a reset that the next sign-in uses.

#include "shell/account/frame_reset_password.h"

#include "services/lang_texts.h"
#include "shell/account/account_messages.h"
#include "shell/account/testsupport/account_standin.h"
#include "shell/testsupport/screen_keys.h"
#include "shell/login/frm_base_login.h"
#include "shell/shell_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;
using services::PickLangText;

// Opens the reset frame the way a user does. A sign-in form is made and shown, the shell's reset
// hook is set, and a ForgetPassword click makes the frame. The frame is then found among the login
// form's components by the name "PasswordFrame".
class PasswordReset : public AccountStandInTest {
protected:
    PasswordReset()
    {
        login = std::make_unique<shell::TFrmBaseLogin>(nullptr);
        login->Show();
        // Set before the click, so that ForgetPassword opens the frame through
        // ShowPasswordResetFrame.
        shell::ShellScreens().ShowPasswordReset = shell::ShowPasswordResetFrame;
        login->ForgetPassword->Click();
        // qobject_cast gives null if no such part exists or it has another type. The first and
        // keyboard tests assert that it is not null before going on.
        frame = qobject_cast<shell::TFrameResetPassword *>(login->FindComponent(QStringLiteral("PasswordFrame")));
    }
    ~PasswordReset() override
    {
        // The login form goes first, because the frame is found among its components. The hooks
        // are then reset to a default TShellScreens, so this ShowPasswordReset hook does not leak
        // into later tests.
        login.reset();
        shell::ShellScreens() = shell::TShellScreens();
    }
    void findAccount(const QString &mail)
    {
        // The first step of the frame: submitting the mail looks up the account through
        // cRecoverPassword.
        frame->MailEdit->SetText(mail);
        frame->SubmitButton->Click();
    }
    // Only types. The caller clicks submit itself, so it can set up a canned answer or count calls
    // first.
    void typeNew(const QString &code, const QString &password, const QString &again)
    {
        frame->MailActivationEdit->SetText(code);
        frame->NewPasswordEdit->SetText(password);
        frame->NewPasswordAgainEdit->SetText(again);
    }

    std::unique_ptr<shell::TFrmBaseLogin> login;
    shell::TFrameResetPassword *frame = nullptr;
};

// The whole path: the frame opens at the mail step, the account is found, the code stored for the
// member is typed, and the new password then signs in.
TEST_F(PasswordReset, FindsTheAccountThenChangesThePassword)
{
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->Visible());
    EXPECT_FALSE(frame->NewPasswordPanel->Visible());
    EXPECT_EQ(frame->SubmitButton->Text(), PickLangText(QStringLiteral("Find My Account|Hesabımı Bul")));

    // Blanks around the address are trimmed in what is sent and in the field itself.
    findAccount(QStringLiteral("  ana@example.com "));
    EXPECT_EQ(lastCall("cRecoverPassword").value("AEmail", ""), "ana@example.com");
    EXPECT_EQ(frame->MailEdit->Text(), QStringLiteral("ana@example.com"));
    EXPECT_TRUE(frame->NewPasswordPanel->Visible());
    // Once the account is found, the mail is locked and the submit button is relabelled for the
    // second step.
    EXPECT_FALSE(frame->MailEdit->Enabled());
    EXPECT_EQ(frame->SubmitButton->Text(), PickLangText(QStringLiteral("Send|Gönder")));

    // The code is read from the member record the service keeps for the address, so the change
    // goes through with the real code.
    const std::string code = member(shelltest::kAnaMail).value("confirm_code", "");
    ASSERT_FALSE(code.empty());
    // " Changed7 " against "Changed7" still passes the equality check, and "Changed7" signs in
    // afterwards, so the new password is trimmed.
    typeNew(QString::fromStdString(code), QStringLiteral(" Changed7 "), QStringLiteral("Changed7"));
    frame->SubmitButton->Click();
    EXPECT_EQ(dialogs.messages(), QStringList{PickLangText(QStringLiteral("Password Updated|Parola Güncellendi"))});
    // Success closes the frame, hides the second step and empties the mail field.
    EXPECT_FALSE(frame->Visible());
    EXPECT_FALSE(frame->NewPasswordPanel->Visible());
    EXPECT_EQ(frame->MailEdit->Text(), QString());
    EXPECT_TRUE(auth.UserLogin(shelltest::kAnaMail, QStringLiteral("Changed7"), services::cltNormal));

    // Opened again, it starts at the first step.
    login->ForgetPassword->Click();
    EXPECT_TRUE(frame->Visible());
    EXPECT_TRUE(frame->MailEdit->Enabled());
    EXPECT_FALSE(frame->NewPasswordPanel->Visible());
}

TEST_F(PasswordReset, TheAnswersOfFindingTheAccount)
{
    const struct {
        const char *answer;
        bool mailError;
        QString message;
    } rows[] = {
        {"-4", true, {}},
        {"-5", true, {}},
        {"-1", false, QStringLiteral("Your e-mail address is registered but not activated.|Mail adresiniz kayıtlı "
                                     "fakat önce aktivasyon yapılmalı.")},
        {"-2", false, QStringLiteral("Since the e-mail address is registered but the account status is inactive, "
                                     "password change cannot be done.|Mail adresi kayıtlı fakat hesap durumu pasif "
                                     "olduğu için şifre değiştirme işlemi yapılamaz.")},
        {"2\n", false, shell::kUnknownAnswerMessage.arg(QStringLiteral("2\\u000a"))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.answer);
        // Each row starts from a fresh first step: the exit button resets the frame and
        // ForgetPassword shows it again.
        frame->ExitButtonClick();
        login->ForgetPassword->Click();
        // Dialogs from earlier rows stay in the list, so only those after this point belong to the
        // row.
        const qsizetype shownBefore = dialogs.messages().size();
        answerOnce("cRecoverPassword", QString::fromUtf8(row.answer));
        findAccount(QStringLiteral("ana@example.com"));
        EXPECT_EQ(frame->MailError->Visible(), row.mailError);
        EXPECT_EQ(dialogs.messages().mid(shownBefore),
                  row.message.isEmpty() ? QStringList() : QStringList{PickLangText(row.message)});
        // Whatever the failure, the frame stays at the first step with the address kept and still
        // editable.
        EXPECT_FALSE(frame->NewPasswordPanel->Visible());
        EXPECT_TRUE(frame->MailEdit->Enabled());
        EXPECT_EQ(frame->MailEdit->Text(), QStringLiteral("ana@example.com"));
    }
}

TEST_F(PasswordReset, TheNewPasswordIsCheckedHereBeforeTheServiceAnswers)
{
    findAccount(shelltest::kAnaMail);
    ASSERT_TRUE(frame->NewPasswordPanel->Visible());
    // The first six rows have a null answer and must be refused by the frame before any
    // cChangePassword call. The last three each make exactly one call.
    const struct {
        const char *name;
        QString code, password, again;
        const char *answer; // canned answer of the service; null: nothing sent
        QString message;
    } rows[] = {
        {"no code", QStringLiteral(" "), QStringLiteral("Changed7"), QStringLiteral("Changed7"), nullptr,
         QStringLiteral("Activation code cannot be empty.|Aktivasyon kodu boş olamaz.")},
        {"no password", QStringLiteral("111111"), QString(), QStringLiteral("Changed7"), nullptr,
         QStringLiteral("New password cannot be empty|Yeni parola boş olamaz")},
        {"no repeat", QStringLiteral("111111"), QStringLiteral("Changed7"), QString(), nullptr,
         QStringLiteral("Duplicate password cannot be empty|Tekrar edilen parola boş olamaz")},
        {"short password", QStringLiteral("111111"), QStringLiteral("Ch7"), QStringLiteral("Changed7"), nullptr,
         QStringLiteral("The new password must be at least 6 characters|Yeni parola en az 6 karakter olmalı")},
        {"short repeat", QStringLiteral("111111"), QStringLiteral("Changed7"), QStringLiteral("Ch7"), nullptr,
         QStringLiteral("Duplicate password must be at least 6 characters|Tekrar edilen parola en az 6 karakter olmalı")},
        {"different", QStringLiteral("111111"), QStringLiteral("Changed7"), QStringLiteral("Changed8"), nullptr,
         QStringLiteral("The new password and the repeated password are not equal|Yeni parola ile tekrar edilen "
                        "parola birbirine eşit değil")},
        {"wrong code", QStringLiteral("111111"), QStringLiteral("Changed7"), QStringLiteral("Changed7"), "",
         QStringLiteral("Email address or activation code entered incorrectly|Mail adresi veya aktivasyon kodu "
                        "yanlış girildi")},
        {"-8 from the service", QStringLiteral("111111"), QStringLiteral("Changed7"), QStringLiteral("Changed7"), "-8",
         QStringLiteral("New password cannot be empty|Yeni parola boş olamaz")},
        {"unknown", QStringLiteral("111111"), QStringLiteral("Changed7"), QStringLiteral("Changed7"), "12",
         shell::kUnknownAnswerMessage.arg(QStringLiteral("12"))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const int sentBefore = callsTo("cChangePassword");
        // The "wrong code" row has an empty answer. No canned answer is set, but it still counts
        // as sent, and the service's own reply to code 111111 gives the wrong-code message.
        if (row.answer && *row.answer)
            answerOnce("cChangePassword", QString::fromUtf8(row.answer));
        typeNew(row.code, row.password, row.again);
        frame->SubmitButton->Click();
        // A null answer means the frame refused locally; a non-null one, even empty, means one
        // call went out.
        EXPECT_EQ(callsTo("cChangePassword"), sentBefore + (row.answer ? 1 : 0));
        // last() reads the newest dialog, and each row must add exactly that one.
        EXPECT_EQ(dialogs.messages().last(), PickLangText(row.message));
        EXPECT_TRUE(frame->Visible());
        EXPECT_TRUE(frame->NewPasswordPanel->Visible());
        // Whichever check failed, the frame stays at the second step and keeps what was typed.
        EXPECT_EQ(frame->NewPasswordEdit->Text(), row.password);
    }
    // No row changed the password, so the original one still signs in.
    EXPECT_TRUE(auth.UserLogin(shelltest::kAnaMail, shelltest::kAnaPassword, services::cltNormal));
}

TEST_F(PasswordReset, AFailingServiceIsToldAndTheBackLabelClosesTheFrame)
{
    // Makes the next cRecoverPassword call fail, instead of answering it.
    failOnce("cRecoverPassword");
    findAccount(shelltest::kAnaMail);
    EXPECT_EQ(dialogs.messages(), QStringList{PickLangText(shell::kAccountServiceFailedMessage)});
    EXPECT_FALSE(frame->NewPasswordPanel->Visible());
    // The back label also empties the mail field as it closes the frame.
    frame->DorvakLoginLabel->Click();
    EXPECT_FALSE(frame->Visible());
    EXPECT_EQ(frame->MailEdit->Text(), QString());
}

} // namespace

namespace {

// The keyboard over the frame: typing goes to its mail field, Tab walks its
// fields top down (the new-password fields once the account is found, each
// eye after its field), Escape closes it.
TEST_F(PasswordReset, TheKeyboardWalksTheFrameTopDownAndEscapeCloses)
{
    ASSERT_NE(frame, nullptr);
    QWidget &window = *login->window();
    // The candidate controls. The second-step fields are hidden until the account is found, so the
    // first walk must not reach them.
    const std::initializer_list<toolkit::TControl *> known = {
        frame->MailEdit,        frame->MailActivationEdit,   frame->NewPasswordEdit, frame->NewPasswordEye,
        frame->NewPasswordAgainEdit, frame->NewPasswordAgainEye, frame->SubmitButton, frame->ExitButton};
    // Walk gives the starting control and then one name per step, so 1 gives two names here and 5
    // gives six below.
    EXPECT_EQ(screenkeys::Walk(window, known, 1), (QStringList{"MailEdit", "SubmitButton"}));

    findAccount(QStringLiteral("ana@example.com"));
    // The walk starts at the code field, because the mail field is disabled once the account is
    // found.
    frame->MailActivationEdit->SetFocus();
    EXPECT_EQ(screenkeys::Walk(window, known, 5),
              (QStringList{"MailActivationEdit", "NewPasswordEdit", "NewPasswordEye", "NewPasswordAgainEdit",
                           "NewPasswordAgainEye", "SubmitButton"}));
    screenkeys::PressEscape(window);
    EXPECT_FALSE(frame->Visible());
}

} // namespace
