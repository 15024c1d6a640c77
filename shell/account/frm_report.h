#pragma once
// TFrmReport: the open project's report page, as the cloud keeps it, shown
// in the toolkit's browser (HTML only: no script in the page runs).

#include "toolkit/forms/form.h"

#include <QPointer>

namespace toolkit {
class TButton;
class TComboBox;
class TWebBrowser;
} // namespace toolkit

namespace shell {

inline const QString kBlankReportHTML = QStringLiteral("<HTML><HEAD><TITLE>Blank Report</TITLE></HEAD>");

class TFrmReport final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmReport")

public:
    explicit TFrmReport(toolkit::TComponent *AOwner);
    ~TFrmReport() override;

    // The parts the form text made, looked up once it is read.
    QPointer<toolkit::TButton> BtnReport;
    QPointer<toolkit::TComboBox> CmbUserActionList;
    QPointer<toolkit::TButton> BtnUserActions;
    QPointer<toolkit::TWebBrowser> ReportBrowser;

    // The form text binds its click to this by name.
    Q_INVOKABLE void BtnReportClick(QObject *Sender = nullptr);
};

// The report form while one exists.
TFrmReport *FrmReport();
// Makes the form (owned by the application) when there is none; shows it
// centred over `over`, the window it was asked for from.
void ShowReportForm(const toolkit::TCommonCustomForm *over = nullptr);

} // namespace shell
