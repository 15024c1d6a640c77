#include "shell/account/frm_menu_right.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/forms/basis/basis_form.h"
#include "platform/dialogs.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "shell/account/account_hooks.h"
#include "shell/account/account_layout.h"
#include "shell/account/slide_animation.h"
#include "shell/frm_main.h"
#include "shell/projects/frm_project_list.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"

namespace shell {

namespace {

using namespace account_layout;
using services::PickLangText;

QPointer<TFrmMenuRight> currentMenu;

const QString kWebBrowserClass = QStringLiteral("TMvWebBrowser");

// The form's native browser views would cover the menu.
void setWebBrowsersVisible(toolkit::TForm *form, bool visible)
{
    if (!form)
        return;
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto *control = qobject_cast<toolkit::TControl *>(form->Components(i)))
            if (control->ClassName() == kWebBrowserClass)
                control->SetVisible(visible);
}

toolkit::TLayout *menuEntry(TFrmMenuRight *menu, const char *panelName, const char *labelName,
                            const char *buttonName, toolkit::TLabel *&label, toolkit::TButton *&button, float y,
                            const std::function<void()> &action)
{
    auto *panel = Part<toolkit::TLayout>(menu, menu->RecMenuContainer, panelName, toolkit::TAlignLayout::Top, 40);
    panel->Position()->SetY(y);
    panel->Margins()->SetRect({8, 4, 8, 0});
    panel->SetHitTest(true);
    button = Part<toolkit::TButton>(menu, panel, buttonName, toolkit::TAlignLayout::Right, 36);
    button->SetText(QStringLiteral("›"));
    label = Part<toolkit::TLabel>(menu, panel, labelName, toolkit::TAlignLayout::Client, 40);
    label->SetHitTest(true);
    for (toolkit::TControl *control : std::initializer_list<toolkit::TControl *>{panel, label, button})
        control->OnClick = toolkit::TNotifyEvent([action](QObject *) { action(); });
    return panel;
}

class TShellSideMenu final : public host::ISideMenu {
public:
    void ShowOn(host::TFrmMorvaneBasisForm &form) override { ShowMenuRight(form); }
    void FreeShared() override { FreeMenuRight(); }
};

} // namespace

TFrmMenuRight *FrmMenuRight() { return currentMenu.data(); }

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
    setWebBrowsersVisible(currentMenu->CallerForm, true);
    currentMenu->Free();
}

void ShowMenuRight(toolkit::TForm &form)
{
    FreeMenuRight();
    auto *menu = new TFrmMenuRight(&form);
    menu->SetParent(&form);
    menu->SetAlign(toolkit::TAlignLayout::Contents);
    menu->SetVisible(false);
    menu->CallerForm = &form;
    setWebBrowsersVisible(&form, false);
    if (host::TMrvApp *app = host::MrvApp()) {
        menu->LblProjectUserName->SetText(app->property("AppUserDisplayName").toString());
        menu->LblProjectName->SetText(app->property("AppProjectName").toString());
    }
    menu->ShowMenu();
    if (IsScriptMadeScreen(form))
        menu->PnlOpenCSV->SetVisible(false);
}

void InstallShellSideMenu()
{
    static TShellSideMenu menu;
    host::SideMenuHook::install(&menu);
}

TFrmMenuRight::TFrmMenuRight(toolkit::TForm *AOwner) : TLayout(AOwner)
{
    SetName(QStringLiteral("FrmMenuRight"));
    buildParts();
    FloatContainerAnimation = new TSlideAnimation(RecMenuContainer, kSlideMs, this);
    LblLeaveProject->SetText(PickLangText(LblLeaveProject->Text()));
    LblMyProfile->SetText(PickLangText(LblMyProfile->Text()));
    DeviceScreenWidth = AOwner ? AOwner->ClientWidth() : 0;
    currentMenu = this;
}

// A menu freed with its screen leaves the screen alone.
TFrmMenuRight::~TFrmMenuRight() = default;

