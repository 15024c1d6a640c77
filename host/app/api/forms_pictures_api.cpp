// The script API's forms and pictures: the record selected in a template
// screen, the shell's screens it opens, the image chooser, downloaded and
// saved pictures.

#include "host/app/api/image_chooser.h"
#include "host/app/host_errors.h"
#include "host/app/mrv_app.h"
#include "host/controls/skin/picture_source.h"
#include "host/export/clipboard.h"
#include "host/overlays/image_chooser.h"
#include "services/base_dialogs.h"
#include "services/form_template.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "toolkit/data/file_access.h"
#include "toolkit/graphics/bitmap.h"

namespace host {

namespace {

// Points into the fields of one TPSelectedInfo, so it is only good while that info lives;
// GetFormVariable reads through it at once.
struct SelectedRecord {
    const QString *guid;
    const QString *code;
    const QString *name;
};

// The kinds whose selection the template screens keep; nothing for the
// others.
std::optional<SelectedRecord> selectedRecordOf(const services::TPSelectedInfo &info, int kind)
{
    using namespace services;
    // Each kind maps to its own GUID, code and name fields; any other kind gives nullopt, which
    // GetFormVariable turns into an EFormVariableError.
    switch (kind) {
    case ftItems: return SelectedRecord{&info.Rec_Item_GUID, &info.Rec_Item_Code, &info.Rec_Item_Name};
    case ftProducts: return SelectedRecord{&info.Rec_Product_GUID, &info.Rec_Product_Code, &info.Rec_Product_Name};
    case ftCustomers:
        return SelectedRecord{&info.Rec_Customer_GUID, &info.Rec_Customer_Code, &info.Rec_Customer_Name};
    case ftTasks: return SelectedRecord{&info.Rec_Task_GUID, &info.Rec_Task_Code, &info.Rec_Task_Name};
    case ftEmployees:
        return SelectedRecord{&info.Rec_Employee_GUID, &info.Rec_Employee_Code, &info.Rec_Employee_Name};
    case ftTypes: return SelectedRecord{&info.Rec_Type_GUID, &info.Rec_Type_Code, &info.Rec_Type_Name};
    case ftMembers: return SelectedRecord{&info.Rec_Member_GUID, &info.Rec_Member_Code, &info.Rec_Member_Name};
    case ftGroups: return SelectedRecord{&info.Rec_Group_GUID, &info.Rec_Group_Code, &info.Rec_Group_Name};
    case ftMasters: return SelectedRecord{&info.Rec_Master_GUID, &info.Rec_Master_Code, &info.Rec_Master_Name};
    case ftActivities:
        return SelectedRecord{&info.Rec_Activity_GUID, &info.Rec_Activity_Code, &info.Rec_Activity_Name};
    case ftPollexs: return SelectedRecord{&info.Rec_Pollex_GUID, &info.Rec_Pollex_Code, &info.Rec_Pollex_Name};
    default: return std::nullopt;
    }
}

} // namespace

QString TMrvApp::GetFormVariable(int SourceForm, const QString &VarName)
{
    // Upper-casing lets "guid", "Code" and "NAME" all match; any other name returns empty text
    // before the kind is looked at, so it never throws.
    const QString name = VarName.toUpper();
    const bool known = name == u"GUID" || name == u"CODE" || name == u"NAME";
    if (!known)
        return QString();
    // The record comes from selectedInfo_, so it is whatever that info holds when the script asks.
    const std::optional<SelectedRecord> record = selectedRecordOf(*selectedInfo_, SourceForm);
    if (!record)
        throw EFormVariableError(QStringLiteral("Form kind %1 keeps no selected record").arg(SourceForm));
    if (name == u"GUID")
        return *record->guid;
    // Only CODE or NAME can reach here, because unknown names returned earlier.
    return name == u"CODE" ? *record->code : *record->name;
}

QString TMrvApp::CallPollexAnswers(toolkit::TForm *OwnerForm, const QString &OnCompletedScript,
                                   const QString &OnCompleteErrorScript, const QString &OnHideScript)
{
    // With no handler set nothing opens; the result is empty text either way.
    if (OpenPollexAnswersEvent)
        OpenPollexAnswersEvent(OwnerForm, OnCompletedScript, OnCompleteErrorScript, OnHideScript);
    return QString();
}

void TMrvApp::ReloadFormData()
{
    // The handler gets the form the scripter is running on.
    if (ReloadFormDataEvent)
        ReloadFormDataEvent(ScripterActiveForm.data());
}

void TMrvApp::CallUserProfile(toolkit::TForm *OnForm)
{
    if (CallUserProfileEvent)
        CallUserProfileEvent(OnForm);
}

void TMrvApp::ImageChooser(toolkit::TForm *Sender, controls::TMvImage *ImageViewer)
{
    // The chooser installed through ImageChooserHook is used, else the overlays'
    // TOverlayImageChooser.
    ImageChooserHook::getOr<TOverlayImageChooser>().ShowImageChooser(Sender, ImageViewer);
}

void TMrvApp::UrlImageDownLoad(const QString &LocalPath, const QString &AUrl, toolkit::TBitmap *OnImage,
                               const QString &OnDownloadedEvent)
{
    // With no target bitmap nothing is loaded and the named routine does not run.
    if (!OnImage)
        return;
    // The routine named runs once the picture is in place.
    if (controls::LoadLibraryPicture(toolkit::LocalFilePath(LocalPath), AUrl, *OnImage))
        RunByCallRule(OnDownloadedEvent);
}

void TMrvApp::GlobalBitmapSaveToFile(const QString &aFileName)
{
    // With no global bitmap the user sees a message and no file is written.
    if (!fGlobalBitmap) {
        services::BtMes(services::PickLangText(QStringLiteral("Saving Bitmap is Null|Kaydederken Resim Yok")));
        return;
    }
    fGlobalBitmap->SaveToFile(aFileName);
}

// The value goes to the export clipboard code as a QVariant of whatever kind the script passed.
void TMrvApp::SetClipBoard(const QVariant &AValue) { SetClipboardValue(QVariant(AValue)); }

QVariant TMrvApp::GetClipBoard()
{
    // GetClipboardValue fills this value through its reference parameter.
    QVariant value;
    GetClipboardValue(value);
    return value;
}

} // namespace host
