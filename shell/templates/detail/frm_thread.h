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

    // ---- handlers
    void FormCreate();
    void FormShow();
    void BtnGoBackClick();
    void Thread_GUIDChange();
    void Navigate(const QString &command);
    void BtnAddNewRecordClick();
    void BtnDeleteRecordClick();
    void BtnThreadDetailsClick();
    void FieldFocus(const QString &fieldName, const char *event);
    void Thread_ImgClick();
    void Rec_LocationChange();
    void BtnPostThreadClick();
    void BtnUserActionsClick();
    void BtnExportPDFClick();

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

    // ---- screen
    toolkit::TRectangle *RecTopBar = nullptr;
    toolkit::TLabel *LblProjectName = nullptr;
    host::controls::TMvButton *BtnAddNewRecord = nullptr;
    host::controls::TMvButton *BtnDeleteRecord = nullptr;
    host::controls::TMvButton *BtnExportPDF = nullptr;
    host::controls::TMvButton *BtnPostThread = nullptr;
    host::controls::TMvButton *BtnThreadDetails = nullptr;
    host::controls::TMvButton *BtnGoBack = nullptr;
    toolkit::TLabel *LblBrowse = nullptr;
    toolkit::TLabel *LblRecordCount = nullptr;
    toolkit::TVertScrollBox *VertScrollBox = nullptr;
    toolkit::TLayout *LytThreadFields = nullptr;
    toolkit::TLabel *LblCoordinate = nullptr;
    host::controls::TMvImage *Thread_Img = nullptr;
    host::controls::TMvImage *DefaultImage = nullptr;
    host::controls::TMvProImageListViewer *ImgPlayer = nullptr;
    host::controls::TMvProImageList *MvOrImageList = nullptr;
    host::controls::TMvComboBox *CmbUserActionList = nullptr;
    host::controls::TMvButton *BtnUserActions = nullptr;
    host::controls::TMvButton *BtnFirstThread = nullptr;
    host::controls::TMvButton *BtnPriorThread = nullptr;
    host::controls::TMvButton *BtnNextThread = nullptr;
    host::controls::TMvButton *BtnLastThread = nullptr;

    toolkit::TLayout *FieldLayout(int number) const;
    host::controls::TMvSkinFMXEdit *Edit(const QString &name) const;

private:
    void buildParts();
    void buildFields();
    void fitFieldLayouts();
    toolkit::TLayout *makeFieldLayout(int number, float height);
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

    std::unique_ptr<toolkit::TStringList> imageList_;
};

// Opens the one thread form (made on first use with the application's main
// form as owner); caller nullptr: opened without a list.
TFrmThread *OpenThreadForm(const TThreadCaller *caller);
TFrmThread *CurrentThreadForm();

} // namespace shell::templates::detail
