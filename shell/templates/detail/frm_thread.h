#pragma once
// TFrmThread: the entry form for threads, the free records that tie a
// moment of work to the firm's other records. One form exists at a time
// and is reused; each opening runs its creation handler again. The
// "THREADS" parameters choose the shown and disabled fields and carry
// script hooks around creation, showing, field focus, guides and posting.
//
// A post that does not reach the cloud (refused, cancelled by a hook, the
// media server out of reach or refusing a picture) keeps the form, its input,
// its pictures and the post button.

#include "shell/templates/detail/thread_caller.h"
#include "shell/typed_entries.h"
#include "toolkit/types.h"

#include <QList>
#include <QPointer>
#include <QSize>

#include <functional>
#include <memory>

namespace host {
class TFrameMorvaneFailed;
class TFrameMorvaneSuccessful;
class TUxMapView;
namespace controls {
class TMvButton;
class TMvComboBox;
class TMvImage;
class TMvLabel;
class TMvProImageList;
class TMvProImageListViewer;
class TMvSkinFMXEdit;
} // namespace controls
} // namespace host

namespace services {
class TMvJSONQuery;
}

namespace toolkit {
class TLabel;
class TLayout;
class TRectangle;
class TStringList;
class TVertScrollBox;
} // namespace toolkit

namespace shell::templates::detail {

inline constexpr QSize kThreadFormMinimum{380, 300};

class TFrmThread final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmThread")

public:
    explicit TFrmThread(toolkit::TComponent *AOwner);
    ~TFrmThread() override;

    // ---- public and published operations
    void FillSelectedInfo(int xGuideSource);
    void SetupFormTemplate();
    void ReAlignThreadFields() {}
    Q_INVOKABLE void CommonGuideCall(int GuideForm, const QString &buttonName);
    Q_INVOKABLE void BtnAfterOkeyClick();

