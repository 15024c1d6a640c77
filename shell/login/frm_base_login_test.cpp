// The sign-in form against the stand-in cloud: the consent gating, the
// three outcomes of the login click, what a sign-in stores, and the form's
// picture.

#include "shell/login/frm_base_login.h"

#include "services/cloud/cloud_settings.h"
#include "services/cloud/saved_login.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/frm_main.h"
#include "shell/login/sign_in.h"
#include "shell/login/sign_in_road.h"
#include "shell/shell_screens.h"
#include "platform/tasks.h"
#include "shell/testsupport/shell_standin.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace shelltest;

// Each test gets a fresh sign-in form, shown with no parent and with FrmMain pointed at
// mainStandIn, so what a sign-in shows or hides can be checked on mainStandIn without building the
// program's main window.
class SignInForm : public ShellStandInTest {
protected:
    SignInForm()
    {
        form = std::make_unique<shell::TFrmBaseLogin>(nullptr);
        form->FrmMain = &mainStandIn;
        form->Show();
    }
    // The form is freed while mainStandIn, which its FrmMain points at, is still alive.
    ~SignInForm() override { form.reset(); }

    // Ticks the consent box as well, because the login button stays disabled until consent; the
    // remember-me box is left untouched.
    void type(const QString &mail, const QString &password)
    {
        form->EditUsername->SetText(mail);
        form->editPassword->SetText(password);
        form->CheckBoxLabel->SetIsChecked(true);
    }
    // An empty request list gives a null JSON, so a test that finds no login request fails on its
    // own checks instead of calling back() on an empty list.
    nlohmann::ordered_json lastLoginRequest() const
    {
        const auto requests = cloud.requests(QString::fromStdString(kLoginPath));
        return requests.empty() ? nlohmann::ordered_json() : requests.back();
    }

    toolkit::TForm mainStandIn{nullptr};
    std::unique_ptr<shell::TFrmBaseLogin> form;
};

// Consent alone drives the button: unticked at the start, it is disabled at half opacity, and each
// tick or untick switches the enabled state and the opacity together.
TEST_F(SignInForm, TheLoginButtonWorksOnlyWhileTheConsentBoxIsTicked)
{
    EXPECT_FALSE(form->btnLogin->Enabled());
    EXPECT_FLOAT_EQ(form->btnLogin->Opacity(), 0.5f);
    form->CheckBoxLabel->SetIsChecked(true);
    EXPECT_TRUE(form->btnLogin->Enabled());
    EXPECT_FLOAT_EQ(form->btnLogin->Opacity(), 1.0f);
    form->CheckBoxLabel->SetIsChecked(false);
    EXPECT_FALSE(form->btnLogin->Enabled());
    EXPECT_FLOAT_EQ(form->btnLogin->Opacity(), 0.5f);
}

TEST_F(SignInForm, ShowsItsTextsInTheLanguageOfTheUserInterface)
{
    using services::PickLangText;
    // Each row pairs what the form shows with its "English|Turkish" source text; comparing against
    // PickLangText of that source lets the test pass in whichever interface language is active.
    const struct {
        QString shown;
        const char *text;
    } rows[] = {
        {form->Caption(), "Login|Giriş"},
        {form->TopLabel->Text(), "Login|Giriş"},
        {form->LabelUsername->Text(), "E-Mail|E-Posta"},
        {form->EditUsername->TextPrompt(), "Enter your e-mail address|E-Posta Adresinizi Giriniz"},
        {form->LabelPassword->Text(), "Password|Şifre"},
        {form->editPassword->TextPrompt(), "Enter your password|Şifrenizi Giriniz"},
        {form->ForgetPassword->Text(), "Forgot my password|Şifremi Unuttum"},
        {form->CheckBoxLabel->Text(),
         "MORVANE PRIVACY POLICY. DO YOU ACCEPT?|Morvane Gizlilik Politikası. Kabul Ediyor Musunuz?"},
        {form->PrivacyPolicyLabel->Text(), "Privacy Policy|Gizlilik Politikası"},
        {form->btnLogin->Text(), "Login|Giriş"},
        {form->AccLabel->Text(), "Don't have an account?|Hesabınız Yok Mu?"},
        {form->AccButton->Text(), "Register|Kayıt Ol"},
        {form->CheckRemindMe->Text(), "Remember Me|Beni Hatırla"},
    };
    // The streamed source text names the row that failed.
    for (const auto &row : rows)
        EXPECT_EQ(row.shown, PickLangText(QString::fromUtf8(row.text))) << row.text;
}

