// Pictures of the registration form and the profile frame in both UI
// languages, saved for a look, with the colours the screens fix sampled.

#include "shell/account/frame_profile.h"
#include "shell/account/frm_base_register.h"

#include "host/controls/styled/pro_controls.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "shell/account/account_screens.h"
#include "shell/account/slide_animation.h"
#include "shell/account/testsupport/account_standin.h"
#include "shell/shell_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

// Creates the screenshots folder under the test work directory if needed, and names a PNG file in
// it.
QString screenshotPath(const QString &name)
{
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    return QStringLiteral(MORVANE_TEST_WORK "/screenshots/") + name + QStringLiteral(".png");
}

// The control's centre in window coordinates, so it can index the grabbed picture.
QPoint centreOf(toolkit::TControl *control, QWidget *window)
{
    return control->view()->mapTo(window, control->view()->rect().center());
}

class AccountPictures : public AccountStandInTest {
protected:
    // Resets ShellScreens() to a default-built value after each test, because
    // InstallAccountScreens fills these process-wide slots.
    ~AccountPictures() override { shell::ShellScreens() = shell::TShellScreens(); }
};

TEST_F(AccountPictures, TheRegistrationFormInBothLanguages)
{
    for (const char *language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        services::ScopedUILanguage inLanguage{QString::fromLatin1(language)};
        shell::TFrmBaseRegister form(nullptr);
        form.Show();
        // "A" is one character, below the two that IsValidAccountName requires, while the mail
        // address is acceptable, so only the name error should appear.
        form.EdtName->SetText(QStringLiteral("A"));
        form.MailEdit->SetText(QStringLiteral("ana@example.com"));
        form.RegisterButton->Click(); // the name error shows
        // Lets pending layout and painting run before the window is grabbed.
        QCoreApplication::processEvents();
        const QImage picture = form.window()->grab().toImage();
        ASSERT_TRUE(picture.save(screenshotPath(QStringLiteral("registration_form_") + QLatin1String(language))));
        EXPECT_EQ(form.TopLabel->Text(),
                  services::PickLangText(QStringLiteral("Register|Hesap Oluşturma")));
        // The brand band at the top, the error label's red text under the name.
        EXPECT_EQ(picture.pixelColor(8, 8), QColor(0x3C, 0xB1, 0x87));
        const QRect error = QRect(form.NameError->view()->mapTo(form.window(), QPoint(0, 0)),
                                  form.NameError->view()->size());
        bool red = false;
        // Scans the error label's rectangle and stops at the first strongly red pixel, where red
        // is above 150 and green and blue are both below 110.
        for (int x = error.left(); x < error.right() && !red; ++x)
            for (int y = error.top(); y < error.bottom() && !red; ++y) {
                const QColor c = picture.pixelColor(x, y);
                red = c.red() > 150 && c.green() < 110 && c.blue() < 110;
            }
        EXPECT_TRUE(red);
    }
}

TEST_F(AccountPictures, TheProfileFrameInBothLanguages)
{
    // The screens are installed and a user signed in so that the project list's menu image opens
    // the profile frame.
    shell::InstallAccountScreens();
    signIn(shelltest::kAnaMail, shelltest::kAnaPassword);
    services::UserInfo.userDisplayName = QStringLiteral("Ana");
    for (const char *language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        services::ScopedUILanguage inLanguage{QString::fromLatin1(language)};
        shell::TFrmProjectList list(nullptr);
        list.OnCloseQuery = toolkit::TCloseQueryEvent();
        list.Show();
        list.ImgMenu->Click();
        // The frame is found by its component name among the list's components.
        auto *frame = qobject_cast<shell::TFrameProfile *>(list.FindComponent(QStringLiteral("FrameProfile")));
        ASSERT_NE(frame, nullptr);
        // Finishes the slide-in at once, so the panel is in its final place before the grab.
        frame->FloatContainerAnimation->Finish();
        QCoreApplication::processEvents();
        const QImage picture = list.window()->grab().toImage();
        ASSERT_TRUE(picture.save(screenshotPath(QStringLiteral("profile_frame_") + QLatin1String(language))));
        // The white panel of 170 on the left, the veil darkening the list.
        EXPECT_EQ(picture.pixelColor(160, picture.height() / 2), QColor(Qt::white));
        const QColor veil = picture.pixelColor(picture.width() - 20, picture.height() / 2);
        EXPECT_LT(veil.lightness(), 90);
        // The logout entry's centre is not plain white, so something is drawn over the panel
        // there.
        EXPECT_NE(picture.pixelColor(centreOf(frame->RecLogout, list.window())), QColor(Qt::white));
        // The avatar and each entry show a picture: more than their
        // background in their place.
        for (toolkit::TImage *image : {frame->ImgAvatar.data(), frame->ImgDeleteAccount.data(),
                                       frame->ImgLogout.data(), frame->ImgExit.data()}) {
            const QRect area(image->view()->mapTo(list.window(), QPoint(0, 0)), image->view()->size());
            const QColor background = picture.pixelColor(area.topLeft());
            // Counts the pixels that differ from the area's top-left pixel, taken as the
            // background. More than a tenth of the area must differ: for a 32 by 32 image that
            // means more than 102.
            int drawn = 0;
            for (int x = area.left(); x <= area.right(); ++x)
                for (int y = area.top(); y <= area.bottom(); ++y)
                    drawn += picture.pixelColor(x, y) != background;
            EXPECT_GT(drawn, area.width() * area.height() / 10) << image->Name().toStdString();
        }
    }
}

} // namespace
