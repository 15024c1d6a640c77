/*
 * Builds and drives the right-hand side menu of a screen. ShowMenuRight frees any earlier menu,
 * makes a new one as a child covering the given form, hides that form's browser controls, fills in
 * the user and project names and slides the container in. The one live menu is held in a guarded
 * pointer set by the constructor, so it reads as null once the menu is destroyed, whether by
 * FreeMenuRight or along with its form. The slide animation calls animationFinished at either end,
 * and isOnClose tells it which way the slide went; only after a slide out does it hide the menu
 * and show the browsers again.
 */
#include "shell/account/frm_menu_right.h"
#include "host/forms/screen_form_text.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/forms/basis/basis_form.h"
#include "platform/dialogs.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "shell/account/account_hooks.h"
#include "shell/account/slide_animation.h"
#include "shell/frm_main.h"
#include "shell/projects/frm_project_list.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/form_parts.h"

namespace shell {

namespace {

using services::PickLangText;

// A QPointer, so FrmMenuRight returns null as soon as the menu is destroyed by any path, with no
// step of the menu's own.
QPointer<TFrmMenuRight> currentMenu;

// Controls are matched by this class name rather than by C++ type, so only browsers reporting
// exactly this name are hidden.
const QString kWebBrowserClass = QStringLiteral("TMvWebBrowser");

// The form's native browser views would cover the menu.
void setWebBrowsersVisible(toolkit::TForm *form, bool visible)
{
    if (!form)
        return;
    // Components that are not controls fail the cast and are skipped.
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto *control = qobject_cast<toolkit::TControl *>(form->Components(i)))
            if (control->ClassName() == kWebBrowserClass)
                control->SetVisible(visible);
}

// Lets the base form, which knows only host::ISideMenu, open and free this shell menu through the
// hook installed below.
class TShellSideMenu final : public host::ISideMenu {
public:
    void ShowOn(host::TFrmMorvaneBasisForm &form) override { ShowMenuRight(form); }
    void FreeShared() override { FreeMenuRight(); }
};

} // namespace

TFrmMenuRight *FrmMenuRight() { return currentMenu.data(); }

// Matching is by exact class name, so a subclass that reports a different name does not count as
// script-made.
bool IsScriptMadeScreen(const toolkit::TForm &form)
{
    static const QStringList classes{QStringLiteral("TFrmMorvaneBasisForm"), QStringLiteral("TmvForm"),
                                     QStringLiteral("TmvGameForm"), QStringLiteral("TmvGuideForm"),
                                     QStringLiteral("TFrmMorvaneBasisGuide")};
    return classes.contains(form.ClassName());
}

void FreeMenuRight()
{
    if (!currentMenu)
        return;
    // Browsers are shown again here because a menu freed while still open never reaches
    // animationFinished, which would otherwise restore them.
    setWebBrowsersVisible(currentMenu->CallerForm, true);
    currentMenu->Free();
}

void ShowMenuRight(toolkit::TForm &form)
{
    // Keeps one menu at a time: a menu on another screen is freed first, and that screen's
    // browsers come back.
    FreeMenuRight();
    // The form owns the menu, so destroying the form destroys the menu too and clears currentMenu.
    auto *menu = new TFrmMenuRight(&form);
    menu->SetParent(&form);
    menu->SetAlign(toolkit::TAlignLayout::Contents);
    // Hidden until ShowMenu, which takes the form's height only after making the menu visible.
    menu->SetVisible(false);
    menu->CallerForm = &form;
    setWebBrowsersVisible(&form, false);
    // Without an app object the name labels keep whatever the form text gave them.
    if (host::TMrvApp *app = host::MrvApp()) {
        menu->LblProjectUserName->SetText(app->property("AppUserDisplayName").toString());
        menu->LblProjectName->SetText(app->property("AppProjectName").toString());
    }
    menu->ShowMenu();
    // This comes after ShowMenu, which never touches the export entry, so the hiding sticks for
    // this showing.
    if (IsScriptMadeScreen(form))
        menu->PnlOpenCSV->SetVisible(false);
}

void InstallShellSideMenu()
{
    // Function-static, so repeated installs hand the hook the same object, which lives until
    // program exit.
    static TShellSideMenu menu;
    host::SideMenuHook::install(&menu);
}

TFrmMenuRight::TFrmMenuRight(toolkit::TForm *AOwner) : TLayout(AOwner)
{
    // The form text must be read first: findParts looks up by name the parts it created.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/account/frm_menu_right.form"));
    findParts();
    FloatContainerAnimation = new TSlideAnimation(RecMenuContainer, kSlideMs, this);
    // The labels hold texts with both languages separated by a bar, and PickLangText keeps one of
    // them.
    LblLeaveProject->SetText(PickLangText(LblLeaveProject->Text()));
    LblMyProfile->SetText(PickLangText(LblMyProfile->Text()));
    // With no owner the width starts at 0 until Resize sets it from the menu's own width.
    DeviceScreenWidth = AOwner ? AOwner->ClientWidth() : 0;
    // Registered last, so FrmMenuRight never returns a half-built menu.
    currentMenu = this;
}

// A menu freed with its screen leaves the screen alone.
TFrmMenuRight::~TFrmMenuRight() = default;