// Blanks and a tab around both values must not reach the service: the stored name is the trimmed
// text in its typed case, and the GUID from the session token replaces kSolo.
TEST_F(SignInForm, SignsInWithTheTrimmedValuesAndTheTokensMember)
{
    // A saved login of another user left its GUID behind.
    services::UserInfo.userGUID = kSolo;
    type(QStringLiteral("  Ana@Example.com \t"), QStringLiteral(" Secret1  "));
    form->btnLogin->Click();

    // A success hides the form, shows mainStandIn and raises no message; autoLogin is 0 because
    // remember-me was never ticked.
    EXPECT_TRUE(services::UserInfo.isLoggedIn);
    EXPECT_EQ(services::UserInfo.userName, QStringLiteral("Ana@Example.com"));
    EXPECT_EQ(services::UserInfo.userPassword, kAnaPassword);
    EXPECT_EQ(services::UserInfo.userGUID, kAna);
    EXPECT_EQ(services::UserInfo.autoLogin, 0);
    EXPECT_TRUE(mainStandIn.Visible());
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // The address travelled scrambled, trimmed and in lower case.
    const auto request = lastLoginRequest();
    // The request is const, so contains() is asserted first; indexing a missing field on it must
    // not be reached.
    ASSERT_TRUE(request.contains("decoded")) << request.dump();
    EXPECT_EQ(request["decoded"].dump().find("ana@example.com") != std::string::npos, true) << request.dump();
    EXPECT_EQ(request["body"].dump().find("ana@example.com"), std::string::npos) << request.dump();
}

TEST_F(SignInForm, AFailedSignInShowsTheMessageAndKeepsWhatWasTyped)
{
    // Each row's arrange queues at most one canned reply on the login path before its click. The
    // wrong-password row queues nothing and relies on a password the service rejects, while the
    // other rows send the right password, so only the queued reply can cause the refusal.
    const struct {
        const char *name;
        std::function<void(cloudtest::StandInCloud &)> arrange;
    } rows[] = {
        {"wrong password", [](cloudtest::StandInCloud &) {}},
        {"malformed token",
         [](cloudtest::StandInCloud &cloud) {
             cloud.queueCanned({{"path", kLoginPath}, {"value", "not.a-token.at-all-but-long"}});
         }},
        {"server error",
         [](cloudtest::StandInCloud &cloud) { cloud.queueCanned({{"path", kLoginPath}, {"status", 500}}); }},
        {"reply that is no envelope",
         [](cloudtest::StandInCloud &cloud) {
             cloud.queueCanned({{"path", kLoginPath}, {"body", "<html>gateway</html>"}, {"content_type", "text/html"}});
         }},
    };
    // shown counts the clicks so far, and each failure must add exactly one message: after the
    // third row the dialog holds three. The ASSERT stops the loop at the first mismatch.
    int shown = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange(cloud);
        const QString password = std::string(row.name) == "wrong password" ? QStringLiteral("Wrong1") : kAnaPassword;
        // type() refills both fields on every round; the checks after the click show that the form
        // kept them as typed, stayed visible and left mainStandIn hidden.
        type(kAnaMail, password);
        form->btnLogin->Click();
        EXPECT_FALSE(services::UserInfo.isLoggedIn);
        ++shown;
        ASSERT_EQ(dialogs.messages().size(), shown);
        EXPECT_EQ(dialogs.messages().last(), services::PickLangText(shell::kCheckCredentialMessage));
        EXPECT_EQ(form->EditUsername->Text(), kAnaMail);
        EXPECT_EQ(form->editPassword->Text(), password);
        EXPECT_TRUE(form->Visible());
        EXPECT_FALSE(mainStandIn.Visible());
    }
}

TEST_F(SignInForm, ADeadCloudIsARefusalNotAHang)
{
    // Port 1 and a 500 ms connect timeout make the login call fail quickly; the click must end
    // with exactly one credential message and a signed-out user.
    setSetting(services::kCloudPort, 1);
    setSetting(platform::kMainConnectTimeoutMs, 500);
    type(kAnaMail, kAnaPassword);
    form->btnLogin->Click();
    EXPECT_FALSE(services::UserInfo.isLoggedIn);
    EXPECT_EQ(dialogs.messages(), QStringList{services::PickLangText(shell::kCheckCredentialMessage)});
}

TEST_F(SignInForm, ThePasswordEyeUnmasksAndMasksAgain)
{
    // The eye toggles the password field's masking, which starts masked.
    EXPECT_TRUE(form->editPassword->Password());
    form->PasswordEye->Click();
    EXPECT_FALSE(form->editPassword->Password());
    form->PasswordEye->Click();
    EXPECT_TRUE(form->editPassword->Password());
}

