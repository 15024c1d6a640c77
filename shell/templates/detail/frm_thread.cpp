/*
 * Implements the thread form, which shows, steps through, creates, posts and deletes the thread
 * records of one calling record, together with their pictures. OpenThreadForm reuses a single form
 * instance, or creates one. It runs FormCreate to apply the project's parameters again, stores the
 * caller's context and prepares an empty ThreadDataQry. Navigation loads a thread into
 * NavigateDataQry and pushes it into the inputs; the GUID input's change handler then reloads the
 * pictures. A post uploads new pictures, builds the row in prepareRow, sends its JSON from a
 * background task and ends in postFinished on the main thread. Script hooks read from
 * "THREADS.SCRIPT.<part>" parameters can stop most steps, and RememberEntries snapshots guard
 * against leaving with typed changes.
 */
#include "shell/templates/detail/frm_thread.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/binding/form_binding.h"
#include "host/binding/control_values.h"
#include "host/binding/input_controls_state.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/data_wrappers.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/export/map_view.h"
#include "host/export/media_upload.h"
#include "host/export/pdf_export.h"
#include "host/overlays/image_chooser.h"
#include "host/overlays/overlay_frames.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/date_time.h"
#include "rtl/exception.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/form_template.h"
#include "services/json_query.h"
#include "services/lang_texts.h"
#include "services/session_globals.h"
#include "services/template_kinds.h"
#include "shell/loading/location_manager.h"
#include "shell/loading/theme_style.h"
#include "host/forms/screen_form_text.h"
#include "shell/templates/detail/frm_template_detail.h"
#include "shell/templates/detail/picture_list.h"
#include "shell/templates/detail/program_location.h"
#include "shell/cloud_posts.h"
#include "shell/tab_chain.h"
#include "shell/templates/detail/record_json.h"
#include "shell/templates/detail/selected_record.h"
#include "shell/templates/detail/thread_fields.h"
#include "shell/window_placement.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/data/string_list.h"
#include "toolkit/events.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/streaming/form_parts.h"

