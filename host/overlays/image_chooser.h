#pragma once
// TFrameImageChooser: the frame where the user picks one picture for an
// image, or a list of named pictures for an image list, from picture files,
// the camera or the photo library. One chooser serves the whole program; it
// is owned by the form it covers, and the program-wide reference to it is a
// guarded pointer, so a chooser freed with its form is never freed again.
//
// The names of the list travel with a picture object each; the pictures
// copied into a caller's name list belong to that list (its children).

#include "host/app/api/image_chooser.h"
#include "toolkit/controls/layout.h"
#include "toolkit/events.h"

#include <QPointer>

#include <memory>

namespace toolkit {
class TBitmap;
class TImage;
class TStringList;
} // namespace toolkit

namespace host {

class TBasisAction;
class TTakePhotoAction;
namespace controls {
class TMvImage;
class TMvProImageList;
class TMvProImageListViewer;
class TSkinFMXButton;
class TSkinFMXImage;
} // namespace controls

class TFrameImageChooser : public toolkit::TLayout {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TFrameImageChooser(toolkit::TComponent *AOwner = nullptr);
    ~TFrameImageChooser() override;

    // The single-picture target, or the list targets.
    QPointer<controls::TMvImage> ThreadImg;
    QPointer<controls::TMvProImageList> ThreadImgList;
    QPointer<toolkit::TStringList> ThreadImgObjList;

    // A copy of the bitmap joins the list under the name ("Photo" and the
    // viewer's index when empty) and is shown.
    Q_INVOKABLE void AddNewImageList(toolkit::TBitmap *xBitmap, const QString &BmpName);
    // Shows the chooser with nothing picked yet.
    void ShowChooser();

    // The handlers the form text names.
    Q_INVOKABLE void ImgSelectFromGalleryClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ImgCaptureFromCameraClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnDeleteRecordClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ImgOkayClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ImgCloseFrameClick(QObject *Sender = nullptr);
    Q_INVOKABLE void ActionClearImageExecute(QObject *Sender = nullptr);
    // A photo action (the sender) has taken its picture.
    Q_INVOKABLE void DidFinishTaking(QObject *Sender);
    void ImgSelectFromLibraryClick();
    // A picture from the camera or the library: at most 1024 wide.
    void PhotoTaken(const QImage &picture);

    toolkit::TStringList &NameList() const { return *FImageList; }
    toolkit::TBitmap &RawBitmap() const { return *rawBitmap_; }
    void ResetNameList();

    toolkit::TImage *ImgContainer = nullptr;
    controls::TMvProImageListViewer *ImgPlayer = nullptr;
    controls::TMvProImageList *MvOrImageList = nullptr;
    controls::TSkinFMXImage *ImgOkay = nullptr;
    controls::TSkinFMXImage *ImgSelectFromGallery = nullptr;
    controls::TSkinFMXImage *ImgCaptureFromCamera = nullptr;
    controls::TSkinFMXButton *BtnDeleteRecord = nullptr;
    controls::TSkinFMXImage *ImgCloseFrame = nullptr;
    controls::TSkinFMXButton *BtnAfterOkey = nullptr;
    TTakePhotoAction *TakePhotoFromLibraryAction = nullptr;
    TTakePhotoAction *TakePhotoFromCameraAction = nullptr;
    TBasisAction *ActionClearImage = nullptr;
    QString OpenDialogFilter = QStringLiteral("jpeg|*.jpg;*.jpeg|bitmap|*.bmp");

private:
    void clearPicture();
    void addNamed(const QString &name, const toolkit::TBitmap &picture);

    QString appBasePath_;
    std::unique_ptr<toolkit::TBitmap> rawBitmap_;
    QString permissionCamera_;
    QString permissionReadStorage_;
    QString permissionWriteStorage_;
    std::unique_ptr<toolkit::TStringList> FImageList;
};

// The program's one chooser; nil when none is alive.
TFrameImageChooser *SharedImageChooser();
void ShowImageChooser(toolkit::TComponent *AOwner, controls::TMvImage *Image);
void ShowImageListChooser(toolkit::TComponent *AOwner, controls::TMvProImageList *ImageList,
                          toolkit::TStringList *Names, const toolkit::TNotifyEvent &OnAfterOk = {});

// The script API's road to the shared chooser.
class TOverlayImageChooser final : public IImageChooser {
public:
    void ShowImageChooser(toolkit::TForm *sender, controls::TMvImage *imageViewer) override;
};

// A picture wider than 1024 scaled to that width, aspect kept (rounded).
QImage ChooserPictureSize(const QImage &picture);

} // namespace host
