#include "shell/account/frm_report.h"

#include "rtl/exception.h"
#include "services/cloud/cloud_procedures.h"
#include "services/lang_texts.h"
#include "shell/account/account_layout.h"
#include "shell/account/account_messages.h"
#include "shell/window_placement.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/forms/application.h"

#include <cstdio>

namespace shell {

namespace {

using namespace account_layout;

TFrmReport *currentReportForm = nullptr;

} // namespace

TFrmReport *FrmReport() { return currentReportForm; }

void ShowReportForm(const toolkit::TCommonCustomForm *over)
{
    if (!currentReportForm)
        new TFrmReport(toolkit::Application());
    currentReportForm->Show();
    CentreOverWindow(*currentReportForm, over);
}

TFrmReport::TFrmReport(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    using toolkit::TAlignLayout;
    SetName(QStringLiteral("FrmReport"));
    SetCaption(QStringLiteral("Report"));
    SetClientWidth(640);
    SetClientHeight(480);
    auto *bar = Part<toolkit::TLayout>(this, this, "LytTop", TAlignLayout::Top, 40);
    bar->Padding()->SetRect({6, 4, 6, 4});
    BtnReport = Part<toolkit::TButton>(this, bar, "BtnReport", TAlignLayout::Left, 90);
    BtnReport->SetText(QStringLiteral("Report"));
    BtnReport->OnClick = toolkit::TNotifyEvent([this](QObject *) { BtnReportClick(); }, this,
                                               QStringLiteral("BtnReportClick"));
    // Designed without behaviour.
    BtnUserActions = Part<toolkit::TButton>(this, bar, "BtnUserActions", TAlignLayout::Right, 140);
    BtnUserActions->SetText(services::PickLangText(QStringLiteral("Run User Actions|Kullanıcı Eylemlerini Çalıştır")));
    CmbUserActionList = Part<toolkit::TComboBox>(this, bar, "CmbUserActionList", TAlignLayout::Client, 32);
    CmbUserActionList->Margins()->SetRect({6, 0, 6, 0});
    ReportBrowser = Part<toolkit::TWebBrowser>(this, this, "ReportBrowser", TAlignLayout::Client, 400);
    // The top row's two buttons and a usable choice between them, and some
    // of the page below.
    KeepMinimumClientSize(*this, QSize(380, 240));
    currentReportForm = this;
}

TFrmReport::~TFrmReport()
{
    if (currentReportForm == this)
        currentReportForm = nullptr;
}

void TFrmReport::BtnReportClick()
{
    QString html;
    try {
        html = services::ListOfFirmProjectReports();
    } catch (const rtl::Exception &error) {
        std::fprintf(stderr, "morvane: the project report could not be loaded: %s\n", qPrintable(error.message()));
        ShowAccountMessage(kCloudFailedMessage);
        return;
    }
    // The page is the cloud's: it is shown as HTML only, never as an
    // address to open.
    ReportBrowser->LoadFromStrings(html.isEmpty() ? kBlankReportHTML : html, QString());
}

} // namespace shell