namespace shell::templates::detail {

namespace {

using host::controls::TMvButton;
using host::controls::TMvSkinFMXEdit;

// The one thread form shared by every opening. QPointer empties itself when the form is destroyed,
// so OpenThreadForm then builds a new one.
QPointer<TFrmThread> currentThreadForm;

// The name of the part that raised an event; empty for none.
QString threadPartName(QObject *sender)
{
    // A sender that is null or is not a component gives an empty name.
    const auto *part = qobject_cast<toolkit::TComponent *>(sender);
    return part ? part->Name() : QString();
}

// The control classes that ReadScreenFormText may build from the form text in the constructor.
std::vector<const QMetaObject *> threadPartClasses()
{
    using namespace host::controls;
    return {&TMvButton::staticMetaObject, &TMvOrButton::staticMetaObject,
                              &TMvOrLabel::staticMetaObject, &TMvSkinFMXEdit::staticMetaObject,
                              &TSkinFMXDateEdit::staticMetaObject, &TMvImage::staticMetaObject,
                              &TMvProImageList::staticMetaObject, &TMvProImageListViewer::staticMetaObject,
                              &TMvComboBox::staticMetaObject, &toolkit::TDateEdit::staticMetaObject};
}

// The prefix of every parameter module this form reads, for example "THREADS.DETAILS" or
// "THREADS.SCRIPT.BtnPost".
const QString kWord = QStringLiteral("THREADS");
const QString kPostFailed = QStringLiteral("Error while posting the Template Record|Kayıt Yapılırken Hata Oluştu");
// How long the worker task waits after showing the success frame before it asks the caller to
// refresh.
constexpr int kThreadPostPauseMs = 1500;

services::TParamValue threadParam(const QString &module, const QString &name)
{
    // Every parameter read of this form goes through here with a module name built on kWord.
    return services::GetProjectParam(module, name);
}

void setThreadField(services::TMvJSONQuery &row, const QString &name, const QVariant &value)
{
    // A field the row does not have is skipped silently, so optional columns need no checks at the
    // call sites.
    if (platform::Field *field = row.findField(name))
        field->setValue(value);
}

// The user-action combo as the shared filler sees it.
class UserActionCombo final : public services::IValueListCombo {
public:
    // Holds only a reference, so the combo must outlive the adapter; FormCreate uses it as a
    // local.
    explicit UserActionCombo(host::controls::TMvComboBox &combo) : combo_(combo) {}
    void ClearItemsAndValues() override { combo_.ClearItems(); }
    // The value stored with each item is what BtnUserActionsClick reads back to pick the
    // user-defined script.
    void AddItemWithValue(const QString &item, const QString &value) override { combo_.AddItem(item, value); }

private:
    host::controls::TMvComboBox &combo_;
};

} // namespace

// Null before the first opening and after the form has been destroyed.
TFrmThread *CurrentThreadForm() { return currentThreadForm.data(); }

TFrmThread::TFrmThread(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    // imageList_ owns the picture string list. FImageList is the alias that the rest of the form
    // and the picture helpers use.
    imageList_ = std::make_unique<toolkit::TStringList>();
    FImageList = imageList_.get();
    // The parts must exist before findParts binds them by name.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/templates/detail/frm_thread.form"), threadPartClasses());
    findParts();
    // The top bar's six buttons beside a glimpse of the project's name, and
    // the widest field row (a caption, the GUID input, four navigation
    // buttons); the top bar, the path and two field rows high.
    KeepMinimumClientSize(*this, kThreadFormMinimum);
    // The default guide opener asks the app for the guide form. CommonGuideCall reads the
    // selection right after this call returns.
    OpenGuide = [](int kind, int recordOption) {
        if (host::TMrvApp *app = host::MrvApp())
            app->OpenForm(kind, /*fdtGuide*/ 3, recordOption, /*ffoNoFilter*/ 0);
    };
    // Builds a caller that lets the template detail form return to this thread form.
    OpenDetails = [](TFrmThread &thread) {
        TDetailCaller caller;
        caller.role = TDetailCallerRole::ThreadForm;
        caller.form = &thread;
        caller.caption = thread.Caption();
        // The GUID input shows the thread's name; its tag text is the GUID.
        caller.backFormGUID = thread.ThreadGUID();
        ShowTemplateDetail(caller);
    };
    StartLocationSensor = [] { ProgramLocationManager().StartLocationSensor(); };
}

TFrmThread::~TFrmThread() = default;

// Binds each named part of the form text to its field. Most later code uses these fields without
// null checks, so every name must exist in the text.
void TFrmThread::findParts()
{
    using toolkit::FormPart;
    RecTopBar = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecTopBar"));
    LblProjectName = FormPart<toolkit::TLabel>(this, QStringLiteral("LblProjectName"));
    BtnAddNewRecord = FormPart<TMvButton>(this, QStringLiteral("BtnAddNewRecord"));
    BtnDeleteRecord = FormPart<TMvButton>(this, QStringLiteral("BtnDeleteRecord"));
    BtnExportPDF = FormPart<TMvButton>(this, QStringLiteral("BtnExportPDF"));
    BtnPostThread = FormPart<TMvButton>(this, QStringLiteral("BtnPostThread"));
    BtnThreadDetails = FormPart<TMvButton>(this, QStringLiteral("BtnThreadDetails"));
    BtnGoBack = FormPart<TMvButton>(this, QStringLiteral("BtnGoBack"));
    LblBrowse = FormPart<toolkit::TLabel>(this, QStringLiteral("LblBrowse"));
    LblRecordCount = FormPart<toolkit::TLabel>(this, QStringLiteral("LblRecordCount"));
    VertScrollBox = FormPart<toolkit::TVertScrollBox>(this, QStringLiteral("VertScrollBox"));
    LytThreadFields = FormPart<toolkit::TLayout>(this, QStringLiteral("LytThreadFields"));
    LblCoordinate = FormPart<toolkit::TLabel>(this, QStringLiteral("LblCoordinate"));
    Thread_Img = FormPart<host::controls::TMvImage>(this, QStringLiteral("Thread_Img"));
    DefaultImage = FormPart<host::controls::TMvImage>(this, QStringLiteral("DefaultImage"));
    ImgPlayer = FormPart<host::controls::TMvProImageListViewer>(this, QStringLiteral("ImgPlayer"));
    MvOrImageList = FormPart<host::controls::TMvProImageList>(this, QStringLiteral("MvOrImageList"));
    CmbUserActionList = FormPart<host::controls::TMvComboBox>(this, QStringLiteral("CmbUserActionList"));
    BtnUserActions = FormPart<TMvButton>(this, QStringLiteral("BtnUserActions"));
    BtnFirstThread = FormPart<TMvButton>(this, QStringLiteral("BtnFirstThread"));
    BtnPriorThread = FormPart<TMvButton>(this, QStringLiteral("BtnPriorThread"));
    BtnNextThread = FormPart<TMvButton>(this, QStringLiteral("BtnNextThread"));
    BtnLastThread = FormPart<TMvButton>(this, QStringLiteral("BtnLastThread"));
}

toolkit::TLayout *TFrmThread::FieldLayout(int number) const
{
    return qobject_cast<toolkit::TLayout *>(FindComponent(QStringLiteral("LytField%1").arg(number)));
}

// Null for a missing name or a control of another class. FormCreate and prepareRow use some
// results unchecked, so those inputs must exist.
TMvSkinFMXEdit *TFrmThread::Edit(const QString &name) const
{
    return qobject_cast<TMvSkinFMXEdit *>(FindComponent(name));
}

QString TFrmThread::ThreadGUID() const
{
    // Like every GUID input it shows the record's name and keeps the GUID
    // as its tag text.
    const TMvSkinFMXEdit *guid = Edit(QStringLiteral("Thread_GUID"));
    return guid ? guid->TagString() : QString();
}

// Runs the script stored under module "THREADS.SCRIPT.<part>", name <event>. For example, part
// "BtnPost" with "OnBeforeClick" reads "THREADS.SCRIPT.BtnPost"/"OnBeforeClick". The flag is set
// true first, so a missing or blank script lets the caller go on; a script can clear it to stop
// the caller. Without an app, every hook answers true.
bool TFrmThread::runHook(const QString &part, const QString &event, const QString &formName)
{
    host::TMrvApp *app = host::MrvApp();
    if (!app)
        return true;
    app->fResumeLocalEvent = true;
    const QString text = threadParam(kWord + QStringLiteral(".SCRIPT.") + part, event).Value_Text;
    if (!text.trimmed().isEmpty())
        app->ExecScriptInNewScripter(text, this, formName);
    return app->fResumeLocalEvent;
}

// ---- creation, showing, clearing ------------------------------------------------------------

void TFrmThread::SetupFormTemplate()
{
    // The picture may arrive later; it is laid on the form then.
    const auto fillWithPicture = [this](const shell::TMvThemeStyle &theme) {
        // A style with no picture leaves the form's own fill.
        if (theme.mvThemeBitmap.isNull())
            return;
        Fill()->SetKind(toolkit::TBrushKind::Bitmap);
        Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
        Fill()->Bitmap()->Bitmap()->setImage(theme.mvThemeBitmap);
    };
    try {
        // LoadThemeStyle returns the current style, which is applied now, and keeps the same
        // lambda for a picture that arrives later.
        fillWithPicture(shell::LoadThemeStyle(shell::mvGeneralTheme, this, fillWithPicture));
    } catch (const rtl::Exception &) {
        // A malformed theme colour in the project's parameters: the form
        // keeps its own fill.
    }
}

// Only shows layouts here; hiding is left to the input-state helpers. Each label's visibility
// follows its input's, and a label whose input is missing is hidden.
void TFrmThread::fitFieldLayouts()
{
    // Two inputs share a layout (the amount and its factor): the layout
    // stays while either of them is shown, and each label follows its input.
    for (const TThreadField &field : ThreadFields()) {
        auto *input = qobject_cast<toolkit::TControl *>(FindComponent(QLatin1String(field.column)));
        toolkit::TLayout *layout = FieldLayout(field.layout);
        if (input && layout && input->Visible())
            layout->SetVisible(true);
        if (auto *label = qobject_cast<toolkit::TControl *>(FindComponent(QStringLiteral("Lbl_") + QLatin1String(field.column))))
            label->SetVisible(input && input->Visible());
    }
    // Layout 24 follows the user-action combo, which FormCreate shows only when the combo has
    // items.
    FieldLayout(24)->SetVisible(CmbUserActionList->Visible());
    // A layout shown again would take its place from where it was last
    // shown, maybe openings ago: each is put back in the text's order.
    LytThreadFields->BeginUpdate();
    // Restacks the layouts top to bottom in child order. Each takes the running y, which grows by
    // the heights of the layouts before it.
    float y = 0;
    for (toolkit::TFmxObject *child : LytThreadFields->children())
        if (auto *layout = qobject_cast<toolkit::TLayout *>(child)) {
            layout->Position()->SetY(y);
            y += layout->Height();
        }
    LytThreadFields->EndUpdate();
    // The fields' area is as high as its shown layouts, without a blank tail.
    float height = 0;
    // Adds each visible layout's height and vertical margins. Two shown layouts 40 high with 5
    // above and 5 below give 100.
    for (int number = 1; number <= 28; ++number)
        if (toolkit::TLayout *layout = FieldLayout(number); layout && layout->Visible())
            height += layout->Height() + layout->Margins()->Top() + layout->Margins()->Bottom();
    LytThreadFields->SetHeight(height);
}

// Runs at every opening, not just the first, so parameter changes made between openings take
// effect. The order matters: all inputs are shown, then the disabled list applies, then the input
// list decides visibility, and the layouts are fitted last.
void TFrmThread::FormCreate()
{
    SetupFormTemplate();
    // The location sensor is not started here; FormShow clears again with the location.
    ClearForm(false);
    BtnThreadDetails->SetVisible(threadParam(kWord + QStringLiteral(".DETAILS"), QStringLiteral("Active")).Value_Integer == 1);
    BtnAddNewRecord->SetVisible(false);
    // Re-enables posting, which stays disabled after a successful post until the next opening.
    BtnPostThread->SetEnabled(true);
    ParamFormMapViewIsActive =
        threadParam(kWord + QStringLiteral(".FormMapView"), QStringLiteral("Active")).Value_Integer == 1;
    LblCoordinate->SetVisible(ParamFormMapViewIsActive);
    runHook(QStringLiteral("Form"), QStringLiteral("OnCreate"), kWord + QStringLiteral("Form"));
    UserActionCombo combo(*CmbUserActionList);
    combo.ClearItemsAndValues();
    // Without an active parameters query the combo stays empty, so both it and its button are
    // hidden.
    if (services::ProjectParamsQuery && services::ProjectParamsQuery->active())
        services::FillUserDefinedCombo(*services::ProjectParamsQuery, combo, services::ftThreads);
    const bool actions = CmbUserActionList->Items()->Count() > 0;
    CmbUserActionList->SetVisible(actions);
    BtnUserActions->SetVisible(actions);
    const QString captions = threadParam(kWord, QStringLiteral("FIELDCAPTIONS")).Value_Text;
    if (!captions.isEmpty()) {
        services::TMvJSONQuery row;
        // The parameter holds JSON members without braces. Text like "\"Col\":\"Caption\"" becomes
        // [{"Col":"Caption"}], a one-row dataset whose fields feed the labels.
        row.LoadFromJSONText(QStringLiteral("[{") + captions + QStringLiteral("}]"));
        row.first();
        host::DataSetToThreadLabels(*this, row);
    }
    BtnDeleteRecord->SetVisible(threadParam(kWord + QStringLiteral(".CanDeleteThread"), QStringLiteral("Active")).Value_Integer == 1);
    host::ShowAllInputControls(*this);
    // The labels of inputs hidden by the previous opening come back too.
    for (const TThreadField &field : ThreadFields())
        if (auto *label = qobject_cast<toolkit::TControl *>(FindComponent(QStringLiteral("Lbl_") + QLatin1String(field.column))))
            label->SetVisible(true);
    const QString disabled = threadParam(kWord, QStringLiteral("DISABLEINPUTS")).Value_Text;
    if (!disabled.isEmpty())
        host::DisableInputControls(*this, disabled);
    const QString inputs = threadParam(kWord, QStringLiteral("INPUTFIELDS")).Value_Text;
    // Posting is offered only when the input list has non-blank text.
    BtnPostThread->SetVisible(!inputs.trimmed().isEmpty());
    // With no list every input is hidden.
    host::SetInputControlsState(*this, inputs.isEmpty() ? QStringLiteral("\x01") : inputs, 0, false);
    // Runs after every visibility change above, so the layouts match the final set of inputs.
    fitFieldLayouts();
    BtnAddNewRecord->SetVisible(Edit(QStringLiteral("Thread_GUID"))->Visible());
    Edit(QStringLiteral("Thread_Img_GUID"))->SetVisible(false);
}

void TFrmThread::FormShow()
{
    // Passing true lets a visible location input take the app's current location.
    ClearForm(true);
    runHook(QStringLiteral("Form"), QStringLiteral("OnShow"), kWord + QStringLiteral("Form"));
}

// Shows the default picture as the only list entry and resets both tags to 0. FImageList is
// cleared separately by each caller.
void TFrmThread::resetPictures()
{
    Thread_Img->Bitmap()->Assign(DefaultImage->Bitmap());
    Thread_Img->SetTag(0);
    MvOrImageList->SetTag(0);
    MvOrImageList->Clear();
    MvOrImageList->Add(DefaultImage->Bitmap());
    ImgPlayer->SetItemIndex(0);
}

void TFrmThread::ClearForm(bool withLocation)
{
    // The location is filled only when asked for, with an app, a visible Rec_Location input and
    // active location.
    host::ClearInputControls(*this);
    host::TMrvApp *app = host::MrvApp();
    TMvSkinFMXEdit *location = Edit(QStringLiteral("Rec_Location"));
    if (withLocation && app && location && location->Visible() && app->fLocationIsActive) {
        if (StartLocationSensor)
            StartLocationSensor();
        location->SetText(app->fLocationValue);
    }
    resetPictures();
    FImageList->Clear();
    // A cleared form begins a new entry.
    entryKey_ = NewEntryKey();
}

// ---- selected records, guides, focus ------------------------------------------------------

void TFrmThread::FillSelectedInfo(int xGuideSource)
{
    if (!services::SelectedInfo)
        return;
    for (const TThreadField *guide : ThreadGuidesInFillOrder()) {
        if (xGuideSource != services::ftNone && guide->guideKind != xGuideSource)
            continue;
        TMvSkinFMXEdit *edit = Edit(QLatin1String(guide->column));
        const TSelectedRecord record = SelectedRecordOf(*services::SelectedInfo, guide->guideKind);
        edit->SetText(record.Name);
        edit->SetTagString(record.GUID);
    }
}

void TFrmThread::CommonGuideCall(int GuideForm, const QString &buttonName)
{
    // A before-click script that clears the resume flag cancels the guide. The after-click hook
    // runs whether or not a selection was made.
    if (!runHook(buttonName, QStringLiteral("OnBeforeClick"), kWord))
        return;
    const QString guideWord = services::CapitalizeWords(services::FormTypeTableName(GuideForm), u' ');
    // The parameter name joins kWord, the guide's capitalised table name and "GuideAddNew".
    // Active=1 opens the guide so the user can add records.
    const bool addNew =
        threadParam(kWord + u'.' + guideWord + QStringLiteral("GuideAddNew"), QStringLiteral("Active")).Value_Integer == 1;
    if (OpenGuide)
        OpenGuide(GuideForm, addNew ? /*froAddNew*/ 1 : /*froReadOnly*/ 0);
    FillSelectedInfo(GuideForm);
    runHook(buttonName, QStringLiteral("OnAfterClick"), kWord);
}

void TFrmThread::GuideButtonClick(QObject *Sender)
{
    const QString button = threadPartName(Sender);
    // Compares the sender's name with each guide's button name and runs every match.
    for (const TThreadField *guide : ThreadGuidesInFillOrder())
        if (button == QLatin1String(guide->guideButton))
            CommonGuideCall(guide->guideKind, button);
}

void TFrmThread::Thread_QuantityEnter(QObject *Sender)
{
    // The hooks are keyed by the sender's name, so one handler serves every input wired to it.
    runHook(threadPartName(Sender), QStringLiteral("OnEnter"), kWord);
}

void TFrmThread::Thread_QuantityExit(QObject *Sender)
{
    runHook(threadPartName(Sender), QStringLiteral("OnExit"), kWord);
}

// ---- the shown thread --------------------------------------------------------------------

void TFrmThread::Thread_GUIDChange(QObject *)
{
    // Fires when the GUID input changes, either through navigation filling the inputs or through
    // clearing. Buttons that need a stored thread are enabled only while a GUID is set.
    const bool hasThread = !ThreadGUID().isEmpty();
    for (toolkit::TControl *control : {static_cast<toolkit::TControl *>(BtnExportPDF),
                                       static_cast<toolkit::TControl *>(BtnPriorThread),
                                       static_cast<toolkit::TControl *>(BtnNextThread),
                                       static_cast<toolkit::TControl *>(BtnDeleteRecord),
                                       static_cast<toolkit::TControl *>(BtnThreadDetails)})
        control->SetEnabled(hasThread);
    // The previous thread's pictures are dropped first, so a cleared GUID leaves only the default
    // picture.
    resetPictures();
    FImageList->Clear();
    if (hasThread)
        loadPictures();
}

void TFrmThread::loadPictures()
{
    // Newest uploads come first. A failed query, or one with no rows, leaves the default picture
    // that resetPictures set.
    std::unique_ptr<services::TMvJSONQuery> files;
    try {
        files = services::ListOfFirmProjectMetaFiles(kWord, ThreadGUID(), QStringLiteral("1=1 ORDER BY Upload_Date DESC"));
    } catch (const rtl::Exception &) {
        return;  // the thread shows no pictures
    }
    if (!files || !files->GetFound())
        return;
    // The default entry is removed only once there are pictures to replace it, and the tag changes
    // to 2.
    MvOrImageList->Clear();
    MvOrImageList->SetTag(2);
    const QString folder = host::MrvApp() ? host::MrvApp()->fAppFilesPath : QString();
    for (files->first(); !files->eof(); files->next()) {
        const QString link = files->fieldByName(QStringLiteral("MetaFile_LINK")).asString();
        const platform::Field *id = files->findField(QStringLiteral("MetaFile_ID"));
        toolkit::TBitmap picture;
        host::controls::LoadLibraryPicture(folder, link, picture);
        MvOrImageList->Add(&picture);
        // Each FImageList entry is "<id><marker><link>" and sits at the same position as its
        // picture in MvOrImageList. A missing MetaFile_ID field gives an empty id.
        FImageList->Add((id ? id->asString() : QString()) + kFromCloudMarker + link);
    }
    // With three files the player moves to index 2, the last row of the descending order, which is
    // the oldest upload.
    ImgPlayer->SetItemIndex(MvOrImageList->Count() - 1);
}

void TFrmThread::BtnFirstThreadClick(QObject *) { Navigate(QStringLiteral("FIRST_REC")); }

void TFrmThread::BtnPriorThreadClick(QObject *) { Navigate(QStringLiteral("PRIOR_REC")); }

void TFrmThread::BtnNextThreadClick(QObject *) { Navigate(QStringLiteral("NEXT_REC")); }

void TFrmThread::BtnLastThreadClick(QObject *) { Navigate(QStringLiteral("LAST_REC")); }

// FIRST_REC and LAST_REC search by the calling record's GUID, while PRIOR_REC and NEXT_REC search
// relative to the shown thread's GUID. NavigateDataQry is replaced before the found check. A
// search that finds nothing therefore leaves a dataset that prepareRow does not treat as
// navigated.
void TFrmThread::Navigate(const QString &command)
{
    const bool byReference = command == QLatin1String("FIRST_REC") || command == QLatin1String("LAST_REC");
    const QString second = byReference ? QStringLiteral("Threads.Rec_Reference_GUID=") +
                                             services::WideQuotedStr(BackFormGUIDFiledValue)
                                       : ThreadGUID();
    NavigateDataQry = std::shared_ptr<services::TMvJSONQuery>(services::ListOfFirmProjectThreads(command, second));
    if (!NavigateDataQry || !NavigateDataQry->GetFound())
        return;
    // The inputs' change handlers load the thread's pictures.
    host::DataSetToFormControls(*this, *NavigateDataQry);
    // The loaded values become the new baseline, so navigating is not taken as typing.
    RememberEntries();
}

void TFrmThread::Rec_LocationChange(QObject *)
{
    host::TMrvApp *app = host::MrvApp();
    TMvSkinFMXEdit *location = Edit(QStringLiteral("Rec_Location"));
    // Changes made while location is inactive or the input is hidden update neither the label nor
    // the map.
    if (!app || !location || !location->Visible() || !app->fLocationIsActive)
        return;
    LblCoordinate->SetText(location->Text());
    if (ParamFormMapViewIsActive)
        host::ShowRecordLocationOnMap(this, FormMapView, FormUxMapView,
                                      services::PickLangText(QStringLiteral("Record Place|Kayıt Yeri")),
                                      location->Text(), FieldLayout(18));
}

void TFrmThread::Thread_ImgClick(QObject *)
{
    // The chooser edits both parallel picture lists; on OK the handler below shows their last
    // picture.
    host::ShowImageListChooser(this, MvOrImageList, FImageList,
                               toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &TFrmThread::BtnAfterOkeyClick,
                                                                         QStringLiteral("BtnAfterOkeyClick")));
}

