// The side menu on a real items list against the stand-in cloud: the list's
// menu button opens it, its export writes the list and opens the file, its
// profile entry opens the signed-in member's own record in the detail form;
// on a form that is no template list the export does nothing.

#include "shell/account/template_menu_entries.h"

#include "host/controls/wrappers/text_wrappers.h"
#include "services/form_template.h"
#include "services/lang_texts.h"
#include "shell/account/account_hooks.h"
#include "shell/account/account_screens.h"
#include "shell/account/frm_menu_right.h"
#include "shell/shell_screens.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/testsupport/detail_fixture.h"
#include "shell/templates/template_form.h"
#include "shell/templates/template_form_kinds.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/web_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace detailtest;
using shell::templates::T_FrmBaseTemplateForm;
using shell::templates::detail::T_FrmBaseTemplateXDetail;

// Installs the account screens and, for the fixture's lifetime, hands every URL open to a handler
// that records the URL in `opened` and answers true.
class TemplateMenuEntries : public DetailCloudTest {
protected:
    TemplateMenuEntries()
    {
        shell::InstallAccountScreens();
        openedFiles = std::make_unique<toolkit::TScopedUrlOpener>([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    // Pending work settles first; the side menu is freed before the list it was shown over, then
    // the list, then the three hook tables are reset to defaults so the next test starts with none
    // installed.
    ~TemplateMenuEntries() override
    {
        settle();
        shell::FreeMenuRight();
        list.reset();
        shell::templates::TemplateScreens() = shell::templates::TTemplateScreens();
        shell::AccountHooks() = shell::TAccountHooks();
        shell::ShellScreens() = shell::TShellScreens();
    }
    // Reads an edit's text by component name; a missing edit gives a "<no name>" marker rather
    // than a null dereference, so a failed expectation shows which field was absent.
    QString editText(T_FrmBaseTemplateXDetail &form, const char *name) const
    {
        auto *edit = qobject_cast<host::controls::TMvSkinFMXEdit *>(form.FindComponent(QLatin1String(name)));
        return edit ? edit->Text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }

    std::unique_ptr<T_FrmBaseTemplateForm> list;
    QList<QUrl> opened;
    std::unique_ptr<toolkit::TScopedUrlOpener> openedFiles;
};

TEST_F(TemplateMenuEntries, TheListsMenuExportsTheListAndOpensTheMembersOwnProfile)
{
    // A real items list, sized, styled and shown, so that its menu button works as on screen.
    list.reset(shell::templates::CreateTemplateForm(services::ftItems, nullptr));
    list->SetCaption(QStringLiteral("Items"));
    list->SetClientWidth(600);
    list->SetClientHeight(700);
    list->SetFormOptions();
    list->LoadFormOnStyle(host::fdtNone);
    list->Show();

    // The menu button opens the side menu with the list as its caller; the export panel is visible
    // because the caller is a template list, and the project label shows the seeded project's
    // name.
    list->BtnFormMenu->Click();
    shell::TFrmMenuRight *menu = shell::FrmMenuRight();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->CallerForm.data(), list.get());
    EXPECT_TRUE(menu->PnlOpenCSV->Visible());
    EXPECT_EQ(menu->LblProjectName->Text(), QStringLiteral("Main project"));

    // Export writes a CSV under the app files path and opens it, so exactly one URL is recorded;
    // its first row begins with "Apple;" from the seeded items.
    menu->BtnOpenCSV->Click();
    ASSERT_EQ(opened.size(), 1);
    QFile csv(opened.front().toLocalFile());
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << qPrintable(csv.fileName());
    EXPECT_TRUE(QDir::cleanPath(csv.fileName()).startsWith(QDir::cleanPath(app().fAppFilesPath)));
    EXPECT_TRUE(csv.readAll().startsWith("Apple;")) << qPrintable(csv.fileName());

    // The profile entry: the signed-in member's record, the list behind it.
    clearRequests();
    // Requests were cleared just before, so procedure 0 below is the first cloud call the profile
    // click made.
    menu->LblMyProfile->Click();
    T_FrmBaseTemplateXDetail *detail = shell::templates::detail::CurrentTemplateDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->Visible());
    EXPECT_EQ(detail->Caption(), services::PickLangText(QStringLiteral("My Profile Detail|Profil Bilgilerim")));
    // The detail shows the members template keyed by the signed-in member's GUID, with the list as
    // the form to go back to.
    EXPECT_EQ(detail->CallTemplateDetail, services::ftMembers);
    EXPECT_EQ(detail->CommonGUIDFieldValue, kAlice);
    EXPECT_EQ(detail->BackForm.data(), list.get());
    EXPECT_EQ(procedures().value(0), QStringLiteral("ListOfFirmProjectMembers"));
    EXPECT_EQ(editText(*detail, "PMember_GUID"), kAlice);
    EXPECT_EQ(editText(*detail, "PMember_Name"), QStringLiteral("Alice"));

    // The detail is resized and events are handled before the grab, so the saved picture shows the
    // laid-out form at least 480 pixels wide.
    detail->SetClientWidth(480);
    detail->SetClientHeight(560);
    QCoreApplication::processEvents();
    const QImage picture = detail->window()->grab().toImage();
    QDir().mkpath(QStringLiteral(MORVANE_TEST_WORK "/screenshots"));
    picture.save(QStringLiteral(MORVANE_TEST_WORK "/screenshots/profile_detail_from_menu.png"));
    EXPECT_GE(picture.width(), 480);
}

// A plain form as caller: the export finds no template list, so no URL is opened, no message shows
// and no CSV appears in the app files path.
TEST_F(TemplateMenuEntries, TheExportEntryDoesNothingOnAFormThatIsNoTemplateList)
{
    toolkit::TForm other{nullptr};
    other.SetClientWidth(400);
    other.Show();
    shell::ShowMenuRight(other);
    shell::TFrmMenuRight *menu = shell::FrmMenuRight();
    ASSERT_NE(menu, nullptr);
    menu->BtnOpenCSV->Click();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(QDir(app().fAppFilesPath).entryList({QStringLiteral("*.csv")}).isEmpty());
    // Freed here while `other`, a local that the menu was shown over, still exists.
    shell::FreeMenuRight();
}

} // namespace