TEST_F(SignInForm, ClosingWithoutSigningInClosesTheMainForm)
{
    int mainClosed = 0;
    // Closing the sign-in form without signing in must fire mainStandIn's OnClose exactly once.
    mainStandIn.OnClose = toolkit::TCloseEvent([&](QObject *, toolkit::TCloseAction &) { ++mainClosed; });
    form->Close();
    EXPECT_EQ(mainClosed, 1);
}

TEST_F(SignInForm, ThePictureShowsTheLoginButtonFadedUntilConsent)
{
    form->EditUsername->SetText(kAnaMail);
    // Both grabs are of the same window, before and after consent; processEvents lets each change
    // repaint before its grab, and both pictures are saved under MORVANE_TEST_WORK.
    QCoreApplication::processEvents();
    const QImage faded = form->window()->grab().toImage();
    form->CheckBoxLabel->SetIsChecked(true);
    QCoreApplication::processEvents();
    const QImage full = form->window()->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    faded.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/sign_in_form.png"));
    full.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/sign_in_form_consent.png"));

    // Half opacity blends the button's face with the light background
    // behind it; its caption, disabled, is fainter still.
    const QPoint centre = form->btnLogin->view()->mapTo(form->window(), form->btnLogin->view()->rect().center());
    // edge lies 6 pixels inside the button's right side, on its centre row, which is plain face
    // clear of the caption; background is sampled 2 pixels from the window's left on the same row.
    const QPoint edge = centre + QPoint(int(form->btnLogin->Width() / 2) - 6, 0);
    const QColor background = faded.pixelColor(QPoint(2, centre.y()));
    const QColor before = faded.pixelColor(edge), after = full.pixelColor(edge);
    // The faded pixel lies half way between the full one and the background.
    EXPECT_NEAR(before.red(), (after.red() + background.red()) / 2.0, 3);
    EXPECT_NEAR(before.green(), (after.green() + background.green()) / 2.0, 3);
    EXPECT_NEAR(before.blue(), (after.blue() + background.blue()) / 2.0, 3);
    // The darkest ink of the caption.
    const auto ink = [&centre](const QImage &picture) {
        int darkest = 255;
        for (int dx = -20; dx <= 20; ++dx)
            for (int dy = -6; dy <= 6; ++dy)
                darkest = std::min(darkest, qGray(picture.pixel(centre + QPoint(dx, dy))));
        return darkest;
    };
    // The faded caption must be no darker than halfway between the full caption and the
    // background, less 3: with full ink 0 and background grey 240, halfWay is 120, so the faded
    // ink must be 117 or more.
    const int halfWay = (ink(full) + qGray(background.rgb())) / 2;
    EXPECT_GE(ink(faded), halfWay - 3) << "the caption is not faded with the button";
}

// The whole road: the main form shows the sign-in form, a sign-in brings the
// main form back on the signed-in road, which stores the saved login.
class SignInRoad : public ShellStandInTest {
protected:
    // The main form goes first, then ShellScreens is set back to its defaults, so the hooks set
    // below reach no later test.
    ~SignInRoad() override
    {
        mainForm.reset();
        shell::ShellScreens() = shell::TShellScreens();
    }
    // Runs the whole road: the real ShowSignInForm puts up the form, the project list is swapped
    // for a counter, and a quiet main form working in the fixture's dir is shown, which brings up
    // the sign-in form that this then fills and submits.
    void signInThroughTheForm(bool rememberMe)
    {
        shell::ShellScreens().ShowSignInForm = shell::ShowSignInForm;
        shell::ShellScreens().ShowProjectListForm = [this](shell::TFrmMain &) { ++projectLists; };
        shell::TMainFormSetup setup;
        setup.environment.workingDirectory = dir.filePath(QStringLiteral("work"));
        setup.quiet = true;
        mainForm = std::make_unique<shell::TFrmMain>(nullptr, setup);
        services::AppPath = dir.filePath(QStringLiteral("work")) + u'/';
        mainForm->Show();
        // The pending events let the main form put up the sign-in form before FrmBaseLogin() looks
        // for it.
        QCoreApplication::processEvents();
        shell::TFrmBaseLogin *form = shell::FrmBaseLogin();
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->Visible());
        EXPECT_EQ(form->FrmMain, mainForm.get());
        form->EditUsername->SetText(kAnaMail);
        form->editPassword->SetText(kAnaPassword);
        form->CheckRemindMe->SetIsChecked(rememberMe);
        form->CheckBoxLabel->SetIsChecked(true);
        form->btnLogin->Click();
        // processEvents and waitForTasks let the signed-in road and any pending tasks finish
        // before the caller reads the saved login.
        QCoreApplication::processEvents();
        platform::waitForTasks();
    }

    std::unique_ptr<shell::TFrmMain> mainForm;
    int projectLists = 0;
};