// Shows the last entry of the list, with the default bitmap as the fallback.
void TFrmThread::BtnAfterOkeyClick() { ShowLastPicture(*MvOrImageList, *ImgPlayer, DefaultImage->Bitmap()); }

// ---- posting -----------------------------------------------------------------------------

QList<int> TFrmThread::uploadNewPictures()
{
    // Nothing is uploaded when layout 23 or the player is hidden, or when there are no entries. A
    // non-empty result means the post is held back.
    if (!FieldLayout(23)->Visible() || !ImgPlayer->Visible() || FImageList->Count() == 0)
        return {};
    return UploadNewPictures(*FImageList, *MvOrImageList,
                             [](toolkit::TBitmap *picture) { return host::UploadBitmapToMediaServer(picture); });
}

QString TFrmThread::pictureListText() const
{
    QStringList ids;
    // The uploader given here returns no id, so this only collects ids the pictures already have.
    if (FieldLayout(23)->Visible() && ImgPlayer->Visible() && FImageList->Count() > 0)
        ids = PictureIds(*FImageList, *MvOrImageList, [](toolkit::TBitmap *) { return QString(); });
    // An empty id list becomes "000". It is three characters long, so prepareRow's length check
    // lets it through and writes it.
    return ids.isEmpty() ? QStringLiteral("000") : ids.join(u',');
}

