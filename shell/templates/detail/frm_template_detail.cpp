/*
 * Implements the template detail form, a single form whose tab pages are built at construction
 * from the pages table; only the caller's kind is shown. ShowTemplateDetail replaces any earlier
 * instance, copies the caller's settings, and reads the kind's parameters: combo items, options,
 * scripts, input lists, captions and defaults. It then clears the form, loads the record, and
 * remembers the entries so that unsaved changes can be detected. A post can upload the picture
 * first, then builds one dataset row from the controls and runs an OnBeforeClick script. It sends
 * the row on a background task, whose results return to the main thread through a guarded pointer.
 */
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/picture_list.h"
#include "host/forms/screen_form_text.h"
#include "shell/templates/detail/entry_form_classes.h"
#include "shell/cloud_posts.h"
#include "shell/tab_chain.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/binding/form_binding.h"
#include "host/binding/input_controls_state.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/export/media_upload.h"
#include "host/forms/named_part.h"
#include "host/overlays/image_chooser.h"
#include "host/overlays/overlay_frames.h"
#include "languages/app_scripter.h"
#include "engine/compiler/script.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/tasks.h"
#include "rtl/exception.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/exception_report.h"
#include "services/cloud/project_params.h"
#include "services/json_query.h"
#include "services/lang_texts.h"
#include "services/template_kinds.h"
#include "shell/templates/detail/combo_items.h"
#include "shell/templates/detail/record_json.h"
#include "shell/templates/detail/selected_record.h"
#include "shell/window_placement.h"
#include "services/session_globals.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/tab_control.h"
#include "toolkit/data/strings.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/streaming/form_parts.h"

