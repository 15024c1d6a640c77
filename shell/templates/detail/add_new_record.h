#pragma once
// TFrmAddNewRecord: the small frame that slides up over a template list
// when the user presses "+" on a list that allows quick adds. It asks for a
// code (a fresh one is proposed) and a name, optionally takes pictures, and
// creates the record with one insert of the kind; the list then reloads.
//
// Pictures are uploaded first; while the media server refuses one, or
// cannot be reached, nothing is sent and the entries and pictures stay for
// another try. A refused insert keeps the entries too.

#include "services/selected_info.h"
#include "shell/typed_entries.h"
#include "toolkit/controls/layout.h"
#include "toolkit/forms/form.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>

namespace host::controls {
class TFloatAnimation;
class TMvButton;
class TMvImage;
class TMvProImageList;
class TMvProImageListViewer;
class TMvSkinFMXEdit;
} // namespace host::controls

namespace toolkit {
class TRectangle;
class TStringList;
} // namespace toolkit

namespace shell::templates::detail {

// What the list form hands over, in this order.
struct TRecordOptions {
    QString FormReferenceFieldName;
    QString BackFormGUIDFiledValue;
    QString FormCodeFieldName;
    QString FormNameFieldName;
    QString FieldNamePrefixStr;
    int CallTemplate = 0;
    QPointer<services::TPSelectedInfo> GlobalSelectedInfo;
    int CallDisplayType = 0;
    bool ParamAddNewImageIsActive = false;
};

// The record text of a quick add: code, name, the reference when there is
// one, the picture list when there are pictures, the selected records of a
// threads-view list (kind 14), the place when it has at least 4 characters,
// and last the record's key (prefix + "_GUID") when one is given; all
// texts.
QString QuickAddRecordJSON(const TRecordOptions &options, const QString &code, const QString &name,
                           const QString &pictureList, const QString &location, const QString &key);

class TFrmAddNewRecord final : public toolkit::TLayout, public TEntryHolder {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmAddNewRecord")

public:
    explicit TFrmAddNewRecord(toolkit::TComponent *AOwner);
    ~TFrmAddNewRecord() override;

    void Show();
    bool DialogKey(quint16 key) override;
    // A code or name other than shown at the opening, or pictures taken,
    // while the frame is up.
    bool HoldsTypedEntries() const override;
    Q_INVOKABLE void BtnAfterOkeyClick();
    Q_INVOKABLE void BtnPostNewRecordClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnTakeImgClick(QObject *Sender = nullptr);
    Q_INVOKABLE void RecBodyClick(QObject *Sender = nullptr);
    // The slide has ended: it is switched off, and a frame sliding out is
    // hidden.
    Q_INVOKABLE void FloatContainerAnimationFinish(QObject *Sender = nullptr);

    TRecordOptions FrmRecordOptions;
    float LayoutStartPosition = 0;
    bool isOnClose = false;
    toolkit::TStringList *ImgStringList = nullptr;
    QPointer<toolkit::TForm> CallerFrm;
    // Reloads the caller's list (LoadFormOnStyle with the display type).
    std::function<void(int displayType)> ReloadCaller;

    QPointer<toolkit::TRectangle> RecBody;
    QPointer<toolkit::TRectangle> RecMenuContainer;
    QPointer<host::controls::TMvImage> DefaultImage;
    QPointer<toolkit::TLayout> LytAddRecord;
    QPointer<host::controls::TMvSkinFMXEdit> Record_Code;
    QPointer<host::controls::TMvSkinFMXEdit> Record_Name;
    QPointer<host::controls::TMvProImageListViewer> NewImgList;
    QPointer<toolkit::TLayout> LytRight;
    QPointer<host::controls::TMvButton> BtnTakeImg;
    QPointer<host::controls::TMvButton> BtnPostNewRecord;
    QPointer<toolkit::TLayout> LytBottomReference;
    QPointer<host::controls::TMvProImageList> ImgList;
    // Slides RecMenuContainer in and out (its Position.Y, 0.1 s).
    QPointer<host::controls::TFloatAnimation> FloatContainerAnimation;

private:
    void findParts();
    // Uploads the shown pictures not in the cloud yet; answers the numbers
    // of those the media server did not take. Raises when an upload cannot
    // reach the media server.
    QList<int> uploadNewPictures();
    // The ids of the pictures, separated by ",", once all are in the cloud.
    QString pictureList() const;
    void slideBetween(float from, float to);
    // Slides the frame out, whatever it holds.
    void slideOut();
    // A tap beside the frame or Escape: what was typed or chosen and not
    // posted goes only when the user says so.
    bool mayCloseWithEntries();

    std::unique_ptr<toolkit::TStringList> imgStringList_;
    // The key the record on the frame is posted under: made when the frame
    // shows, kept while its post is tried again.
    QString entryKey_;
    TTypedEntries entries_;
};

// Frees the frame of the previous opening, makes a new one on the list
// form (owner and parent), copies the options in and shows it.
TFrmAddNewRecord *AddNewRecord(toolkit::TForm *listForm, const TRecordOptions &options,
                               std::function<void(int displayType)> reloadCaller);

} // namespace shell::templates::detail