bool TFrmThread::prepareRow(const QString &pictureList)
{
    host::TMrvApp *app = host::MrvApp();
    // The row is treated as a change to a stored thread only when a GUID is shown and the last
    // navigation found a row.
    const bool navigated = !ThreadGUID().isEmpty() && NavigateDataQry && NavigateDataQry->GetFound();
    if (navigated) {
        // The navigated thread is the one changed: both names hold it now.
        ThreadDataQry = NavigateDataQry;
        if (app)
            app->BtAssignToBeforeDataSet(ThreadDataQry.get());
        ThreadDataQry->edit();
    } else {
        // A new thread goes out as the one row being posted: rows left by a
        // post that did not reach the cloud (refused, cancelled by a hook)
        // would be stored again beside it. The navigated thread's dataset is
        // not ours to empty.
        if (!ThreadDataQry || !ThreadDataQry->active() || ThreadDataQry == NavigateDataQry) {
            ThreadDataQry = std::shared_ptr<services::TMvJSONQuery>(
                services::ListOfFirmProjectThreads(services::kNoRecordFilter, QString()));
            if (!ThreadDataQry || !ThreadDataQry->active())
                return false;
        }
        ThreadDataQry->emptyDataSet();
        if (app)
            app->BtAssignToBeforeDataSet(ThreadDataQry.get());
        ThreadDataQry->append();
    }
    services::TMvJSONQuery &row = *ThreadDataQry;
    // A list of two characters or fewer is not written.
    if (pictureList.size() > 2)
        setThreadField(row, QStringLiteral("Thread_Images_List"), pictureList);
    setThreadField(row, QStringLiteral("Rec_Reference_GUID"), BackFormGUIDFiledValue);
    // A hidden date input gets the current time, so the row always carries a date.
    if (auto *date = qobject_cast<toolkit::TControl *>(FindComponent(QStringLiteral("Thread_Date"))); date && !date->Visible())
        host::SetControlDateTime(*date, rtl::Now());
    // Both dates are blanked before the inputs are copied, so the row never keeps dates left from
    // an earlier row.
    setThreadField(row, QStringLiteral("Rec_Date"), QString());
    setThreadField(row, QStringLiteral("Rec_UpDate"), QString());
    host::FormControlsToDataSet(*this, row);
    // A new thread goes out under its entry's key: should the cloud store it
    // and its answer be lost, the next press changes that thread.
    if (const platform::Field *key = row.findField(QStringLiteral("Thread_GUID"));
        !navigated && key && key->asString().isEmpty())
        setThreadField(row, QStringLiteral("Thread_GUID"), entryKey_);
    // Rec_UpLocation always takes the app's current location.
    const QString location = app ? app->fLocationValue : QString();
    if (row.IfFieldExists(QStringLiteral("Rec_Location"))) {
        const QString typed = Edit(QStringLiteral("Rec_Location"))->Text();
        bool overwrite = true;
        // Asks only when the typed location has at least 6 characters and the current one fewer
        // than 5. Typed "41.0,29.0" with an empty sensor value asks first, and without an app it
        // never overwrites.
        if (typed.size() >= 6 && location.size() < 5)
            overwrite = app && app->Ask(services::PickLangText(QStringLiteral(
                                   "New Location Is Empty, Overwrite Current Location?|Yeni Konum Boş, Mevcut Konum Üzerine Yazılsın Mı?")));
        if (overwrite)
            setThreadField(row, QStringLiteral("Rec_Location"), location);
    }
    setThreadField(row, QStringLiteral("Rec_UpLocation"), location);
    // Exceptions from here propagate to BtnPostThreadClick, which cancels the edit. The function
    // returns false only when no active dataset could be obtained.
    row.Post(true);
    if (app)
        app->BtAssignToAfterDataSet(ThreadDataQry.get());
    return true;
}