namespace shell::templates::detail {

namespace {

using host::NamedPart;
using host::controls::TMvButton;
using host::controls::TMvImage;
using host::controls::TMvLabel;
using host::controls::TMvOrButton;
using host::controls::TMvSkinFMXEdit;
using toolkit::TAlignLayout;

// This is the one live detail form. QPointer turns null once the form is destroyed, so
// ShowTemplateDetail only removes a form that still exists.
QPointer<T_FrmBaseTemplateXDetail> currentDetail;

// The profile's input fields, used instead of the INPUTFIELDS parameter when the caller is the
// profile entry.
const QString kProfileFields = QStringLiteral("PMember_GUID,PMember_Name,PMember_EMail,PMember_Phone");
// The pause between showing the success frame and refreshing the caller and going back; sendRecord
// sleeps it on the background task.
constexpr int kPostPauseMs = 1500;

services::TParamValue param(const QString &module, const QString &name)
{
    return services::GetProjectParam(module, name);
}

// A column the row lacks reads as empty text, so a missing field behaves like a blank one.
QString fieldText(services::TMvJSONQuery &row, const QString &name)
{
    platform::Field *field = row.findField(name);
    return field ? field->asString() : QString();
}

// Writes only when the column exists; a column the kind lacks is skipped without error.
void setFieldText(services::TMvJSONQuery &row, const QString &name, const QString &value)
{
    if (platform::Field *field = row.findField(name))
        field->setValue(value);
}

// A one-row dataset of the JSON object's inside, as the captions and
// defaults parameters hold it.
std::unique_ptr<services::TMvJSONQuery> objectRow(const QString &inside)
{
    auto row = std::make_unique<services::TMvJSONQuery>();
    // The parameter holds members without braces, such as "Page_Title":"Items". Wrapping them as
    // [{...}] gives a one-object array, and first() positions on that row.
    row->LoadFromJSONText(QStringLiteral("[{") + inside + QStringLiteral("}]"));
    row->first();
    return row;
}

// Only TEdit controls yield text here; other controls or null give empty, which the delete and
// thread-detail checks treat as no record.
QString controlText(toolkit::TControl *control)
{
    if (auto *edit = qobject_cast<toolkit::TEdit *>(control))
        return edit->Text();
    return {};
}

} // namespace

T_FrmBaseTemplateXDetail *CurrentTemplateDetail() { return currentDetail.data(); }

T_FrmBaseTemplateXDetail::T_FrmBaseTemplateXDetail(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    // The form text must be read before findParts looks up the controls it created, and buildPage
    // needs PageControl from findParts.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/templates/detail/frm_template_detail.form"), EntryFormClasses());
    findParts();
    for (const TDetailPage &page : DetailPages())
        buildPage(page);
    // The widest field row (a caption, the input, its guide and scan
    // buttons); the top bar, the page tabs, two field rows and the picture.
    KeepMinimumClientSize(*this, kDetailFormMinimum);
    // The default guide opener asks the application to open the guided kind's form, and does
    // nothing when there is no application.
    OpenGuide = [](int kind) {
        if (host::TMrvApp *app = host::MrvApp())
            app->OpenForm(kind, /*fdtGuide*/ 3, /*froReadOnly*/ 0, /*ffoNoFilter*/ 0);
    };
}

T_FrmBaseTemplateXDetail::~T_FrmBaseTemplateXDetail() = default;

void T_FrmBaseTemplateXDetail::findParts()
{
    using toolkit::FormPart;
    // Later code uses these pointers without null checks, so each name must be present in the form
    // text.
    LytTopBar = FormPart<toolkit::TLayout>(this, QStringLiteral("LytTopBar"));
    BtnGoBack = FormPart<TMvButton>(this, QStringLiteral("BtnGoBack"));
    BtnPostDetail = FormPart<TMvButton>(this, QStringLiteral("BtnPostDetail"));
    BtnAddNewRecord = FormPart<TMvButton>(this, QStringLiteral("BtnAddNewRecord"));
    BtnDelete = FormPart<TMvButton>(this, QStringLiteral("BtnDelete"));
    PnlImageUpload = FormPart<toolkit::TPanel>(this, QStringLiteral("PnlImageUpload"));
    Record_Image = FormPart<TMvImage>(this, QStringLiteral("Record_Image"));
    DefaultImage = FormPart<TMvImage>(this, QStringLiteral("DefaultImage"));
    PnlBack = FormPart<toolkit::TPanel>(this, QStringLiteral("PnlBack"));
    PageControl = FormPart<toolkit::TTabControl>(this, QStringLiteral("PageControl"));
}

void T_FrmBaseTemplateXDetail::FormKeyDown(QObject *, quint16 &Key, QChar &, toolkit::TShiftState)
{
    // Only Escape (27) on a visible form is handled. An open dialog gets the key first; otherwise
    // the key acts like the back button. Key is zeroed either way so it goes no further.
    if (Key != 27 || !Visible())
        return;
    if (!OfferDialogKey(Key))
        BtnGoBackClick();
    Key = 0;
}

// Closing is refused when unsaved entries exist and the user declines to discard them.
void T_FrmBaseTemplateXDetail::FormCloseQuery(QObject *, bool &CanClose) { CanClose = mayLeaveEntries(); }

void T_FrmBaseTemplateXDetail::RememberEntries()
{
    // The snapshot of the inputs and picture that HoldsTypedEntries compares against.
    entries_.Remember(*this);
    rememberedPicture_ = Record_Image->Bitmap()->image();
}

bool T_FrmBaseTemplateXDetail::HoldsTypedEntries() const
{
    // Comparing the images catches a newly chosen picture even when no text was typed.
    return Record_Image->Bitmap()->image() != rememberedPicture_ || entries_.Changed(*this);
}

bool T_FrmBaseTemplateXDetail::mayLeaveEntries()
{
    if (!HoldsTypedEntries())
        return true;
    if (!MayDiscardTypedEntries())
        return false;
    // Remembering after a discard means a second attempt to leave does not ask again.
    RememberEntries();
    return true;
}

// ---- pages and fields: one page per kind, made from the pages table ----------------------

void T_FrmBaseTemplateXDetail::buildPage(const TDetailPage &page)
{
    auto *tab = NamedPart<toolkit::TTabItem>(this, PageControl, page.tabName);
    // Every tab name starts with "Tab", so mid(3) gives a default title such as "Item".
    tab->SetText(QLatin1String(page.tabName).mid(3));
    // The kind-to-tab map that Page and PageControlShowPage use to show one page at a time.
    pages_[page.kind] = tab;
    // Rows are stacked by absolute Y: a memo takes 84 (its 80-high row plus a gap) and other rows
    // take 40 (36 plus a gap). For example, Customer_Address follows six plain rows and starts at
    // 8 + 6 * 40 = 248.
    float top = 8;
    for (const TDetailField &field : page.fields) {
        const bool tall = field.kind == TDetailFieldKind::Memo;
        buildField(page, field, tab, top);
        top += tall ? 84 : 40;
    }
    // Only the thread-detail page gets the grid of existing details, placed below its last row.
    if (page.kind != services::ftThreadDetails)
        return;
    StringGridDetail = NamedPart<toolkit::TStringGrid>(this, tab, "StringGridDetail");
    StringGridDetail->Position()->SetY(top);
    StringGridDetail->SetHeight(160);
    StringGridDetail->SetAlign(TAlignLayout::Horizontal);
    // The cast picks the (column, row) overload of the two StringGridDetailCellClick methods.
    StringGridDetail->OnCellClick = toolkit::MethodHandler<toolkit::TCellClick>(
        this, static_cast<void (T_FrmBaseTemplateXDetail::*)(toolkit::TColumn *, int)>(
                  &T_FrmBaseTemplateXDetail::StringGridDetailCellClick),
        QStringLiteral("StringGridDetailCellClick"));
}

void T_FrmBaseTemplateXDetail::buildField(const TDetailPage &page, const TDetailField &field,
                                          toolkit::TControl *parent, float top)
{
    // The input takes the field's exact name, such as "Item_Name", and FindComponent lookups in
    // this file depend on that. The row and label use Lyt_ and Lbl_ prefixes so their names stay
    // unique.
    const QString name = QLatin1String(field.name);
    auto *row = NamedPart<toolkit::TLayout>(this, parent, QStringLiteral("Lyt_") + name);
    row->Position()->SetY(top);
    row->SetHeight(field.kind == TDetailFieldKind::Memo ? 80 : 36);
    row->SetAlign(TAlignLayout::Horizontal);
    row->Padding()->SetRect({8, 2, 8, 2});

    auto *label = NamedPart<TMvLabel>(this, row, QStringLiteral("Lbl_") + name);
    label->SetAlign(TAlignLayout::Left);
    label->SetWidth(150);
    // The default caption only replaces underscores, so Task_DateDue shows "Task DateDue";
    // ShowTemplateDetail may replace it from FIELDCAPTIONS.
    label->SetCaption(QString(name).replace(u'_', u' '));

    toolkit::TControl *input = makeInput(page, field, row);
    input->SetName(name);
    input->SetParent(row);
    // makeEdit has already added any right-aligned guide and scan buttons to the row, so the
    // client-aligned input fills the space between them and the label.
    input->SetAlign(TAlignLayout::Client);
    label->SetBtFocusControl(input);
}

toolkit::TControl *T_FrmBaseTemplateXDetail::makeInput(const TDetailPage &page, const TDetailField &field,
                                                       toolkit::TLayout *row)
{
    // All GUID-like fields are edits. DateTime leaves the switch and becomes the date edit below.
    switch (field.kind) {
    case TDetailFieldKind::Edit:
    case TDetailFieldKind::Guid:
    case TDetailFieldKind::GroupGuide:
    case TDetailFieldKind::EmployeeGuide:
        return makeEdit(page, field, row);
    case TDetailFieldKind::Memo:
        return new toolkit::TMemo(this);
    case TDetailFieldKind::PlainCombo:
    case TDetailFieldKind::StyledCombo:
        return makeCombo(field);
    case TDetailFieldKind::DateTime:
        break;
    }
    return new toolkit::TDateEdit(this);
}

TMvSkinFMXEdit *T_FrmBaseTemplateXDetail::makeEdit(const TDetailPage &page, const TDetailField &field,
                                                   toolkit::TLayout *row)
{
    auto *edit = new TMvSkinFMXEdit(this);
    // Only plain Edit fields accept typing; GUID and guide fields are filled by the record load or
    // by a guide pick.
    edit->SetReadOnly(field.kind != TDetailFieldKind::Edit);
    if (field.kind == TDetailFieldKind::GroupGuide || field.kind == TDetailFieldKind::EmployeeGuide)
        addGuideButton(page, field.kind == TDetailFieldKind::GroupGuide, edit, row);
    // The code column gets the scan button, hidden at first; SetBarcodeButton decides later
    // whether to show it.
    if (QLatin1String(field.name) == page.codeColumn())
        addScanButton(page, row);
    return edit;
}

void T_FrmBaseTemplateXDetail::addGuideButton(const TDetailPage &page, bool group, TMvSkinFMXEdit *field,
                                              toolkit::TLayout *row)
{
    // The name comes from the prefix, such as BtnTaskGroup or BtnTaskEmployee. Each page has at
    // most one group field and one employee field, so the names stay unique.
    auto *guide = NamedPart<TMvOrButton>(this, row,
                                         QStringLiteral("Btn") + QLatin1String(page.prefix) +
                                             (group ? QStringLiteral("Group") : QStringLiteral("Employee")));
    guide->SetAlign(TAlignLayout::Right);
    guide->SetWidth(36);
    guide->SetCaption(QStringLiteral("..."));
    // The edit keeps its guide button so that guidedField can map a click back to the edit.
    field->SetBtGuideButton(guide);
    // All group guides share one handler and all employee guides share another; the sender tells
    // which edit is meant.
    guide->OnClick = group ? toolkit::MethodHandler<toolkit::TNotifyEvent>(
                                 this, &T_FrmBaseTemplateXDetail::BtnActivityGroupClick,
                                 QStringLiteral("BtnActivityGroupClick"))
                           : toolkit::MethodHandler<toolkit::TNotifyEvent>(
                                 this, &T_FrmBaseTemplateXDetail::BtnTaskEmployeeClick,
                                 QStringLiteral("BtnTaskEmployeeClick"));
}

void T_FrmBaseTemplateXDetail::addScanButton(const TDetailPage &page, toolkit::TLayout *row)
{
    auto *scan = NamedPart<TMvOrButton>(this, row, QLatin1String(page.scanButton));
    scan->SetAlign(TAlignLayout::Right);
    scan->SetWidth(36);
    scan->SetCaption(QStringLiteral("|||"));
    scan->SetVisible(false);
}

toolkit::TControl *T_FrmBaseTemplateXDetail::makeCombo(const TDetailField &field)
{
    // Styled combos get the pro combo type, which SetComboxItems refills from the parameters;
    // plain combos keep their fixed items.
    toolkit::TComboBox *combo = field.kind == TDetailFieldKind::StyledCombo
                                    ? new host::controls::TMvProComboBox(this)
                                    : new toolkit::TComboBox(this);
    for (const QString &item : field.items)
        combo->Items()->Add(item);
    // With no preset, or a preset missing from the items, the index is -1 and nothing is selected.
    combo->SetItemIndex(field.preset.isEmpty() ? -1 : int(field.items.indexOf(field.preset)));
    combo->SetTagString(field.preset);
    return combo;
}

// The kind's table name is the prefix of every parameter module this form reads, such as word +
// ".DetailAddImage".
QString T_FrmBaseTemplateXDetail::TemplateWord() const { return services::FormTypeTableName(CallTemplateDetail); }

toolkit::TControl *T_FrmBaseTemplateXDetail::Input(const QString &name) const
{
    return qobject_cast<toolkit::TControl *>(FindComponent(name));
}

toolkit::TTabItem *T_FrmBaseTemplateXDetail::Page(int kind) const
{
    const auto found = pages_.find(kind);
    return found == pages_.end() ? nullptr : found->second;
}

// ---- set-up ---------------------------------------------------------------------------------

void T_FrmBaseTemplateXDetail::SetFormOptions()
{
    const QString word = TemplateWord();
    // The picture controls show only when the kind's DetailAddImage Active parameter is 1.
    ParamAddNewImageIsActive = param(word + QStringLiteral(".DetailAddImage"), QStringLiteral("Active")).Value_Integer == 1;
    Record_Image->SetVisible(ParamAddNewImageIsActive);
    PnlImageUpload->SetVisible(ParamAddNewImageIsActive);
    ParamRESTRICT_RECORDS = param(word, QStringLiteral("RESTRICT_RECORDS")).Value_Integer;
    // The top-user field list is read only when RESTRICT_RECORDS is 2 or 3. Otherwise it stays
    // empty, and PageControlShowPage then enables nothing.
    ParamEnableFieldsForTopUserOnEdit =
        ParamRESTRICT_RECORDS == 2 || ParamRESTRICT_RECORDS == 3
            ? param(word, QStringLiteral("EnableFieldsForTopUserOnEdit")).Value_Text
            : QString();
}

void T_FrmBaseTemplateXDetail::SetComboxItems()
{
    const QString word = TemplateWord();
    const toolkit::TTabItem *page = Page(CallTemplateDetail);
    for (int index = 0; index < ComponentCount(); ++index) {
        auto *combo = qobject_cast<host::controls::TMvProComboBox *>(Components(index));
        // Only the combos of the shown page count as visible.
        if (!combo || !combo->Visible() || !page || !combo->ParentControl() ||
            combo->ParentControl()->ParentControl() != page)
            continue;
        combo->Items()->Clear();
        // The parameter module is the word plus "." plus the combo's name. A JSON item parameter
        // that fails to parse throws out of this loop, so the combos already refilled keep their
        // new items and the later ones stay untouched.
        for (const QString &item :
             ComboItemsFromParam(param(word + u'.' + combo->Name(), QStringLiteral("Items")), combo->Name()))
            combo->Items()->Add(item);
        // The preset is reselected by its text; if the new items lack it, the index is -1.
        combo->SetItemIndex(int(combo->Items()->IndexOf(combo->TagString())));
    }
}

void T_FrmBaseTemplateXDetail::ClearForm()
{
    // The inputs are cleared first, then the FIELDDEFAULTS values are applied when
    // ShowTemplateDetail has loaded them.
    host::ClearInputControls(*this);
    if (ParamFieldDefaultsMemTable && ParamFieldDefaultsMemTable->active())
        host::DataSetToFormControls(*this, *ParamFieldDefaultsMemTable);
    // The picture returns to the default image, and Tag 0 marks that there is no new picture to
    // upload.
    Record_Image->Bitmap()->Assign(DefaultImage->Bitmap());
    Record_Image->SetTag(0);
    chooserOpened_ = false;
    // A cleared form begins a new entry.
    entryKey_ = NewEntryKey();
}

void T_FrmBaseTemplateXDetail::PageControlShowPage()
{
    // Every tab is hidden except the one for the caller's kind, and that tab takes PageTitle as
    // its text.
    for (const auto &[kind, tab] : pages_)
        tab->SetVisible(kind == CallTemplateDetail);
    toolkit::TTabItem *page = Page(CallTemplateDetail);
    if (page)
        page->SetText(PageTitle);
    // The thread-detail grid loads before the record query, from the thread's GUID in
    // BackFormGUIDFiledValue.
    if (CallTemplateDetail == services::ftThreadDetails)
        loadThreadDetails();

    TemplateDataQry = services::CloudListOfRecords(CallTemplateDetail, CommonGUIDFieldValue, QString());
    // The form is filled only when the record is found and the GUID is non-empty, so a new entry
    // keeps the cleared defaults.
    if (TemplateDataQry && TemplateDataQry->GetFound() && !CommonGUIDFieldValue.isEmpty()) {
        host::DataSetToFormControls(*this, *TemplateDataQry);
        // When RESTRICT_RECORDS is 2 or 3, a record marked as top-user modified locks the page for
        // a user whose Rec_IsRecordModifier is "0", hiding add and post. A non-owner gets the
        // EnableFieldsForTopUserOnEdit fields enabled.
        if (ParamRESTRICT_RECORDS == 2 || ParamRESTRICT_RECORDS == 3) {
            services::TMvJSONQuery &row = *TemplateDataQry;
            const bool byTopUser = fieldText(row, QStringLiteral("Rec_IsTopUserModified")) == QLatin1String("1");
            if (byTopUser && row.IfFieldExists(QStringLiteral("Rec_IsRecordModifier")) &&
                fieldText(row, QStringLiteral("Rec_IsRecordModifier")) == QLatin1String("0")) {
                BtnAddNewRecord->SetVisible(false);
                BtnPostDetail->SetVisible(false);
                if (page)
                    page->SetEnabled(false);
            }
            if (row.IfFieldExists(QStringLiteral("Rec_IsRecordOwner")) &&
                fieldText(row, QStringLiteral("Rec_IsRecordOwner")) == QLatin1String("0") &&
                !ParamEnableFieldsForTopUserOnEdit.isEmpty())
                host::EnableInputControls(*this, ParamEnableFieldsForTopUserOnEdit);
        }
        const QString link = fieldText(*TemplateDataQry, QStringLiteral("MetaFile_LINK"));
        // The stored picture loads only when the picture is shown, the record names one, and an
        // application exists for its files path.
        if (Record_Image->Visible() && !link.isEmpty() && host::MrvApp())
            host::controls::LoadLibraryPicture(host::MrvApp()->fAppFilesPath, link, *Record_Image->Bitmap());
    }
    if (const TDetailPage *shown = DetailPageOf(CallTemplateDetail)) {
        // The page's GUID edit gets the caller's value even when nothing loaded; preparePostedRow
        // reads CommonGUID to tell a new record from an edited one.
        CommonGUID = qobject_cast<TMvSkinFMXEdit *>(FindComponent(shown->guidColumn()));
        if (CommonGUID)
            CommonGUID->SetText(CommonGUIDFieldValue);
        PageControl->SetActiveTab(page);
    }
}

void T_FrmBaseTemplateXDetail::loadThreadDetails()
{
    // The thread's details are those whose Rec_Reference_GUID equals the thread GUID, with the
    // value quoted by WideQuotedStr.
    GridDataQry = services::CloudListOfRecords(services::ftThreadDetails, QString(),
                                               QStringLiteral("ThreadDetails.Rec_Reference_GUID=") +
                                                   services::WideQuotedStr(BackFormGUIDFiledValue));
    // Columns are rebuilt on every load, and with no active result the grid stays empty.
    StringGridDetail->ClearColumns();
    if (!GridDataQry || !GridDataQry->active())
        return;
    services::TMvJSONQuery &rows = *GridDataQry;
    // Cells are gathered column by column: one vector per field, with recordCount entries in each.
    std::vector<std::vector<QString>> cells(std::size_t(rows.fieldCount()));
    for (int col = 0; col < rows.fieldCount(); ++col) {
        auto *column = new toolkit::TStringColumn(this);
        column->SetHeader(rows.field(col).name());
        column->SetParent(StringGridDetail);
        column->SetWidth(100);
        // Only the first field's column is visible, and StringGridDetailCellClick reads that same
        // column as the Detail_GUID.
        column->SetVisible(col == 0);
        for (int row = 0; row < rows.recordCount(); ++row)
            cells[std::size_t(col)].push_back(rows.textAt(row, col));
    }
    StringGridDetail->SetRowCount(rows.recordCount());
    StringGridDetail->assignCells(std::move(cells));
}

void T_FrmBaseTemplateXDetail::SetBarcodeButton()
{
    // Every scan button is hidden and the target is cleared first, so a kind without a page leaves
    // no button showing.
    for (const TDetailPage &page : DetailPages())
        if (auto *scan = qobject_cast<toolkit::TControl *>(FindComponent(QLatin1String(page.scanButton))))
            scan->SetVisible(false);
    BarcodeTargetEdit = nullptr;
    // Kind ftThreads uses the thread-detail page's button and Detail_Code, while ftThreadDetails
    // itself returns with no button.
    const TDetailPage *page = DetailPageOf(CallTemplateDetail == services::ftThreads ? services::ftThreadDetails
                                                                                       : CallTemplateDetail);
    if (!page || CallTemplateDetail == services::ftThreadDetails)
        return;
    if (auto *scan = qobject_cast<toolkit::TControl *>(FindComponent(QLatin1String(page->scanButton))))
        scan->SetVisible(param(QStringLiteral("USERDEFINEDPARAMS"), QStringLiteral("AddCodeByBarcode")).Value_Integer == 1);
    BarcodeTargetEdit = qobject_cast<TMvSkinFMXEdit *>(FindComponent(page->codeColumn()));
}

// ---- guides, grid, picture ---------------------------------------------------------------

void T_FrmBaseTemplateXDetail::BtnActivityGroupClick(QObject *Sender)
{
    if (TMvSkinFMXEdit *field = guidedField(Sender))
        GuideButtonClick(field, services::ftGroups);
}

void T_FrmBaseTemplateXDetail::BtnTaskEmployeeClick(QObject *Sender)
{
    if (TMvSkinFMXEdit *field = guidedField(Sender))
        GuideButtonClick(field, services::ftEmployees);
}

TMvSkinFMXEdit *T_FrmBaseTemplateXDetail::guidedField(const QObject *guideButton) const
{
    // The form's components are scanned for the edit whose guide button is the sender; a null
    // sender or no match gives null, and the click is ignored.
    for (int index = 0; index < ComponentCount(); ++index) {
        auto *field = qobject_cast<TMvSkinFMXEdit *>(Components(index));
        if (field && guideButton && static_cast<const QObject *>(field->BtGuideButton()) == guideButton)
            return field;
    }
    return nullptr;
}

void T_FrmBaseTemplateXDetail::GuideButtonClick(TMvSkinFMXEdit *guideField, int guidedKind)
{
    // Stores which edit to fill and which kind's selection to read for GuideCallAfterDo.
    GuideCallerEdit = guideField;
    GuideCalledTemplate = guidedKind;
    if (OpenGuide)
        OpenGuide(guidedKind);
}

void T_FrmBaseTemplateXDetail::GuideCallAfterDo()
{
    const int kind = GuideCalledTemplate;
    // Only kinds within the ftItems to ftEmployees and ftTypes to ftActivities ranges take a
    // guided pick; any other kind leaves the edit unchanged.
    const bool guided = (kind >= services::ftItems && kind <= services::ftEmployees) ||
                        (kind >= services::ftTypes && kind <= services::ftActivities);
    if (!guided || !GuideCallerEdit || !host::MrvApp())
        return;
    if (!services::SelectedInfo)
        return;
    const TSelectedRecord record = SelectedRecordOf(*services::SelectedInfo, kind);
    // The edit shows the picked name and keeps the picked GUID in its TagString.
    GuideCallerEdit->SetText(record.Name);
    GuideCallerEdit->SetTagString(record.GUID);
}

void T_FrmBaseTemplateXDetail::StringGridDetailCellClick(toolkit::TColumn *, int Row)
{
    StringGridDetailCellClick(Row);
}

void T_FrmBaseTemplateXDetail::StringGridDetailCellClick(int row)
{
    if (!GridDataQry || row < 0 || row >= GridDataQry->recordCount())
        return;
    // RecNo counts from 1, so grid row 0 is record 1.
    GridDataQry->setRecNo(row + 1);
    // Detail_GUID comes from column 0 of the clicked row, and then the whole row fills the inputs.
    // Remembering afterwards means a picked detail does not count as typed changes.
    if (auto *guid = qobject_cast<toolkit::TEdit *>(FindComponent(QStringLiteral("Detail_GUID"))))
        guid->SetText(GridDataQry->textAt(row, 0));
    host::DataSetToFormControls(*this, *GridDataQry);
    RememberEntries();
}

void T_FrmBaseTemplateXDetail::BtnAddNewRecordClick(QObject *)
{
    // Starts a blank entry under a new entry key; unlike ClearForm, this does not apply
    // FIELDDEFAULTS.
    host::ClearInputControls(*this);
    entryKey_ = NewEntryKey();
    RememberEntries();
}

void T_FrmBaseTemplateXDetail::Record_ImageClick(QObject *)
{
    // The picture is saved before the chooser opens so that the post can tell whether the chooser
    // really changed it.
    pictureBeforeChooser_ = Record_Image->Bitmap()->image();
    chooserOpened_ = true;
    host::ShowImageChooser(this, Record_Image);
}

void T_FrmBaseTemplateXDetail::BtnGoBackClick(QObject *)
{
    // Unsaved entries need the user's consent before the form hides.
    if (mayLeaveEntries())
        Hide();
}

void T_FrmBaseTemplateXDetail::goBack()
{
    // Hides without the unsaved-entries check, since after a post or delete the entries are
    // settled.
    Hide();
}

// ---- posting -----------------------------------------------------------------------------

void T_FrmBaseTemplateXDetail::BtnPostDetailClick(QObject *)
{
    // A disabled button means a send is already running, so repeated presses are ignored.
    if (!BtnPostDetail->Enabled())
        return;
    QString storedPath;
    toolkit::TBitmap *picture = Record_Image->Bitmap();
    // A chooser that changed the picture marks it with Tag 1 for upload.
    if (chooserOpened_ && picture && picture->image() != pictureBeforeChooser_)
        Record_Image->SetTag(1);
    bool pictureLost = false;
    // The upload happens before the row is built so that the row can carry the stored path. An
    // empty path means the server kept nothing, and the record goes out without it, flagged as
    // pictureLost.
    if (Record_Image->Visible() && picture && !picture->IsEmpty() && Record_Image->Tag() == 1) {
        try {
            storedPath = host::UploadBitmapToMediaServer(picture);
            pictureLost = storedPath.isEmpty();
        } catch (const rtl::Exception &) {
            // The media server is out of reach: nothing is sent, the input stays.
            postFailed(QStringLiteral("Error while posting the Template Record|Kayıt Yapılırken Hata Oluştu"));
            return;
        }
    }
    // Stays disabled while the row is prepared and sent; the failure paths below re-enable it.
    BtnPostDetail->SetEnabled(false);
    bool send = false;
    try {
        // A row that cannot be prepared, or a script that clears fResumeLocalEvent, stops the
        // send. An exception cancels a half-edited row and shows its message.
        send = preparePostedRow(storedPath) && runPostHook();
    } catch (const rtl::Exception &error) {
        if (TemplateDataQry && TemplateDataQry->active() && TemplateDataQry->state() != platform::DataSet::State::Browse)
            TemplateDataQry->cancel();
        services::BtMes(services::PickLangText(error.message()));
    }
    if (!send) {
        BtnPostDetail->SetEnabled(true);
        return;
    }
    sendRecord(TemplateDataQry->GetJSONString(), pictureLost);
}

bool T_FrmBaseTemplateXDetail::prepareNewRow()
{
    // The query is fetched only for its columns; emptying it and appending leaves one new row to
    // fill.
    TemplateDataQry = services::CloudListOfRecords(CallTemplateDetail, services::kNoRecordFilter, QString());
    if (!TemplateDataQry || !TemplateDataQry->active())
        return false;
    TemplateDataQry->emptyDataSet();
    TemplateDataQry->append();
    return true;
}

bool T_FrmBaseTemplateXDetail::prepareRowToEdit()
{
    // The caller has already checked that the record was found.
    TemplateDataQry->first();
    TemplateDataQry->edit();
    return true;
}

bool T_FrmBaseTemplateXDetail::preparePostedRow(const QString &storedPicturePath)
{
    bool isNew = false;
    if (CallTemplateDetail == services::ftThreadDetails) {
        // For thread details, an empty Detail_GUID input means a new detail, linked to the thread
        // through Detail_Thread_GUID.
        const QString detailGUID = controlText(Input(QStringLiteral("Detail_GUID")));
        isNew = detailGUID.isEmpty();
        if (isNew) {
            if (!prepareNewRow())
                return false;
            setFieldText(*TemplateDataQry, QStringLiteral("Detail_Thread_GUID"), BackFormGUIDFiledValue);
        } else {
            TemplateDataQry = services::CloudListOfRecords(services::ftThreadDetails, detailGUID, QString());
            // A detail that is no longer found stops the post quietly, while other kinds throw
            // below.
            if (!TemplateDataQry || !TemplateDataQry->GetFound())
                return false;
            prepareRowToEdit();
        }
    } else {
        // For other kinds, the page's GUID edit decides: an empty one means a new record.
        const QString shownGUID = CommonGUID ? CommonGUID->Text() : QString();
        if (shownGUID.isEmpty()) {
            isNew = true;
            if (!prepareNewRow())
                return false;
        } else {
            const QString column = CommonGUID->Name();
            // The page may show another record than the one loaded (a
            // record picked in the grid or set by a script): load that one.
            if (!TemplateDataQry || !TemplateDataQry->GetFound() ||
                fieldText(*TemplateDataQry, column) != shownGUID)
                TemplateDataQry = services::CloudListOfRecords(CallTemplateDetail, shownGUID, QString());
            if (!TemplateDataQry || !TemplateDataQry->GetFound())
                throw rtl::Exception(QStringLiteral("The record to change was not found|Değiştirilecek kayıt bulunamadı"));
            prepareRowToEdit();
        }
    }
    services::TMvJSONQuery &row = *TemplateDataQry;
    // Paths of two characters or fewer are not written, so without an upload the images column
    // keeps its value.
    if (storedPicturePath.size() > 2)
        setFieldText(row, FieldNamePrefixStr + QStringLiteral("_Images_List"), storedPicturePath);
    setFieldText(row, QStringLiteral("Rec_Reference_GUID"), BackFormGUIDFiledValue);
    setFieldText(row, QStringLiteral("Rec_Date"), QString());
    setFieldText(row, QStringLiteral("Rec_UpDate"), QString());
    const QString location = host::MrvApp() ? host::MrvApp()->fLocationValue : QString();
    // The creation location is written only for new rows, and the update location on every post.
    if (isNew)
        setFieldText(row, QStringLiteral("Rec_Location"), location);
    setFieldText(row, QStringLiteral("Rec_UpLocation"), location);
    // Inputs are copied after the Rec_ fields, so an input named like one of those columns
    // overrides it.
    host::FormControlsToDataSet(*this, row);
    // A new record goes out under its entry's key: should the cloud store it
    // and its answer be lost, the next press changes that record.
    if (const TDetailPage *page = DetailPageOf(CallTemplateDetail); isNew && page &&
                                                                      fieldText(row, page->guidColumn()).isEmpty())
        setFieldText(row, page->guidColumn(), entryKey_);
    // Commits the row whose JSON sendRecord then sends.
    row.Post(true);
    return true;
}

bool T_FrmBaseTemplateXDetail::runPostHook()
{
    const QString text =
        param(TemplateWord() + QStringLiteral(".SCRIPT.BtnPostDetail"), QStringLiteral("OnBeforeClick")).Value_Text;
    host::TMrvApp *app = host::MrvApp();
    KSTScripter *global = host::GlobalScripter();
    // With no script text, no application, or no global scripter, the post goes ahead.
    if (text.trimmed().isEmpty() || !app || !global)
        return true;
    // The script can veto the post by clearing this flag. Setting it to true before each run keeps
    // an earlier veto from carrying over.
    app->fResumeLocalEvent = true;
    // The global scripter may still be prepared for a form that is gone.
    app->PrepareScripter(*global, this, TemplateWord() + QStringLiteral("EditForm"));
    try {
        global->CurrentScript->SetSourceText(text);
        global->CurrentScript->Compile();
        global->Execute();
    } catch (const std::exception &error) {
        // Compile and run errors are reported and stop the post.
        services::ReportScriptException(error, this, QStringLiteral("BtnPostDetail.OnBeforeClick"));
        return false;
    }
    return app->fResumeLocalEvent;
}

void T_FrmBaseTemplateXDetail::sendRecord(const QString &json, bool pictureLost)
{
    const int kind = CallTemplateDetail;
    // The scope is captured on the main thread so the background send targets the project active
    // when the button was pressed.
    const services::TProjectScope scope = services::ActiveProjectScope();
    // The form may be deleted while the task runs, for example when ShowTemplateDetail replaces
    // it, so each main-thread step checks the guarded pointer.
    QPointer<T_FrmBaseTemplateXDetail> self(this);
    platform::startTask([self, kind, json, scope, pictureLost] {
        bool posted = false;
        QString noAnswer;
        try {
            posted = services::CloudInsertUpdateRecord(kind, json, scope);
        } catch (const rtl::Exception &error) {
            // A thrown error counts as a post with no answer and is noted, then the failure frame
            // shows as it does for a refusal.
            noAnswer = error.message();
        }
        if (!posted) {
            platform::runOnMain([self, noAnswer] {
                if (!noAnswer.isEmpty())
                    NotePostWithoutAnswer(QStringLiteral("Record post"), noAnswer);
                if (self)
                    self->postFailed(QStringLiteral("Error while posting the Template Record|Kayıt Yapılırken Hata Oluştu"));
            });
            return;
        }
        // The record is saved but its picture is not, so the form stays open to send the picture
        // again instead of going back.
        if (pictureLost) {
            platform::runOnMain([self] {
                if (self)
                    self->keepForThePicture();
            });
            return;
        }
        platform::runOnMain([self] {
            if (self)
                host::ShowSuccessfulFrame(self, self->DetailSuccessScreen,
                                          services::PickLangText(QStringLiteral("Successfuly|Başarılı")));
        });
        // Sleeping on the background task keeps the success frame up for kPostPauseMs before the
        // refresh and the return.
        platform::clock().sleep(kPostPauseMs);
        platform::runOnMain([self] {
            if (!self)
                return;
            if (self->RefreshCaller)
                self->RefreshCaller();
            self->goBack();
        });
    });
}

void T_FrmBaseTemplateXDetail::keepForThePicture()
{
    // A new record is shown as the stored one, so the next post changes it
    // instead of adding another.
    host::TMrvApp *app = host::MrvApp();
    // A new record takes the GUID that the application last received, so the next post changes it.
    if (CommonGUID && CommonGUID->Text().isEmpty() && app && !app->fLastResultGUID.isEmpty())
        CommonGUID->SetText(app->fLastResultGUID);
    if (RefreshCaller)
        RefreshCaller();
    if (!CommonGUID || CommonGUID->Text().isEmpty()) {
        // The stored record's key is unknown: another post would add a
        // second record, so the form goes back as after any post.
        services::BtMes(NotSavedPicturesMessage({1}));
        goBack();
        return;
    }
    // Tag 1 makes the next post retry the upload without choosing the picture again.
    Record_Image->SetTag(1);
    BtnPostDetail->SetEnabled(true);
    services::BtMes(services::PickLangText(QStringLiteral(
        "The record is saved, its picture is not: the media server did not take it. Post again to send the "
        "picture.|Kayıt kaydedildi, resmi kaydedilemedi: resim sunucusu resmi almadı. Resmi göndermek için "
        "yeniden kaydedin.")));
}

void T_FrmBaseTemplateXDetail::postFailed(const QString &message)
{
    host::ShowFailedFrame(this, DetailFailedScreen, services::PickLangText(message));
    BtnPostDetail->SetEnabled(true);
}

// ---- deleting ----------------------------------------------------------------------------

void T_FrmBaseTemplateXDetail::BtnDeleteClick(QObject *)
{
    // CanDelete is checked here as well as through the button's visibility.
    if (param(QStringLiteral("USERDEFINEDPARAMS"), QStringLiteral("CanDelete")).Value_Integer != 1)
        return;
    const TDeleteColumns columns = DeleteColumnsOf(CallTemplateDetail);
    if (columns.guid.isEmpty())
        return;
    const QString guid = controlText(Input(columns.guid));
    const QString name = controlText(Input(columns.name));
    // A GUID shorter than two characters counts as no record to delete.
    if (guid.size() < 2)
        return;
    if (!services::Ask(services::PickLangText(
            QStringLiteral("Are you sure you want to delete the record?|Kayıt Silinecek Emin Misiniz?"))))
        return;
    bool deleted = false;
    try {
        // The delete goes out through CloudInsertUpdateRecord with DeleteRecordJSON's body, and a
        // thrown error counts as a failure.
        deleted = services::CloudInsertUpdateRecord(CallTemplateDetail,
                                                    DeleteRecordJSON(columns.guid, guid, columns.name, name));
    } catch (const rtl::Exception &) {
        deleted = false;
    }
    if (!deleted) {
        services::BtMes(services::PickLangText(QStringLiteral("Failed|Başarsız")));
        return;
    }
    // ClearForm also starts a new entry key before the caller refreshes and the form hides.
    ClearForm();
    services::BtMes(services::PickLangText(QStringLiteral("Deleted|Silindi")));
    if (RefreshCaller)
        RefreshCaller();
    goBack();
}

// ---- opening ---------------------------------------------------------------------------

T_FrmBaseTemplateXDetail *ShowTemplateDetail(const TDetailCaller &caller)
{
    host::TMrvApp *app = host::MrvApp();
    toolkit::TForm *owner = app ? app->FormMain() : nullptr;
    // The form shown before goes: nothing else holds it. It may be in one
    // of its own handlers, so it is freed from the event loop, nameless
    // meanwhile so that the new form can take the name.
    if (currentDetail) {
        currentDetail->Hide();
        currentDetail->SetName(QString());
        currentDetail->deleteLater();
    }
    // The form is owned by the main form when an application exists.
    auto *form = new T_FrmBaseTemplateXDetail(owner);
    currentDetail = form;
    CentreOverWindow(*form, caller.form ? static_cast<toolkit::TCommonCustomForm *>(caller.form.data()) : owner);
    form->Show();
    // The add button stays hidden unless the thread role shows it in the switch below.
    form->BtnDelete->SetVisible(param(QStringLiteral("USERDEFINEDPARAMS"), QStringLiteral("CanDelete")).Value_Integer == 1);
    form->PageTitle.clear();
    form->BackFormGUIDFiledValue.clear();
    form->BtnAddNewRecord->SetVisible(false);
    switch (caller.role) {
    case TDetailCallerRole::Profile:
        form->SetCaption(services::PickLangText(QStringLiteral("My Profile Detail|Profil Bilgilerim")));
        form->CallTemplateDetail = services::ftMembers;
        // Without an application the profile opens with an empty GUID, so nothing loads.
        form->CommonGUIDFieldValue = app ? app->fAppUserGUID : QString();
        form->FieldNamePrefixStr = QStringLiteral("PMember");
        break;
    case TDetailCallerRole::TemplateList:
        form->SetCaption(caller.caption + QStringLiteral(" Detail"));
        form->CallTemplateDetail = caller.callTemplate;
        form->CommonGUIDFieldValue = caller.editGUID;
        form->BackFormGUIDFiledValue = caller.backFormGUID;
        form->FieldNamePrefixStr = caller.prefix;
        break;
    case TDetailCallerRole::ThreadForm:
        form->SetCaption(caller.caption + QStringLiteral(" Detail"));
        form->CallTemplateDetail = services::ftThreadDetails;
        // Thread callers always start with no record; a detail is picked in the grid or added.
        form->CommonGUIDFieldValue.clear();
        form->BackFormGUIDFiledValue = caller.backFormGUID;
        form->FieldNamePrefixStr = QStringLiteral("Detail");
        form->BtnAddNewRecord->SetVisible(true);
        break;
    }
    // BackForm is a guarded pointer that turns null if the caller goes away.
    form->BackForm = caller.form;
    form->RefreshCaller = caller.refreshCaller;
    const QString word = form->TemplateWord();
    try {
        // A JSON items parameter that fails to parse is reported, and the form still opens.
        form->SetComboxItems();
    } catch (const rtl::Exception &error) {
        services::ReportScriptException(error, nullptr, QStringLiteral("ShowTemplateDetail"));
    }
    form->SetFormOptions();

    if (app) {
        if (KSTScripter *global = host::GlobalScripter())
            app->PrepareScripter(*global, form, word + QStringLiteral("EditForm"));
        const QString onCreate = param(word + QStringLiteral(".SCRIPT.EditForm"), QStringLiteral("OnCreate")).Value_Text;
        if (!onCreate.trimmed().isEmpty())
            app->ExecScriptInNewScripter(onCreate, form, word + QStringLiteral("EditForm"));
    }
    const QString fields = caller.role == TDetailCallerRole::Profile
                               ? kProfileFields
                               : param(word, QStringLiteral("INPUTFIELDS")).Value_Text;
    // Every input is shown first, then the listed fields are applied; an empty list leaves every
    // input shown.
    host::ShowAllInputControls(*form);
    if (!fields.isEmpty())
        host::SetInputControlsState(*form, fields, 0, false);
    const QString disabled = param(word, QStringLiteral("DISABLEINPUTS")).Value_Text;
    if (!disabled.isEmpty())
        host::DisableInputControls(*form, disabled);
    // Errors in the captions or defaults text are reported, and the form opens with default
    // captions and no defaults.
    try {
        const QString captions = param(word, QStringLiteral("FIELDCAPTIONS")).Value_Text;
        if (!captions.isEmpty()) {
            std::unique_ptr<services::TMvJSONQuery> row = objectRow(captions);
            host::DataSetToDetailPrompts(*form, *row);
            if (row->IfFieldExists(QStringLiteral("Page_Title")))
                form->PageTitle = fieldText(*row, QStringLiteral("Page_Title")).trimmed();
        }
        const QString defaults = param(word, QStringLiteral("FIELDDEFAULTS")).Value_Text;
        if (!defaults.isEmpty())
            form->ParamFieldDefaultsMemTable = objectRow(defaults);
    } catch (const std::exception &error) {
        services::ReportScriptException(error, nullptr, QStringLiteral("ShowTemplateDetail"));
    }
    // ClearForm applies the defaults, PageControlShowPage loads the record over them, and
    // SetBarcodeButton depends on the kind set above. Tab order and focus follow the final layout,
    // and RememberEntries comes last so the loaded values count as unchanged.
    form->ClearForm();
    form->PageControlShowPage();
    form->SetBarcodeButton();
    ChainTabsInReadingOrder(*form);
    FocusFirstField(*form);
    form->RememberEntries();
    return form;
}

} // namespace shell::templates::detail