void TFrmMenuRight::findParts()
{
    using toolkit::FormPart;
    RecBody = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    RecMenuContainer = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecMenuContainer"));
    LblProjectUserName = FormPart<toolkit::TLabel>(this, QStringLiteral("LblProjectUserName"));
    BtnCloseMenu = FormPart<toolkit::TButton>(this, QStringLiteral("BtnCloseMenu"));
    LblProjectName = FormPart<toolkit::TLabel>(this, QStringLiteral("LblProjectName"));
    PnlOpenCSV = FormPart<toolkit::TLayout>(this, QStringLiteral("PnlOpenCSV"));
    LblOpenCSV = FormPart<toolkit::TLabel>(this, QStringLiteral("LblOpenCSV"));
    BtnOpenCSV = FormPart<toolkit::TButton>(this, QStringLiteral("BtnOpenCSV"));
    PnlLeaveProject = FormPart<toolkit::TLayout>(this, QStringLiteral("PnlLeaveProject"));
    LblLeaveProject = FormPart<toolkit::TLabel>(this, QStringLiteral("LblLeaveProject"));
    BtnLeaveProject = FormPart<toolkit::TButton>(this, QStringLiteral("BtnLeaveProject"));
    PnlMyProfile = FormPart<toolkit::TLayout>(this, QStringLiteral("PnlMyProfile"));
    LblMyProfile = FormPart<toolkit::TLabel>(this, QStringLiteral("LblMyProfile"));
    BtnMyProfile = FormPart<toolkit::TButton>(this, QStringLiteral("BtnMyProfile"));
    PnlQrCode = FormPart<toolkit::TLayout>(this, QStringLiteral("PnlQrCode"));
}

void TFrmMenuRight::ShowMenu()
{
    const TFrmProjectList *list = FrmProjectList();
    // The leave entry is hidden only when a project list exists and runs a single project; with no
    // list it shows.
    PnlLeaveProject->SetVisible(!(list && list->AppSingleProject));
    // A hidden menu takes no place on its form: only once it shows does it
    // cover the form, and only then is its height the form's.
    SetVisible(true);
    BringToFront();
    RecMenuContainer->SetHeight(Height());
    // The start X lies off the form's right edge: container width plus form width plus 30. With a
    // 400 wide form and a 170 wide container the slide runs from 600 to 400 - 170 = 230.
    LayoutStartPosition = RecMenuContainer->Width() + DeviceScreenWidth + 30;
    // Marks this slide as opening, so animationFinished keeps the menu shown.
    isOnClose = false;
    FloatContainerAnimation->Run(float(LayoutStartPosition), DeviceScreenWidth - RecMenuContainer->Width(),
                                 [this] { animationFinished(); });
}

// The open menu keeps to its form's right edge and height when the user
// resizes the window; a slide under way ends where it was going and the
// next one starts from the new edge.
void TFrmMenuRight::Resize()
{
    TLayout::Resize();
    // RecMenuContainer is null while the constructor runs before findParts; a hidden or zero-width
    // menu has nothing to place.
    if (!RecMenuContainer || !Visible() || Width() <= 0)
        return;
    // The menu covers its form, so its own width stands for the form's.
    DeviceScreenWidth = int(Width());
    LayoutStartPosition = RecMenuContainer->Width() + DeviceScreenWidth + 30;
    RecMenuContainer->SetHeight(Height());
    // A slide under way keeps its target; animationFinished moves the container to the new edge
    // when the slide stops.
    if (!isOnClose && !FloatContainerAnimation->Running())
        RecMenuContainer->Position()->SetX(DeviceScreenWidth - RecMenuContainer->Width());
}

void TFrmMenuRight::BtnCloseMenuClick(QObject *)
{
    // Every way of closing the menu ends up here, since nothing else in this class sets isOnClose;
    // the tests close it with a RecBody click and with Escape as well.
    isOnClose = true;
    FloatContainerAnimation->Run(DeviceScreenWidth - RecMenuContainer->Width(), float(LayoutStartPosition),
                                 [this] { animationFinished(); });
}

void TFrmMenuRight::animationFinished()
{
    if (!isOnClose) {
        // The form may have been resized while the menu slid in.
        RecMenuContainer->Position()->SetX(DeviceScreenWidth - RecMenuContainer->Width());
        return;
    }
    // The menu is only hidden, not freed; the next ShowMenuRight frees it and makes a new one.
    SetVisible(false);
    setWebBrowsersVisible(CallerForm, true);
}

void TFrmMenuRight::BtnOpenCSVClick(QObject *)
{
    // Does nothing when the caller form is gone or no hook is installed.
    if (CallerForm && AccountHooks().ListViewToExcel)
        AccountHooks().ListViewToExcel(*CallerForm);
}

void TFrmMenuRight::LblMyProfileClick(QObject *)
{
    if (CallerForm && AccountHooks().ShowMemberProfileDetail)
        AccountHooks().ShowMemberProfileDetail(*CallerForm);
}

void TFrmMenuRight::BtnLeaveProjectClick(QObject *)
{
    // A No answer stops here, with no cloud call and no closing.
    if (!platform::dialogs().askYesNo(services::PickLangText(
            QStringLiteral("Are You Sure Leave From Project?|Projeden Ayrılmak İstiyor Musunuz?"))))
        return;
    // If the cloud removal fails, the user stays in the project and the menu stays open.
    if (!services::CloudDoMemberActivationRemovedSelf())
        return;
    // No screen of a project the member has left stays, not even until the
    // run is over. Ending the project may free this menu with its screen.
    if (AccountHooks().EndRunningProject)
        AccountHooks().EndRunningProject();
    // Only free functions follow, because EndRunningProject may already have destroyed this menu.
    CloseMainForm();
}

} // namespace shell