void TFrmThread::BtnPostThreadClick(QObject *)
{
    if (!BtnPostThread->Enabled())
        return;
    if (!runHook(QStringLiteral("BtnPost"), QStringLiteral("OnBeforeClick"), kWord + QStringLiteral("Form")))
        return;
    // Pictures are not added to a stored thread afterwards: the whole post
    // waits until every picture is in.
    // Pictures already taken keep their ids and are not sent again.
    QList<int> refused;
    try {
        refused = uploadNewPictures();
    } catch (const rtl::Exception &) {
        // An exception during upload shows the failure frame and sends nothing.
        host::ShowFailedFrame(this, ThreadFailedScreen, services::PickLangText(kPostFailed));
        return;
    }
    if (!refused.isEmpty()) {
        services::BtMes(PostHeldForPicturesMessage(refused));
        return;
    }
    const QString pictures = pictureListText();
    BtnPostThread->SetEnabled(false);
    // Every guide input is refreshed from the current selection before the row is built.
    FillSelectedInfo(services::ftNone);
    bool prepared = false;
    try {
        prepared = prepareRow(pictures);
    } catch (const rtl::Exception &error) {
        // A dataset left in edit or insert state is cancelled, so the next attempt starts from
        // browse.
        if (ThreadDataQry && ThreadDataQry->active() && ThreadDataQry->state() != platform::DataSet::State::Browse)
            ThreadDataQry->cancel();
        services::BtMes(services::PickLangText(error.message()));
    }
    // A failed preparation, or a data hook that cancels, re-enables the button, and no task
    // starts.
    if (!prepared || !runHook(QStringLiteral("BtnPost"), QStringLiteral("OnDataEvent"), kWord + QStringLiteral("Form"))) {
        BtnPostThread->SetEnabled(true);
        return;
    }
    const QString json = ThreadDataQry->GetJSONString();
    // The project scope is captured now, so the post goes to the project that was active when the
    // button was pressed.
    const services::TProjectScope scope = services::ActiveProjectScope();
    QPointer<TFrmThread> self(this);
    platform::startTask([self, json, scope] {
        QString sent = json;
        bool resume = false;
        // The process hook runs on the main thread while the worker waits. The JSON is read again
        // afterwards because the script may have changed the dataset. If the form is gone, resume
        // stays false and nothing is sent.
        platform::runOnMainAndWait([&] {
            if (!self)
                return;
            resume = self->runHook(QStringLiteral("BtnPost"), QStringLiteral("OnProcesskEvent"), kWord + QStringLiteral("Form"));
            sent = self->ThreadDataQry->GetJSONString();
        });
        bool posted = false;
        QString noAnswer;
        if (resume) {
            try {
                posted = services::InsertUpdatePThread(sent, scope);
            } catch (const rtl::Exception &error) {
                // An exception means the answer is unknown; its message is kept so the failure is
                // recorded as a post without an answer.
                noAnswer = error.message();
            }
        }
        if (posted) {
            platform::runOnMain([self] {
                if (self)
                    host::ShowSuccessfulFrame(self, self->ThreadSuccessScreen,
                                              services::PickLangText(QStringLiteral("Successfuly|Başarılı")));
            });
            // The pause runs on the worker thread, so the success frame stays on screen without
            // blocking the form.
            platform::clock().sleep(kThreadPostPauseMs);
            platform::runOnMain([self] {
                if (self && self->RefreshCaller)
                    self->RefreshCaller();
            });
        } else {
            platform::runOnMain([self, noAnswer] {
                if (!noAnswer.isEmpty())
                    NotePostWithoutAnswer(QStringLiteral("Thread post"), noAnswer);
                if (self)
                    host::ShowFailedFrame(self, self->ThreadFailedScreen, services::PickLangText(kPostFailed));
            });
        }
        // Queued after the branch's own main-thread work, so postFinished runs last on either
        // path.
        platform::runOnMain([self, posted] {
            if (self)
                self->postFinished(posted);
        });
    });
}

