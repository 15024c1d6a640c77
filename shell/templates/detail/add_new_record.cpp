/*
 * Runs a quick-add frame laid over a list form. AddNewRecord replaces any earlier frame, copies
 * the options in and calls Show, which slides the container up, proposes a code, makes a fresh
 * entry key and remembers the entries as shown. Posting uploads new pictures, builds the record
 * text with QuickAddRecordJSON and sends one insert; on success the key is renewed, the caller's
 * list reloads and the frame slides out. A tap beside the frame or Escape slides it out only when
 * mayCloseWithEntries agrees. The isOnClose flag both blocks a second close and tells the slide's
 * finish handler to hide the frame.
 */
#include "shell/templates/detail/add_new_record.h"

#include "host/app/mrv_app.h"
#include "host/app/script_host.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "host/export/media_upload.h"
#include "host/overlays/image_chooser.h"
#include "rtl/exception.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/command_text.h"
#include "services/form_template.h"
#include "services/lang_texts.h"
#include "shell/templates/detail/picture_list.h"
#include "shell/templates/detail/record_json.h"
#include "host/forms/screen_form_text.h"
#include "shell/templates/detail/entry_form_classes.h"
#include "shell/cloud_posts.h"
#include "shell/tab_chain.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/data/string_list.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/streaming/form_parts.h"

#include <nlohmann/json.hpp>