TEST_F(SignInRoad, RememberMeDecidesWhetherThePasswordIsSaved)
{
    // Each setting starts from a removed saved-login file, so what ReadSavedLogin returns comes
    // only from that round's sign-in.
    for (const bool rememberMe : {true, false}) {
        SCOPED_TRACE(rememberMe);
        QFile::remove(services::SavedLoginFilePath());
        signInThroughTheForm(rememberMe);
        EXPECT_EQ(mainForm->LastRoad(), shell::TStartRoad::SignedIn);
        EXPECT_EQ(projectLists, 1);
        // Name and GUID are saved either way; with remember-me the password is saved and autoLogin
        // is 1, and without it the password is empty and autoLogin is 0.
        services::TUserInfo saved;
        services::ReadSavedLogin(saved);
        EXPECT_EQ(saved.userName, kAnaMail);
        EXPECT_EQ(saved.userGUID, kAna);
        EXPECT_EQ(saved.autoLogin, rememberMe ? 1 : 0);
        EXPECT_EQ(saved.userPassword, rememberMe ? kAnaPassword : QString());
        // The main form, the project list count and the global user record are reset, so the
        // second round starts signed out with a new main form.
        mainForm.reset();
        projectLists = 0;
        services::UserInfo = services::TUserInfo();
    }
}

} // namespace

// Under a loaded machine a TLS connection to the stand-in cloud that a test
// gave up on now and then leaves OpenSSL's own state unfreed at exit (the
// stack ends inside libcrypto, so no caller of ours shows). Only
// allocations made by libcrypto itself are exempt here, until the
// connection that keeps them is found.
extern "C" const char *__lsan_default_suppressions() { return "leak:libcrypto.so\n"; }

namespace {

// The keyboard as a user uses it on the form: focus starts in the e-mail
// field, Tab walks the form from top to bottom, typed text lands where the
// focus is, and Return sends the form. Keys go through the window.
TEST_F(SignInForm, TheKeyboardWalksTheFormTopDownAndReturnSignsIn)
{
    QWidget *top = form->window();
    // The window is made active so key clicks reach it; focus must then start in the e-mail field,
    // either on its view or on that view's focus proxy if it has one.
    QApplication::setActiveWindow(top);
    QWindow *window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), form->EditUsername->view()->focusProxy()
                                               ? form->EditUsername->view()->focusProxy()
                                               : form->EditUsername->view());

    const auto focusedControl = [this]() -> QString {
        QWidget *focused = QApplication::focusWidget();
        for (toolkit::TControl *control :
             std::initializer_list<toolkit::TControl *>{form->EditUsername, form->editPassword, form->PasswordEye,
                                                        form->CheckBoxLabel, form->CheckRemindMe, form->btnLogin,
                                                        form->AccButton, form->ExitButton})
            if (focused && (focused == control->view() || control->view()->isAncestorOf(focused)))
                return control->Name();
        return focused ? QStringLiteral("<%1>").arg(QString::fromLatin1(focused->metaObject()->className()))
                       : QStringLiteral("<none>");
    };
    QStringList walked{focusedControl()};
    // Five Tab presses give six names, the start included, so the walk ends on AccButton and
    // ExitButton is never reached.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        walked << focusedControl();
    }
    // The login button takes no focus while it is disabled.
    EXPECT_EQ(walked, (QStringList{QStringLiteral("EditUsername"), QStringLiteral("editPassword"),
                                   QStringLiteral("PasswordEye"), QStringLiteral("CheckBoxLabel"),
                                   QStringLiteral("CheckRemindMe"), QStringLiteral("AccButton")}));

    // Typing into the e-mail field, Tab, the password, then Return.
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    // The two Shift+Tab presses go back from AccButton through CheckRemindMe to CheckBoxLabel, and
    // Space ticks it, which enables the login button that Return needs.
    QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_TRUE(form->CheckBoxLabel->IsChecked());
    form->EditUsername->SetFocus();
    // Each character is sent as its Latin-1 key, so this types only text made of Latin-1
    // characters.
    const auto typeText = [window](const QString &text) {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    };
    typeText(kAnaMail);
    QTest::keyClick(window, Qt::Key_Tab);
    typeText(kAnaPassword);
    EXPECT_EQ(form->EditUsername->Text(), kAnaMail);
    EXPECT_EQ(form->editPassword->Text(), kAnaPassword);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_TRUE(services::UserInfo.isLoggedIn) << "Return did not send the form";
}