void TFrmThread::postFinished(bool posted)
{
    // The after-click hook's result decides whether a successful post hides the form.
    const bool hide = runHook(QStringLiteral("BtnPost"), QStringLiteral("OnAfterClick"), kWord + QStringLiteral("Form"));
    if (!posted) {
        // The entry and its key are kept for another try.
        BtnPostThread->SetEnabled(true);
        return;
    }
    // The entry is in; what is posted next is another thread.
    entryKey_ = NewEntryKey();
    // Kept on screen by its script, the form shows what is posted.
    RememberEntries();
    if (hide)
        Hide();
}

// ---- other buttons -----------------------------------------------------------------------

void TFrmThread::BtnDeleteRecordClick(QObject *)
{
    const QString guid = ThreadGUID();
    host::TMrvApp *app = host::MrvApp();
    // Deletion needs a shown thread, an app and the user's confirmation.
    if (guid.isEmpty() || !app ||
        !app->Ask(services::PickLangText(
            QStringLiteral("Are you sure you want to delete the record?|Kayıt Silinecek Emin Misiniz?"))))
        return;
    bool deleted = false;
    try {
        // An exception counts as a failed delete.
        deleted = services::CloudInsertUpdateRecord(services::ftThreads, DeleteThreadJSON(guid));
    } catch (const rtl::Exception &) {
        deleted = false;
    }
    if (deleted) {
        ClearForm(true);
        // The cleared form becomes the baseline, so leaving it does not ask about discarding.
        RememberEntries();
    } else
        services::BtMes(services::PickLangText(QStringLiteral("Failed|Başarsız")));
}