namespace shell::templates::detail {

namespace {

using host::controls::TMvButton;
using toolkit::TAlignLayout;

// A QPointer turns null when the frame is freed elsewhere, for example with its owning list form,
// so AddNewRecord never deletes a frame twice.
QPointer<TFrmAddNewRecord> currentFrame;

// The members of SelectedInfoThreadJSON's text, in order.
TRecordMembers threadMembers(const services::TPSelectedInfo &info)
{
    TRecordMembers members;
    // Braces make the text one object, and ordered_json keeps its member order. String values are
    // taken as they are and any other value as its JSON text, so a number 5 becomes "5".
    const auto object =
        nlohmann::ordered_json::parse((u'{' + services::SelectedInfoThreadJSON(info) + u'}').toStdString());
    for (auto member = object.begin(); member != object.end(); ++member)
        members.emplace_back(QString::fromStdString(member.key()),
                             member.value().is_string() ? QString::fromStdString(member.value().get<std::string>())
                                                        : QString::fromStdString(member.value().dump()));
    return members;
}

// Kinds 0 and 13 have no insert procedure (14 posts threads).
bool kindCanBeAdded(int kind) { return !services::InsertProcedureOfKind(kind).isEmpty(); }

} // namespace

QString QuickAddRecordJSON(const TRecordOptions &options, const QString &code, const QString &name,
                           const QString &pictureList, const QString &location, const QString &key)
{
    // Members are added in a fixed order. With every option present, as in the test, they are:
    // code, name, Rec_Reference_GUID, the images list, Rec_Location, and the GUID member last.
    TRecordMembers members{{options.FormCodeFieldName, code}, {options.FormNameFieldName, name}};
    if (!options.BackFormGUIDFiledValue.isEmpty())
        members.emplace_back(options.FormReferenceFieldName, options.BackFormGUIDFiledValue);
    if (!pictureList.isEmpty())
        members.emplace_back(options.FieldNamePrefixStr + QStringLiteral("_Images_List"), pictureList);
    if (options.CallTemplate == services::ftThreadsView && options.GlobalSelectedInfo)
        for (auto &member : threadMembers(*options.GlobalSelectedInfo))
            members.push_back(std::move(member));
    // A place shorter than 4 characters is left out: "0|0" is dropped, "1234" is kept.
    if (location.size() >= 4)
        members.emplace_back(QStringLiteral("Rec_Location"), location);
    // After the members the cloud has always been sent, in their order.
    if (!key.isEmpty())
        members.emplace_back(options.FieldNamePrefixStr + QStringLiteral("_GUID"), key);
    // The members reach RecordArrayJSON in the order built above.
    return RecordArrayJSON(members);
}

TFrmAddNewRecord::TFrmAddNewRecord(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    // The frame owns the string list through imgStringList_; ImgStringList is only a view of it
    // for callers.
    imgStringList_ = std::make_unique<toolkit::TStringList>();
    ImgStringList = imgStringList_.get();
    // The form text must be read before findParts, since the parts are looked up by the names this
    // reading creates.
    host::ReadScreenFormText(this, QStringLiteral(":/shell/templates/detail/add_new_record.form"), EntryFormClasses());
    findParts();
}

TFrmAddNewRecord::~TFrmAddNewRecord() = default;

void TFrmAddNewRecord::findParts()
{
    using toolkit::FormPart;
    RecBody = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    RecMenuContainer = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecMenuContainer"));
    DefaultImage = FormPart<host::controls::TMvImage>(this, QStringLiteral("DefaultImage"));
    LytAddRecord = FormPart<toolkit::TLayout>(this, QStringLiteral("LytAddRecord"));
    Record_Code = FormPart<host::controls::TMvSkinFMXEdit>(this, QStringLiteral("Record_Code"));
    Record_Name = FormPart<host::controls::TMvSkinFMXEdit>(this, QStringLiteral("Record_Name"));
    NewImgList = FormPart<host::controls::TMvProImageListViewer>(this, QStringLiteral("NewImgList"));
    LytRight = FormPart<toolkit::TLayout>(this, QStringLiteral("LytRight"));
    BtnTakeImg = FormPart<TMvButton>(this, QStringLiteral("BtnTakeImg"));
    BtnPostNewRecord = FormPart<TMvButton>(this, QStringLiteral("BtnPostNewRecord"));
    LytBottomReference = FormPart<toolkit::TLayout>(this, QStringLiteral("LytBottomReference"));
    ImgList = FormPart<host::controls::TMvProImageList>(this, QStringLiteral("ImgList"));
    FloatContainerAnimation = FormPart<host::controls::TFloatAnimation>(this, QStringLiteral("FloatContainerAnimation"));
}

void TFrmAddNewRecord::slideBetween(float from, float to)
{
    // The container takes the frame's width at every slide, so a resized list form is followed.
    RecMenuContainer->SetWidth(Width());
    FloatContainerAnimation->StartValue = from;
    FloatContainerAnimation->StopValue = to;
    // The animation is enabled here and switched off again in FloatContainerAnimationFinish.
    FloatContainerAnimation->Enabled = true;
    FloatContainerAnimation->Start();
}

void TFrmAddNewRecord::FloatContainerAnimationFinish(QObject *)
{
    FloatContainerAnimation->Enabled = false;
    // Only a slide out hides the frame; a slide in leaves it shown.
    if (isOnClose)
        SetVisible(false);
}

void TFrmAddNewRecord::Show()
{
    SetVisible(true);
    BringToFront();
    // Start position is the container's height, plus the reference's Y, plus 30. Resting position
    // is half the reference's Y minus the container's height. With 130 and 700 the slide runs from
    // 860 to 220.
    LayoutStartPosition = RecMenuContainer->Height() + LytBottomReference->Position()->Y() + 30;
    // Cleared before the slide starts, so the finish handler of this slide does not hide the
    // frame.
    isOnClose = false;
    slideBetween(LayoutStartPosition, LytBottomReference->Position()->Y() / 2 - RecMenuContainer->Height());
    BtnTakeImg->SetVisible(FrmRecordOptions.ParamAddNewImageIsActive);
    NewImgList->SetVisible(FrmRecordOptions.ParamAddNewImageIsActive);
    BtnPostNewRecord->SetEnabled(true);
    Record_Code->SetText(QString());
    Record_Name->SetText(QString());
    // A new code of length 10 is proposed at each opening, replacing what the previous opening
    // left.
    Record_Code->SetText(services::NewGUIDCode(10, QString()));
    // One key per opening. It is kept through retries, so a repeated press updates the same
    // record.
    entryKey_ = NewEntryKey();
    // Tab goes down the entries, then to OK and the photo beside them,
    // before anything of the list under the veil.
    ChainTabOrder({Record_Code, Record_Name, BtnPostNewRecord, BtnTakeImg});
    Record_Code->SetFocus();
    // The picture list restarts with one cleared default bitmap, and the viewer shows index 0.
    ImgList->SetTag(0);
    ImgList->Clear();
    DefaultImage->Bitmap()->Clear(0x00000000);
    ImgList->Add(DefaultImage->Bitmap());
    NewImgList->SetItemIndex(0);
    // Must come last, after the code is proposed, so that HoldsTypedEntries compares against the
    // opening state and a proposed code alone does not count as typed.
    entries_.Remember(*this);
}

void TFrmAddNewRecord::RecBodyClick(QObject *)
{
    // While sliding out, further taps do nothing. Otherwise the frame closes only if nothing typed
    // would be lost or the user agrees to discard it.
    if (isOnClose || !mayCloseWithEntries())
        return;
    slideOut();
}

void TFrmAddNewRecord::slideOut()
{
    // A second call would restart the slide from the resting position, so it returns early.
    if (isOnClose)
        return;
    isOnClose = true;
    slideBetween(LytBottomReference->Position()->Y() / 2 - RecMenuContainer->Height(), LayoutStartPosition);
}

bool TFrmAddNewRecord::HoldsTypedEntries() const
{
    if (!Visible() || isOnClose)
        return false;
    // A hidden or closing frame holds nothing. Otherwise any entry in ImgStringList counts, as
    // does a code or name changed since Show.
    return (ImgStringList && ImgStringList->Count() > 0) || entries_.Changed(*this);
}

bool TFrmAddNewRecord::mayCloseWithEntries() { return !HoldsTypedEntries() || MayDiscardTypedEntries(); }

bool TFrmAddNewRecord::DialogKey(quint16 key)
{
    // Escape closes the frame as a tap beside it does.
    if (key == 27 && Visible() && !isOnClose) {
        // Returning true keeps Escape from reaching the list form under the frame.
        RecBodyClick();
        return true;
    }
    return TLayout::DialogKey(key);
}

void TFrmAddNewRecord::BtnTakeImgClick(QObject *)
{
    // The chooser's owner is the caller form while it lives, else this frame. The handler is
    // passed with its name for the chooser to call.
    host::ShowImageListChooser(CallerFrm ? static_cast<toolkit::TComponent *>(CallerFrm.data()) : this, ImgList,
                               ImgStringList,
                               toolkit::MethodHandler<toolkit::TNotifyEvent>(this, &TFrmAddNewRecord::BtnAfterOkeyClick,
                                                                         QStringLiteral("BtnAfterOkeyClick")));
}

void TFrmAddNewRecord::BtnAfterOkeyClick() { ShowLastPicture(*ImgList, *NewImgList, DefaultImage->Bitmap()); }

QList<int> TFrmAddNewRecord::uploadNewPictures()
{
    // Hidden viewer (pictures switched off) or no pictures: nothing is uploaded, and the empty
    // list means nothing was refused.
    if (!NewImgList->Visible() || ImgStringList->Count() == 0)
        return {};
    host::TMediaUploadTarget target = host::CurrentMediaUploadTarget();
    // Uploads from this frame carry the suffix BOS, which appears at the end of the upload path.
    target.tagSuffix = QStringLiteral("BOS");
    return UploadNewPictures(*ImgStringList, *ImgList, [&target](toolkit::TBitmap *picture) {
        return host::UploadBitmapToMediaServer(picture, target);
    });
}

QString TFrmAddNewRecord::pictureList() const
{
    if (!NewImgList->Visible() || ImgStringList->Count() == 0)
        return {};
    return PictureIds(*ImgStringList, *ImgList, [](toolkit::TBitmap *) { return QString(); }).join(u',');
}

void TFrmAddNewRecord::BtnPostNewRecordClick(QObject *)
{
    using services::PickLangText;
    // The name is checked first, so a blank name uploads no picture and sends nothing.
    if (Record_Name->Text().trimmed().isEmpty()) {
        services::BtMes(PickLangText(QStringLiteral("Name field could not be empty.|isim giriniz")));
        return;
    }
    // Kinds without an insert procedure stop here, before any upload.
    if (!kindCanBeAdded(FrmRecordOptions.CallTemplate)) {
        services::BtMes(PickLangText(
            QStringLiteral("Records of this kind cannot be added here|Bu tür kayıtlar buradan eklenemez")));
        return;
    }
    // A record goes out with all of its pictures or waits, entries and
    // pictures kept, for another try: the frame is gone once a record is
    // in, so nothing could add the missing pictures to it afterwards.
    // Pictures already taken keep their ids and are not sent again.
    bool posted = false;
    QString noAnswer;
    try {
        const QList<int> refused = uploadNewPictures();
        // Refused pictures return before the !posted branch, so the user sees only the
        // held-for-pictures message and not "Post Failed!".
        if (!refused.isEmpty()) {
            services::BtMes(PostHeldForPicturesMessage(refused));
            return;
        }
        // Without an app object the place stays empty, and QuickAddRecordJSON then leaves it out.
        const QString location = host::MrvApp() ? host::MrvApp()->fLocationValue : QString();
        // Should the cloud store the record and its answer be lost, the
        // next press changes that record instead of adding another.
        const QString json = QuickAddRecordJSON(FrmRecordOptions, Record_Code->Text(), Record_Name->Text(),
                                                pictureList(), location, entryKey_);
        posted = services::CloudInsertUpdateRecord(FrmRecordOptions.CallTemplate, json);
    } catch (const rtl::Exception &error) {
        // An rtl::Exception from an upload or from the insert ends up here. A plain refusal leaves
        // noAnswer empty.
        noAnswer = error.message();
    }
    if (!posted) {
        // Only a post that raised is noted as sent without an answer. A refusal shows just the
        // failure message.
        if (!noAnswer.isEmpty())
            NotePostWithoutAnswer(QStringLiteral("Quick add"), noAnswer);
        services::BtMes(PickLangText(QStringLiteral("Post Failed!|Kaydetmede hata!")));
        return;
    }
    // A new key only after success, so the next record is added rather than updating this one.
    entryKey_ = NewEntryKey();
    Record_Code->SetText(QString());
    Record_Name->SetText(QString());
    // The caller reloads with CallDisplayType before the slide out starts.
    if (ReloadCaller)
        ReloadCaller(FrmRecordOptions.CallDisplayType);
    slideOut();
}

TFrmAddNewRecord *AddNewRecord(toolkit::TForm *listForm, const TRecordOptions &options,
                               std::function<void(int displayType)> reloadCaller)
{
    // Only one quick-add frame lives at a time. The previous one goes even if it still holds
    // entries.
    if (currentFrame)
        delete currentFrame.data();
    // The list form is both owner and parent, so the frame is freed with it.
    auto *frame = new TFrmAddNewRecord(listForm);
    frame->SetParent(listForm);
    frame->SetAlign(TAlignLayout::Contents);
    // The frame stays hidden until Show has set its entries and started the slide.
    frame->SetVisible(false);
    frame->ImgStringList->Clear();
    frame->Record_Code->SetTextPrompt(services::PickLangText(QStringLiteral("Code ID (Optional)|Kod (istenirse)")));
    frame->Record_Name->SetTextPrompt(services::PickLangText(QStringLiteral("Name/Description|isim/detay")));
    frame->FrmRecordOptions = options;
    frame->CallerFrm = listForm;
    frame->ReloadCaller = std::move(reloadCaller);
    // Recorded before Show, so the next AddNewRecord frees this frame.
    currentFrame = frame;
    frame->Show();
    return frame;
}

} // namespace shell::templates::detail