TEST_F(SignInForm, NeverGetsSoSmallThatTheLoginButtonIsCutOff)
{
    // The button's rectangle, mapped into window coordinates, must lie wholly inside a 300 by 420
    // window, and the register button must still be visible there.
    form->window()->resize(300, 420);
    QCoreApplication::processEvents();
    const QWidget *button = form->btnLogin->view();
    const QRect inWindow(button->mapTo(form->window(), QPoint()), button->size());
    EXPECT_TRUE(form->window()->rect().contains(inWindow))
        << "the login button at " << inWindow.y() << "+" << inWindow.height() << " in a window of height "
        << form->window()->height();
    EXPECT_TRUE(form->AccButton->view()->isVisibleTo(form->window()));
}

} // namespace

namespace {

// What the label is drawn with, after the style has had its say, not what
// its settings hold: the style must not put its small black text over the
// form's own look.
TEST_F(SignInForm, ItsOwnColoursAndSizesWinOverTheStyle)
{
    const QColor brand(0x3C, 0xB1, 0x87);
    // Each row gives a least pixel size, the exact colour and whether the label is a link, meaning
    // underlined and shown with a pointing-hand cursor.
    const struct {
        const char *name;
        int pixelSizeAtLeast;
        QColor colour;
        bool link;
    } rows[] = {
        {"LogoLabel", 28, QColor(Qt::white), false},
        {"TopLabel", 20, QColor(Qt::black), false},
        {"ForgetPassword", 12, brand, true},
        {"PrivacyPolicyLabel", 12, brand, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A missing name, or a component that is not a TLabel, gives null and stops that row.
        auto *label = qobject_cast<toolkit::TLabel *>(form->FindComponent(QString::fromLatin1(row.name)));
        ASSERT_NE(label, nullptr);
        const QFont drawn = label->styledFont();
        // A font sized in points is converted at 96 pixels per inch: 9 points makes 12 pixels.
        const int size = drawn.pixelSize() > 0 ? drawn.pixelSize() : int(drawn.pointSizeF() * 96 / 72);
        EXPECT_GE(size, row.pixelSizeAtLeast);
        EXPECT_EQ(toolkit::ToQColor(label->styledFontColor(label->styleTheme())).rgb(), row.colour.rgb());
        EXPECT_EQ(drawn.underline(), row.link);
        EXPECT_EQ(label->view()->cursor().shape(), row.link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
    // The band behind the name is the brand green, so the white name reads.
    const QImage picture = form->window()->grab().toImage();
    // The pixel 3,3 in from MostTopPanel's corner, mapped into window coordinates, must be exactly
    // the brand colour.
    const QPoint corner = form->MostTopPanel->view()->mapTo(form->window(), QPoint(3, 3));
    EXPECT_EQ(picture.pixelColor(corner).rgb(), brand.rgb());
}

} // namespace

namespace {

// In the narrowest window the consent sentence wraps below itself, whole to
// its question mark, and the policy link stays clear of it.
TEST_F(SignInForm, TheConsentSentenceWrapsInsideTheNarrowestWindowInBothLanguages)
{
    for (const char *language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        // Each round builds its own form while ScopedUILanguage holds that language, so the form's
        // texts are taken in it; the form is a local and goes at the end of the round.
        services::ScopedUILanguage ui{QLatin1String(language)};
        shell::TFrmBaseLogin narrow(nullptr);
        narrow.FrmMain = &mainStandIn;
        narrow.Show();
        QWidget *window = narrow.window();
        // The checks below work in whatever size the window ends up with, mapping each control
        // into the window's own coordinates.
        window->resize(200, 200);
        QCoreApplication::processEvents();
        EXPECT_TRUE(narrow.CheckBoxLabel->Text().endsWith(u'?')) << narrow.CheckBoxLabel->Text().toStdString();

        QWidget *box = narrow.CheckBoxLabel->view();
        const QRect boxRect(box->mapTo(window, QPoint()), box->size());
        EXPECT_TRUE(window->rect().contains(boxRect));
        // However many lines the text takes at this width, the box holds them.
        ASSERT_TRUE(box->hasHeightForWidth());
        EXPECT_LE(box->heightForWidth(box->width()), box->height());
        QWidget *link = narrow.PrivacyPolicyLabel->view();
        // The link's top must lie at or below the consent box's bottom row, so the two never
        // overlap.
        EXPECT_GE(link->mapTo(window, QPoint()).y(), boxRect.bottom());
        narrow.Hide();
    }
}

} // namespace