void TFrmThread::BtnAddNewRecordClick(QObject *)
{
    // Clears without asking about typed entries, then takes the blank form as the new baseline.
    ClearForm(true);
    RememberEntries();
}

void TFrmThread::BtnThreadDetailsClick(QObject *)
{
    if (OpenDetails)
        OpenDetails(*this);
}

void TFrmThread::BtnExportPDFClick(QObject *)
{
    const QString guid = ThreadGUID();
    if (!guid.isEmpty())
        host::ExportThreadFormToPDF(*this, guid);
}

void TFrmThread::BtnUserActionsClick(QObject *)
{
    const int index = CmbUserActionList->ItemIndex();
    // A negative index means no action is chosen.
    if (index < 0)
        return;
    const QString name = CmbUserActionList->GetValueIndex(index);
    const QString text = threadParam(kWord + QStringLiteral(".SCRIPT.USERDEFINED"), name).Value_Text;
    host::TMrvApp *app = host::MrvApp();
    // Unlike runHook, a missing app or blank script simply returns. A script that fails shows the
    // scripter's log.
    if (!app)
        return;
    app->fResumeLocalEvent = true;
    if (text.trimmed().isEmpty())
        return;
    if (!app->ExecScriptInNewScripter(text, this, QStringLiteral("ThreadForm")))
        services::BtMes(app->LocalScripterLog);
}

