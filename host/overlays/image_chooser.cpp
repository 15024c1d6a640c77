/*
 * A picture-picking overlay shared by the whole program through a guarded static pointer that each
 * Show call replaces with a fresh chooser. Pictures come from a file dialog or from camera and
 * library actions (DidFinishTaking, then PhotoTaken). Each picture joins the viewer's list
 * MvOrImageList, and a copy goes into the name list FImageList, which owns it as a child.
 * ImgOkayClick hands the result back: in list mode it refills the caller's image list and name
 * list and fires BtnAfterOkey, otherwise it copies the shown picture into the single target image.
 * Either way the chooser then hides.
 */
#include "host/overlays/image_chooser.h"

#include "host/controls/skin/skin_controls.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_image_list.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "host/forms/basis/basis_actions.h"
#include "host/forms/screen_form_text.h"
#include "host/overlays/overlay_classes.h"
#include "host/overlays/photo_sources.h"
#include "host/ui/screen_icons.h"
#include "platform/dialogs.h"
#include "toolkit/controls/image.h"
#include "toolkit/data/string_list.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/streaming/form_parts.h"

#include <QFileInfo>

#include <vector>

namespace host {

namespace {

constexpr int kMaxPictureWidth = 1024;

QPointer<TFrameImageChooser> &sharedChooser()
{
    // A function-local static, so the pointer lives for the whole program and reads null once the
    // chooser dies with its owner form.
    static QPointer<TFrameImageChooser> chooser;
    return chooser;
}

// A new chooser covering the form, replacing the one before (which may have
// gone with its own form already).
TFrameImageChooser &recreateChooser(toolkit::TComponent *owner)
{
    // Deleting through a pointer that already reads null does nothing, so a chooser freed with its
    // form is not freed twice.
    delete sharedChooser().data();
    auto *chooser = new TFrameImageChooser(owner);
    // Only a visual owner can parent the chooser; Contents alignment then makes it cover that
    // parent.
    if (auto *parent = qobject_cast<toolkit::TFmxObject *>(owner))
        chooser->SetParent(parent);
    chooser->SetAlign(toolkit::TAlignLayout::Contents);
    chooser->ResetNameList();
    sharedChooser() = chooser;
    return *chooser;
}

// The bars' parts show an icon each, centred at its own size.
void showChooserBarIcon(controls::TSkinFMXControl &part, toolkit::TBitmap &picture, ui::TScreenIcon role)
{
    // Auto-fit off keeps the 32-pixel icon at its own size instead of stretching it to the part.
    controls::CentreSkinParts(*part.SelfOwnMaterial());
    part.SelfOwnMaterial()->DrawPicParam()->SetIsAutoFit(false);
    picture.setImage(ui::ScreenIconImage(role, 32));
}

void clearNames(toolkit::TStringList &names)
{
    // Deletes only the copies this list owns (its children); objects borrowed from a caller's list
    // stay alive and are only dropped from the list.
    for (int i = 0; i < names.Count(); ++i)
        if (QObject *object = names.Objects(i); object && object->parent() == &names)
            delete object;
    names.Clear();
}

} // namespace

QImage ChooserPictureSize(const QImage &picture) { return PictureNoWiderThan(picture, kMaxPictureWidth); }

TFrameImageChooser::TFrameImageChooser(toolkit::TComponent *AOwner)
    : TLayout(AOwner), rawBitmap_(std::make_unique<toolkit::TBitmap>()),
      FImageList(std::make_unique<toolkit::TStringList>())
{
    // The form text creates the parts that FormPart looks up by name below.
    ReadScreenFormText(this, QStringLiteral(":/host/overlays/image_chooser.form"), OverlayPartClasses());
    using toolkit::FormPart;
    ImgContainer = FormPart<toolkit::TImage>(this, QStringLiteral("ImgContainer"));
    ImgPlayer = FormPart<controls::TMvProImageListViewer>(this, QStringLiteral("ImgPlayer"));
    MvOrImageList = FormPart<controls::TMvProImageList>(this, QStringLiteral("MvOrImageList"));
    ImgOkay = FormPart<controls::TSkinFMXImage>(this, QStringLiteral("ImgOkay"));
    ImgSelectFromGallery = FormPart<controls::TSkinFMXImage>(this, QStringLiteral("ImgSelectFromGallery"));
    ImgCaptureFromCamera = FormPart<controls::TSkinFMXImage>(this, QStringLiteral("ImgCaptureFromCamera"));
    BtnDeleteRecord = FormPart<controls::TSkinFMXButton>(this, QStringLiteral("BtnDeleteRecord"));
    ImgCloseFrame = FormPart<controls::TSkinFMXImage>(this, QStringLiteral("ImgCloseFrame"));
    BtnAfterOkey = FormPart<controls::TSkinFMXButton>(this, QStringLiteral("BtnAfterOkey"));
    TakePhotoFromLibraryAction = FormPart<TTakePhotoAction>(this, QStringLiteral("TakePhotoFromLibraryAction"));
    TakePhotoFromCameraAction = FormPart<TTakePhotoAction>(this, QStringLiteral("TakePhotoFromCameraAction"));
    ActionClearImage = FormPart<TBasisAction>(this, QStringLiteral("ActionClearImage"));
    showChooserBarIcon(*ImgCloseFrame, *ImgCloseFrame->Picture(), ui::TScreenIcon::Close);
    showChooserBarIcon(*ImgOkay, *ImgOkay->Picture(), ui::TScreenIcon::Confirm);
    showChooserBarIcon(*ImgSelectFromGallery, *ImgSelectFromGallery->Picture(), ui::TScreenIcon::PictureFile);
    showChooserBarIcon(*ImgCaptureFromCamera, *ImgCaptureFromCamera->Picture(), ui::TScreenIcon::Camera);
    showChooserBarIcon(*BtnDeleteRecord, *BtnDeleteRecord->NormalPicture(), ui::TScreenIcon::Delete);
}

TFrameImageChooser::~TFrameImageChooser()
{
    if (FImageList)
        clearNames(*FImageList);
}

void TFrameImageChooser::ResetNameList() { clearNames(*FImageList); }

void TFrameImageChooser::clearPicture()
{
    // Clears both the working bitmap and the shown one; the collected list is untouched.
    rawBitmap_->setImage(QImage());
    ImgContainer->Bitmap()->setImage(QImage());
}

void TFrameImageChooser::ShowChooser()
{
    clearPicture();
    SetVisible(true);
    BringToFront();
}

void TFrameImageChooser::ActionClearImageExecute(QObject *) { clearPicture(); }

void TFrameImageChooser::DidFinishTaking(QObject *Sender)
{
    // Senders other than a photo action are ignored.
    if (auto *action = qobject_cast<TTakePhotoAction *>(Sender))
        PhotoTaken(action->Bitmap()->image());
}

void TFrameImageChooser::ImgCloseFrameClick(QObject *)
{
    clearPicture();
    SetVisible(false);
}

void TFrameImageChooser::addNamed(const QString &name, const toolkit::TBitmap &picture)
{
    // A copy, so that reloading ImgContainer's bitmap or reusing rawBitmap_ later does not change
    // pictures already collected. Parenting it to the list lets clearNames delete it.
    auto *copy = new toolkit::TBitmap();
    copy->setImage(picture.image());
    copy->setParent(FImageList.get());
    FImageList->AddObject(name, copy);
}

void TFrameImageChooser::AddNewImageList(toolkit::TBitmap *xBitmap, const QString &BmpName)
{
    if (!xBitmap)
        return;
    MvOrImageList->Add(xBitmap);
    // Selects the newly added picture. Example: with two pictures already, the count becomes 3,
    // the index becomes 2, and an empty name gives "Photo2".
    ImgPlayer->SetItemIndex(MvOrImageList->Count() - 1);
    const QString name = BmpName.isEmpty() ? QStringLiteral("Photo%1").arg(ImgPlayer->ItemIndex()) : BmpName;
    addNamed(name, *xBitmap);
}

void TFrameImageChooser::ImgSelectFromGalleryClick(QObject *)
{
    const QStringList files = PictureFileDialog().Execute(OpenDialogFilter);
    // An empty result means the dialog was cancelled; only the first chosen file is used.
    if (files.isEmpty())
        return;
    ImgContainer->Bitmap()->LoadFromFile(files.first());
    // The entry is named after the file name with its extension, without the folder.
    AddNewImageList(ImgContainer->Bitmap(), QFileInfo(files.first()).fileName());
}

void TFrameImageChooser::ImgCaptureFromCameraClick(QObject *)
{
    const QStringList permissions = {permissionCamera_, permissionReadStorage_, permissionWriteStorage_};
    // The action runs only if every permission is granted; otherwise the user just sees a message.
    if (PermissionService().RequestPermissions(
            permissions, QStringLiteral("The app needs to access the camera to take a photo\r\n\r\n"
                                        "The app needs to load photo files from your device")))
        TakePhotoFromCameraAction->Execute();
    else
        platform::dialogs().showMessage(
            QStringLiteral("Cannot take picture because the required permissions are not granted"));
}

void TFrameImageChooser::ImgSelectFromLibraryClick()
{
    const QStringList permissions = {permissionReadStorage_, permissionWriteStorage_};
    if (PermissionService().RequestPermissions(permissions,
                                               QStringLiteral("The app needs to load photo files from your device")))
        TakePhotoFromLibraryAction->Execute();
    else
        platform::dialogs().showMessage(
            QStringLiteral("Cannot do photo editing because the required permissions are not granted"));
}

void TFrameImageChooser::PhotoTaken(const QImage &picture)
{
    // Both bitmaps take the size-limited picture, and the entry gets an automatic "Photo" name.
    const QImage sized = ChooserPictureSize(picture);
    rawBitmap_->setImage(sized);
    ImgContainer->Bitmap()->setImage(sized);
    AddNewImageList(rawBitmap_.get(), QString());
}

void TFrameImageChooser::BtnDeleteRecordClick(QObject *)
{
    if (MvOrImageList->Count() == 0)
        return;
    const int index = ImgPlayer->ItemIndex();
    // Guards against a viewer index out of step with the list, including -1 when nothing is
    // selected.
    if (index < 0 || index >= MvOrImageList->Count())
        return;
    MvOrImageList->Delete(index);
    // The name list can be shorter than the picture list, so its entry is removed only if one
    // exists at that index, and its object is deleted only if owned.
    if (index < FImageList->Count()) {
        if (QObject *object = FImageList->Objects(index); object && object->parent() == FImageList.get())
            delete object;
        FImageList->Delete(index);
    }
    // Selects the last remaining picture, or -1 once the list is empty.
    ImgPlayer->SetItemIndex(MvOrImageList->Count() - 1);
}

void TFrameImageChooser::ImgOkayClick(QObject *)
{
    // List mode wins whenever a target image list is set, even if ThreadImg is set too.
    if (ThreadImgList) {
        ThreadImgList->Clear();
        for (int i = 0; i < MvOrImageList->Count(); ++i)
            ThreadImgList->Add(MvOrImageList->Picture(i));
        if (ThreadImgObjList) {
            // Read every entry before the target's own pictures go: the
            // chooser's list may hold them.
            struct Entry {
                QString name;
                QObject *object;
                bool isPicture;
                QImage picture;
            };
            // Pictures are stored by value and other objects by pointer, so clearing the caller's
            // list below cannot invalidate what is about to be written back into it.
            std::vector<Entry> entries;
            for (int i = 0; i < FImageList->Count(); ++i) {
                QObject *object = FImageList->Objects(i);
                auto *picture = qobject_cast<toolkit::TBitmap *>(object);
                entries.push_back({FImageList->Strings(i), picture ? nullptr : object, picture != nullptr,
                                   picture ? picture->image() : QImage()});
            }
            // Deletes the caller's owned copies, which may be exactly the objects the chooser's
            // name list borrowed.
            clearNames(*ThreadImgObjList);
            for (const Entry &entry : entries) {
                QObject *object = entry.object;
                if (entry.isPicture) {
                    auto *copy = new toolkit::TBitmap();
                    copy->setImage(entry.picture);
                    copy->setParent(ThreadImgObjList.data());
                    object = copy;
                }
                // Non-picture objects are passed back as the same pointer, not copied.
                ThreadImgObjList->AddObject(entry.name, object);
            }
        }
        // Tag 1 tells the receiving list that the user confirmed.
        ThreadImgList->SetTag(1);
        // The script's handler may free the chooser with the button.
        const QPointer<TFrameImageChooser> alive(this);
        (void)BtnAfterOkey->OnClick.fire(BtnAfterOkey);
        if (!alive)
            return;
    } else if (ThreadImg) {
        // Copies the shown image into the target; with nothing picked, this writes an empty image.
        ThreadImg->Bitmap()->setImage(ImgContainer->Bitmap()->image());
    }
    SetVisible(false);
}

void TOverlayImageChooser::ShowImageChooser(toolkit::TForm *sender, controls::TMvImage *imageViewer)
{
    // The calling form becomes the owner that the new chooser covers.
    host::ShowImageChooser(sender, imageViewer);
}

TFrameImageChooser *SharedImageChooser() { return sharedChooser().data(); }

void ShowImageChooser(toolkit::TComponent *AOwner, controls::TMvImage *Image)
{
    TFrameImageChooser &chooser = recreateChooser(AOwner);
    // A single-image chooser, so any list targets stay unset on this fresh object.
    chooser.ThreadImg = Image;
    chooser.ShowChooser();
    chooser.ResetNameList();
}

void ShowImageListChooser(toolkit::TComponent *AOwner, controls::TMvProImageList *ImageList,
                          toolkit::TStringList *Names, const toolkit::TNotifyEvent &OnAfterOk)
{
    TFrameImageChooser &chooser = recreateChooser(AOwner);
    chooser.ThreadImgList = ImageList;
    // The caller's name list itself is kept; ImgOkayClick rewrites it in place.
    chooser.ThreadImgObjList = Names;
    // An empty event leaves the button's handler from the form text in place.
    if (OnAfterOk)
        chooser.BtnAfterOkey->OnClick = OnAfterOk;
    chooser.ResetNameList();
    if (Names) {
        for (int i = 0; i < Names->Count(); ++i) {
            const QString name = Names->Strings(i);
            // Objects are borrowed by pointer, not copied, so clearNames on the chooser's list
            // leaves them alone.
            chooser.NameList().AddObject(name, Names->Objects(i));
            // Only named entries bring a picture. Example: names "a", "", "c" with three pictures
            // put pictures 0 and 2 into the viewer, and the index set below is then 1.
            if (!name.isEmpty() && ImageList && i < ImageList->Count())
                chooser.MvOrImageList->Add(ImageList->Picture(i));
        }
    }
    // The pictures brought along show, the last in front, as after adding
    // one: otherwise none could be seen or deleted until one more was added.
    chooser.ImgPlayer->SetItemIndex(chooser.MvOrImageList->Count() - 1);
    chooser.ShowChooser();
}

} // namespace host