    // ---- handlers: the form text binds its events to these by name.
    void FormCreate();
    void FormShow();
    // Escape closes what lies over the fields (the picture chooser), else it
    // goes back as the back button does.
    Q_INVOKABLE void FormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    Q_INVOKABLE void BtnGoBackClick(QObject *Sender = nullptr);
    // The window's close, like the back button, asks before entries typed
    // and not posted are lost.
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose);
    // What the fields show now is what the form was given (opened, cleared,
    // a thread navigated to, a post done): nothing typed yet.
    void RememberEntries();
    // Entries typed, picked or pictures chosen since, and not posted.
    bool HoldsTypedEntries() const;
    Q_INVOKABLE void Thread_GUIDChange(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnFirstThreadClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnPriorThreadClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnNextThreadClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnLastThreadClick(QObject *Sender = nullptr);
    void Navigate(const QString &command);
    Q_INVOKABLE void BtnAddNewRecordClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnDeleteRecordClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnThreadDetailsClick(QObject *Sender = nullptr);
    // The nine guide buttons: the sender names the guide.
    Q_INVOKABLE void GuideButtonClick(QObject *Sender);
    // Entering and leaving any field: the sender names the field's hooks.
    Q_INVOKABLE void Thread_QuantityEnter(QObject *Sender);
    Q_INVOKABLE void Thread_QuantityExit(QObject *Sender);
    Q_INVOKABLE void Thread_ImgClick(QObject *Sender = nullptr);
    Q_INVOKABLE void Rec_LocationChange(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnPostThreadClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnUserActionsClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnExportPDFClick(QObject *Sender = nullptr);

    void ClearForm(bool withLocation);
    QString ThreadGUID() const;

    // ---- fields
    bool ParamFormMapViewIsActive = false;
    QString BackFormSelectedFilter;
    QString BackFormGUIDFiledValue;
    QPointer<toolkit::TForm> BackForm;
    // The thread being entered and the last navigated one; a navigated
    // thread becomes the one posted, so both may hold the same dataset.
    std::shared_ptr<services::TMvJSONQuery> ThreadDataQry;
    std::shared_ptr<services::TMvJSONQuery> NavigateDataQry;
    QObject *FormMapView = nullptr;
    host::TUxMapView *FormUxMapView = nullptr;
    QPointer<host::TFrameMorvaneSuccessful> ThreadSuccessScreen;
    QPointer<host::TFrameMorvaneFailed> ThreadFailedScreen;
    toolkit::TStringList *FImageList = nullptr;
    std::function<void()> RefreshCaller;
    // Opens a guide list (kind, record option); the default asks the
    // application object for a guide list without filter.
    std::function<void(int kind, int recordOption)> OpenGuide;
    // Starts the location manager's sensor (shell/loading); the place is
    // taken from LocationValue at once, not awaited.
    std::function<void()> StartLocationSensor;
    // Opens the detail form for this thread's details.
    std::function<void(TFrmThread &)> OpenDetails;

    // ---- screen: the parts the form text made, looked up once it is read.
    QPointer<toolkit::TRectangle> RecTopBar;
    QPointer<toolkit::TLabel> LblProjectName;
    QPointer<host::controls::TMvButton> BtnAddNewRecord;
    QPointer<host::controls::TMvButton> BtnDeleteRecord;
    QPointer<host::controls::TMvButton> BtnExportPDF;
    QPointer<host::controls::TMvButton> BtnPostThread;
    QPointer<host::controls::TMvButton> BtnThreadDetails;
    QPointer<host::controls::TMvButton> BtnGoBack;
    QPointer<toolkit::TLabel> LblBrowse;
    QPointer<toolkit::TLabel> LblRecordCount;
    QPointer<toolkit::TVertScrollBox> VertScrollBox;
    QPointer<toolkit::TLayout> LytThreadFields;
    QPointer<toolkit::TLabel> LblCoordinate;
    QPointer<host::controls::TMvImage> Thread_Img;
    QPointer<host::controls::TMvImage> DefaultImage;
    QPointer<host::controls::TMvProImageListViewer> ImgPlayer;
    QPointer<host::controls::TMvProImageList> MvOrImageList;
    QPointer<host::controls::TMvComboBox> CmbUserActionList;
    QPointer<host::controls::TMvButton> BtnUserActions;
    QPointer<host::controls::TMvButton> BtnFirstThread;
    QPointer<host::controls::TMvButton> BtnPriorThread;
    QPointer<host::controls::TMvButton> BtnNextThread;
    QPointer<host::controls::TMvButton> BtnLastThread;

    toolkit::TLayout *FieldLayout(int number) const;
    host::controls::TMvSkinFMXEdit *Edit(const QString &name) const;

private:
    void findParts();
    void fitFieldLayouts();
    // ResumeLocalEvent := true, then the hook text of ("THREADS.SCRIPT." +
    // part, event) in a new scripter; answers ResumeLocalEvent afterwards
    // (true when there is no hook).
    bool runHook(const QString &part, const QString &event, const QString &formName);
    // Uploads the shown pictures not in the cloud yet; answers the numbers
    // of those the media server did not take. Raises when an upload cannot
    // reach the media server.
    QList<int> uploadNewPictures();
    // The picture list text of a post once every picture is in the cloud.
    QString pictureListText() const;
    bool prepareRow(const QString &pictureList);
    void postFinished(bool posted);
    void loadPictures();
    void resetPictures();
    // Whether the form may go: typed entries are lost only when the user
    // says so.
    bool mayLeaveEntries();

    std::unique_ptr<toolkit::TStringList> imageList_;
    // The key a new thread of the entry on screen is posted under: made when
    // the entry is begun, kept while its post is tried again.
    QString entryKey_;
    TTypedEntries entries_;
    QStringList rememberedPictures_;
};

// Opens the one thread form (made on first use with the application's main
// form as owner); caller nullptr: opened without a list.
TFrmThread *OpenThreadForm(const TThreadCaller *caller);
TFrmThread *CurrentThreadForm();

} // namespace shell::templates::detail