void TFrmThread::FormKeyDown(QObject *, quint16 &Key, QChar &, toolkit::TShiftState)
{
    // Only key code 27 on a visible form is handled. It is offered to OfferDialogKey first and
    // otherwise acts as the go-back button; the key is then zeroed so nothing else handles it.
    if (Key != 27 || !Visible())
        return;
    if (!OfferDialogKey(Key))
        BtnGoBackClick();
    Key = 0;
}

void TFrmThread::BtnGoBackClick(QObject *)
{
    // Stays on the form when the user keeps typed entries.
    if (!mayLeaveEntries())
        return;
    Hide();
    if (BackForm)
        BackForm->Activate();
}

void TFrmThread::FormCloseQuery(QObject *, bool &CanClose) { CanClose = mayLeaveEntries(); }

// Takes a baseline of the inputs and of the picture list's entries, which HoldsTypedEntries
// compares against.
void TFrmThread::RememberEntries()
{
    entries_.Remember(*this);
    rememberedPictures_ = FImageList->toStringList();
}

bool TFrmThread::HoldsTypedEntries() const
{
    return FImageList->toStringList() != rememberedPictures_ || entries_.Changed(*this);
}

bool TFrmThread::mayLeaveEntries()
{
    // A hidden form, or one unchanged since the last baseline, may always be left.
    if (!Visible() || !HoldsTypedEntries())
        return true;
    if (!MayDiscardTypedEntries())
        return false;
    // Once discarding is accepted, the current state becomes the baseline so the question is not
    // asked again.
    RememberEntries();
    return true;
}

// ---- opening -------------------------------------------------------------------------------

TFrmThread *OpenThreadForm(const TThreadCaller *caller)
{
    host::TMrvApp *app = host::MrvApp();
    TFrmThread *form = currentThreadForm.data();
    // Both paths run FormCreate so each opening applies the current parameters; a new form is
    // owned by the app's main form.
    if (form) {
        form->FormCreate();
    } else {
        form = new TFrmThread(app ? app->FormMain() : nullptr);
        currentThreadForm = form;
        form->FImageList->Clear();
        form->FormCreate();
    }
    // The caller context is cleared first, so an opening without a caller keeps nothing from the
    // previous one.
    form->RefreshCaller = nullptr;
    form->BackFormGUIDFiledValue.clear();
    form->BackFormSelectedFilter.clear();
    if (caller) {
        form->SetCaption(caller->caption + services::PickLangText(QStringLiteral(" Threads| Kayıtlar")));
        form->BackFormGUIDFiledValue = caller->FormGUIDFieldValue;
        form->BackFormSelectedFilter = caller->FormSelectedFilter;
        QString name = caller->FormNameFieldValue;
        if (form->LblBrowse->Text().size() > 100)
            name = name.left(10) + QStringLiteral("...");
        // Shows ">>" and the name, or the caller's browse caption, a backslash and the name.
        form->LblBrowse->SetText(caller->browseCaption.isEmpty() ? QStringLiteral(">>") + name
                                                                 : caller->browseCaption + u'\\' + name);
        form->RefreshCaller = caller->refreshCaller;
        form->BackForm = caller->form;
    } else {
        form->BackForm = nullptr;
    }
    // Navigation is reset so the first post of this opening is a new thread; ThreadDataQry starts
    // empty.
    form->NavigateDataQry.reset();
    form->ThreadDataQry = std::shared_ptr<services::TMvJSONQuery>(
        services::ListOfFirmProjectThreads(services::kNoRecordFilter, QString()));
    if (form->ThreadDataQry)
        form->ThreadDataQry->emptyDataSet();
    // Centres over the caller's form, or else over the app's main form.
    const toolkit::TCommonCustomForm *over = caller && caller->form ? caller->form.data() : nullptr;
    if (!over && app)
        over = app->FormMain();
    CentreOverWindow(*form, over);
    form->Show();
    // Shown first, then cleared with the location and given the OnShow hook, then filled with the
    // current selection.
    form->FormShow();
    form->FillSelectedInfo(services::ftNone);
    // The shown fields change with every opening's parameters.
    ChainTabsInReadingOrder(*form);
    FocusFirstField(*form);
    // The baseline is taken last, so the prefilled guides and location do not count as typed.
    form->RememberEntries();
    return form;
}

} // namespace shell::templates::detail