void TFrmMenuRight::buildParts()
{
    using toolkit::TAlignLayout;
    RecBody = Veil(this, this, [this] { BtnCloseMenuClick(); });

    // Placed by the slide, not by alignment: it enters from the right edge.
    RecMenuContainer = host::NamedPart<toolkit::TRectangle>(this, this, "RecMenuContainer");
    RecMenuContainer->SetWidth(kContainerWidth);
    RecMenuContainer->Fill()->SetColor(toolkit::claWhite);
    RecMenuContainer->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecMenuContainer->SetXRadius(15);
    RecMenuContainer->SetYRadius(15);
    RecMenuContainer->SetCorners(toolkit::TCorners{toolkit::TCorner::TopLeft, toolkit::TCorner::BottomLeft});
    RecMenuContainer->Padding()->SetTop(8);

    auto *top = Part<toolkit::TLayout>(this, RecMenuContainer, "LytMenuTop", TAlignLayout::Top, 36);
    top->Margins()->SetRect({8, 0, 4, 0});
    BtnCloseMenu = Part<toolkit::TButton>(this, top, "BtnCloseMenu", TAlignLayout::Right, 32);
    BtnCloseMenu->SetText(QStringLiteral("✕"));
    BtnCloseMenu->SetCancel(true);
    BtnCloseMenu->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnCloseMenuClick(); });
    LblProjectUserName = Part<toolkit::TLabel>(this, top, "LblProjectUserName", TAlignLayout::Client, 36);
    LblProjectName = Part<toolkit::TLabel>(this, RecMenuContainer, "LblProjectName", TAlignLayout::Top, 30);
    LblProjectName->Position()->SetY(1000);
    LblProjectName->Margins()->SetRect({8, 0, 8, 6});
    LblProjectName->SetText(QStringLiteral("Project Name "));
    LblProjectName->Font()->SetSize(15);

    PnlOpenCSV = menuEntry(this, "PnlOpenCSV", "LblOpenCSV", "BtnOpenCSV", LblOpenCSV, BtnOpenCSV, 2000,
                           [this] { BtnOpenCSVClick(); });
    LblOpenCSV->SetText(QStringLiteral("Excel"));
    PnlLeaveProject = menuEntry(this, "PnlLeaveProject", "LblLeaveProject", "BtnLeaveProject", LblLeaveProject,
                                BtnLeaveProject, 3000, [this] { BtnLeaveProjectClick(); });
    LblLeaveProject->SetText(QStringLiteral("Leave Project|Projeden Ayrıl"));
    PnlMyProfile = menuEntry(this, "PnlMyProfile", "LblMyProfile", "BtnMyProfile", LblMyProfile, BtnMyProfile, 4000,
                             [this] { LblMyProfileClick(); });
    LblMyProfile->SetText(QStringLiteral("My Profile|Profilim"));
    PnlQrCode = Part<toolkit::TLayout>(this, RecMenuContainer, "PnlQrCode", TAlignLayout::Bottom, 60);
    PnlQrCode->SetHitTest(true);
    PnlQrCode->OnClick = toolkit::TNotifyEvent([this](QObject *) { LblMyProfileClick(); });
}

void TFrmMenuRight::ShowMenu()
{
    const TFrmProjectList *list = FrmProjectList();
    PnlLeaveProject->SetVisible(!(list && list->AppSingleProject));
    RecMenuContainer->SetHeight(Height() > 0 ? Height() : (CallerForm ? CallerForm->ClientHeight() : 0));
    LayoutStartPosition = RecMenuContainer->Width() + DeviceScreenWidth + 30;
    isOnClose = false;
    SetVisible(true);
    BringToFront();
    FloatContainerAnimation->Run(float(LayoutStartPosition), DeviceScreenWidth - RecMenuContainer->Width(),
                                 [this] { animationFinished(); });
}

void TFrmMenuRight::BtnCloseMenuClick()
{
    isOnClose = true;
    FloatContainerAnimation->Run(DeviceScreenWidth - RecMenuContainer->Width(), float(LayoutStartPosition),
                                 [this] { animationFinished(); });
}

void TFrmMenuRight::animationFinished()
{
    if (!isOnClose)
        return;
    SetVisible(false);
    setWebBrowsersVisible(CallerForm, true);
}

void TFrmMenuRight::BtnOpenCSVClick()
{
    if (CallerForm && AccountHooks().ListViewToExcel)
        AccountHooks().ListViewToExcel(*CallerForm);
}

void TFrmMenuRight::LblMyProfileClick()
{
    if (CallerForm && AccountHooks().ShowMemberProfileDetail)
        AccountHooks().ShowMemberProfileDetail(*CallerForm);
}

void TFrmMenuRight::BtnLeaveProjectClick()
{
    if (!platform::dialogs().askYesNo(services::PickLangText(
            QStringLiteral("Are You Sure Leave From Project?|Projeden Ayrılmak İstiyor Musunuz?"))))
        return;
    if (!services::CloudDoMemberActivationRemovedSelf())
        return;
    if (toolkit::TCommonCustomForm *mainForm = toolkit::Application()->MainForm())
        mainForm->Close();
    else if (TFrmMain *main = FrmMain())
        main->Close();
}

} // namespace shell
