#include "shell/account/frm_report.h"

#include "rtl/exception.h"
#include "services/cloud/cloud_procedures.h"
#include "shell/account/account_messages.h"
#include "host/forms/screen_form_text.h"
#include "shell/window_placement.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/forms/application.h"
#include "toolkit/streaming/form_parts.h"

#include <cstdio>

namespace shell {

namespace {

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
    host::ReadScreenFormText(this, QStringLiteral(":/shell/account/frm_report.form"),
                             {&toolkit::TComboBox::staticMetaObject, &toolkit::TWebBrowser::staticMetaObject});
    using toolkit::FormPart;
    BtnReport = FormPart<toolkit::TButton>(this, QStringLiteral("BtnReport"));
    CmbUserActionList = FormPart<toolkit::TComboBox>(this, QStringLiteral("CmbUserActionList"));
    BtnUserActions = FormPart<toolkit::TButton>(this, QStringLiteral("BtnUserActions"));
    ReportBrowser = FormPart<toolkit::TWebBrowser>(this, QStringLiteral("ReportBrowser"));
    // Designed without behaviour; its caption is English in both languages,
    // as on the template list and the thread form.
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

void TFrmReport::BtnReportClick(QObject *)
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
