// T_FrmBaseTemplateForm: the basket's total and post, and the CSV export.
#include "shell/templates/template_form_support.h"

#include "engine/compiler/script.h"
#include "host/app/mrv_app.h"
#include "host/controls/skin/picture_source.h"
#include "languages/app_scripter.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/forms/named_part.h"
#include "host/overlays/overlay_frames.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/conversions.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/cloud/query_result.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "services/template_kinds.h"
#include "shell/loading/theme_style.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "shell/templates/basket_post.h"
#include "shell/templates/csv_export.h"
#include "shell/templates/progress_screen.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/data/string_list.h"

#include <QFontMetricsF>
#include <QUrl>


namespace shell::templates {

using namespace detail;
using host::NamedPart;
using services::PickLangText;

// ================================================================== basket

void T_FrmBaseTemplateForm::BasketEditTyping(QObject *Sender)
{
    // Only the amount edit recomputes the total, so typing in any other edit of a row leaves it as
    // it was. A sender that is not a toolkit object casts to null and is ignored.
    if (auto *edit = qobject_cast<toolkit::TFmxObject *>(Sender); edit && edit->Name() == QStringLiteral("EdtAmount"))
        updateBasketTotal();
}

void T_FrmBaseTemplateForm::FormSearchBoxChangeTracking(QObject *)
{
    // Rows out of sight keep their amounts: the total, the post and the
    // export still take every row.
    // The rows left in sight alternate their grounds again.
    const QString text = FormSearchBox->Text().trimmed();
    // Counts only the rows left in sight, so the alternation restarts from the first visible row:
    // with rows A, B and C and B filtered out, A takes ground 0 and C takes ground 1.
    int shown = 0;
    for (int i = 0; i < FormListBasket->Count(); ++i) {
        toolkit::TListBoxItem *row = FormListBasket->ListItems(i);
        // An empty or all-blank search text shows every row; otherwise a row stays in sight when
        // its text contains the search text, case ignored.
        const bool matches = text.isEmpty() || row->Text().contains(text, Qt::CaseInsensitive);
        row->SetVisible(matches);
        if (!matches)
            continue;
        // A row without a RecRowGround child keeps its colour, but it still counts towards the
        // alternation.
        if (auto *ground = qobject_cast<toolkit::TRectangle *>(row->FindComponent(QStringLiteral("RecRowGround"))))
            ground->Fill()->SetColor(BasketRowGround(shown));
        ++shown;
    }
}

void T_FrmBaseTemplateForm::updateBasketTotal()
{
    // BasketRows feeds BasketTotal, the same row source the post uses, so the label and the post
    // agree on the rows.
    const double total = BasketTotal(BasketRows());
    // PickLangText chooses one side of the bar-separated pair, and FloatToStr appends the number.
    LblTotal->SetText(PickLangText(QStringLiteral("Total : |Toplam : ")) + rtl::FloatToStr(total));
    // The label is set visible on every update, so it shows from the first recomputed total
    // onwards.
    LblTotal->SetVisible(true);
}

void T_FrmBaseTemplateForm::BtnPostClick(QObject *)
{
    // A project hook script, when one exists, runs before the post. It can cancel the post by
    // clearing fResumeLocalEvent.
    if (const QString script = hookText(QStringLiteral(".SCRIPT.BtnPost"), QStringLiteral("OnBeforeClick"));
        !script.isEmpty() && app()) {
        // The flag is set before the script runs, so only a script that clears it stops the post.
        // Without a global scripter the flag stays true and the post goes on.
        app()->fResumeLocalEvent = true;
        if (KSTScripter *global = host::GlobalScripter()) {
            // Prepared for this form now: the last form it was prepared for
            // may be gone.
            app()->PrepareScripter(*global, this, templateFormName());
            global->CurrentScript->SetSourceText(script);
            // The hook text is compiled into the scripter's current script before Execute runs it.
            global->CurrentScript->Compile();
            global->Execute();
        }
        if (!app()->fResumeLocalEvent)
            return;
    }
    // The save query is created on the first post and reused by later posts. If it cannot be
    // created, the post stops with an error message.
    if (!saveFormDataQry_)
        saveFormDataQry_ = services::ListOfFirmProjectThreads(services::kNoRecordFilter, QString());
    if (!saveFormDataQry_) {
        services::BtMes(PickLangText(QStringLiteral("Error|Hata")));
        return;
    }
    // The thread name is built from the form's GUID. The location is empty when there is no app,
    // and the time is taken at the moment of the post.
    const TBasketPostContext context{QStringLiteral("Thread_") + names_.GUID, services::SelectedInfo,
                                     app() ? app()->fLocationValue : QString(), rtl::Now()};
    // FillBasketThreads fills the save query from every basket row, drawing on the form's current
    // thread data, which may be null. The JSON of the query it returns is what is sent.
    services::TMvJSONQuery &sent = FillBasketThreads(formThreadDataQry_.get(), *saveFormDataQry_, BasketRows(), context);
    // If sending fails, an error message shows and no success frame appears.
    if (!services::InsertUpdatePThread(sent.GetJSONString())) {
        services::BtMes(PickLangText(QStringLiteral("Error|Hata")));
        return;
    }
    host::ShowSuccessfulFrame(this, TemplateSuccessScreen, PickLangText(QStringLiteral("Successfuly|Başarılı")));
    // Basket forms reload their thread data with the back form's filter, so the next post works
    // from the threads as they now stand. A blank filter keeps the old data.
    if (CallDisplayType == host::fdtBasket || CallDisplayType == host::fdtBasketPopup) {
        if (!BackFormSelectedFilter.trimmed().isEmpty())
            formThreadDataQry_ = services::ListOfFirmProjectThreads(QString(), BackFormSelectedFilter);
    }
}

// ===================================================================== CSV

void T_FrmBaseTemplateForm::ListViewToExcel()
{
    // Builds one CSV line per row of whichever list is visible. The list view is taken first, and
    // when neither list is visible no lines are built.
    QStringList lines;
    if (FormListView->Visible()) {
        for (int i = 0; i < FormListView->Items()->Count(); ++i) {
            toolkit::TListViewItem *item = FormListView->Items()->Item(i);
            QStringList fields;
            for (const char *name : kRowTexts)
                fields.append(item->Data(QLatin1String(name)).toString());
            const QString detail = item->Detail();
            // The detail text splits at its first semicolon: "a;b;c" gives the fields "a" and
            // "b;c". Without a semicolon, the whole detail fills the first field and the second
            // stays empty.
            const qsizetype split = detail.indexOf(u';');
            fields.append(split < 0 ? detail : detail.left(split));
            fields.append(split < 0 ? QString() : detail.mid(split + 1));
            lines.append(CsvLine(fields));
        }
    } else if (FormListBasket->Visible()) {
        for (int i = 0; i < FormListBasket->Count(); ++i) {
            toolkit::TListBoxItem *item = FormListBasket->ListItems(i);
            QStringList fields;
            // Basket rows read the same named texts from their child controls, then the amount
            // edit's text, so their first columns line up with those of list view rows.
            for (const char *name : kRowTexts)
                fields.append(childText(item, name));
            fields.append(editText(item, "EdtAmount"));
            lines.append(CsvLine(fields));
        }
    }
    const QString folder = app() ? app()->fAppFilesPath : QString();
    const QString path = CsvFilePath(folder, LblBrowse->Text(), names_.DisplayName);
    // With no rows, or only blank lines, the export ends silently: nothing is written and nothing
    // is opened.
    if (lines.join(QString()).trimmed().isEmpty())
        return;
    if (!WriteCsvFile(path, lines)) {
        services::BtMes(QStringLiteral("Cannot create file \"%1\"").arg(path));
        return;
    }
    // The written file is handed to the platform's opener as a local file URL.
    toolkit::UrlOpener()(QUrl::fromLocalFile(path));
}

} // namespace shell::templates
