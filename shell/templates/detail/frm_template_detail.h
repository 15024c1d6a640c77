#pragma once
// T_FrmBaseTemplateXDetail: one record of a firm's kind as a page of input
// fields named exactly like the record's columns, so that the form field
// binding moves values between the record and the page by name. The user
// changes or enters the record, posts it, deletes it, picks related records
// through guide lists and attaches a picture. Project parameters of the
// kind's table word choose the shown, disabled, captioned and preset fields
// and carry the script hooks.
//
// A failed or cancelled post keeps the page and its input and enables the
// post button again; the record is sent by the JSON writer of the dataset.

#include "shell/templates/detail/detail_caller.h"
#include "shell/templates/detail/detail_pages.h"
#include "shell/typed_entries.h"
#include "toolkit/controls/grid.h"
#include "toolkit/forms/form.h"

#include <QImage>
#include <QPointer>
#include <QSize>

#include <map>
#include <memory>

namespace host {
class TFrameMorvaneFailed;
class TFrameMorvaneSuccessful;
namespace controls {
class TMvImage;
class TMvSkinFMXEdit;
class TMvButton;
} // namespace controls
} // namespace host

namespace services {
class TMvJSONQuery;
}

namespace toolkit {
class TLayout;
class TPanel;
class TStringGrid;
class TTabControl;
class TTabItem;
} // namespace toolkit

namespace shell::templates::detail {

inline constexpr QSize kDetailFormMinimum{340, 300};

class T_FrmBaseTemplateXDetail final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "T_FrmBaseTemplateXDetail")

public:
    explicit T_FrmBaseTemplateXDetail(toolkit::TComponent *AOwner);
    ~T_FrmBaseTemplateXDetail() override;

    // ---- published operations
    Q_INVOKABLE void ClearForm();
    Q_INVOKABLE void GuideCallAfterDo();
    Q_INVOKABLE void SetComboxItems();
    // ---- public operations
    void SetFormOptions();
    void PageControlShowPage();
    void SetBarcodeButton();

    // ---- handlers
    Q_INVOKABLE void BtnGoBackClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnPostDetailClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnAddNewRecordClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnDeleteClick(QObject *Sender = nullptr);
    // Every group guide button, and the employee guide button: the field
    // that holds the pressed button waits for the pick.
    Q_INVOKABLE void BtnActivityGroupClick(QObject *Sender);
    Q_INVOKABLE void BtnTaskEmployeeClick(QObject *Sender);
    void GuideButtonClick(host::controls::TMvSkinFMXEdit *guideField, int guidedKind);
    Q_INVOKABLE void Record_ImageClick(QObject *Sender = nullptr);
    Q_INVOKABLE void StringGridDetailCellClick(toolkit::TColumn *Column, int Row);
    void StringGridDetailCellClick(int row);
    // Escape closes what lies over the page (the picture chooser), else it
    // goes back as the back button does.
    Q_INVOKABLE void FormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    // The window's close, like the back button, asks before entries typed
    // and not posted are lost.
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose);
    // What the page shows now is what it was given (a record loaded, a new
    // one cleared): nothing typed yet.
    void RememberEntries();
    // Entries typed or a picture chosen since, and not posted.
    bool HoldsTypedEntries() const;

    // The table word W of the shown kind.
    QString TemplateWord() const;
    // The input named like a column of the shown record; nullptr when none.
    toolkit::TControl *Input(const QString &name) const;
    toolkit::TTabItem *Page(int kind) const;

    // ---- fields
    int CallTemplateDetail = 0;
    QString CommonGUIDFieldValue;
    QString BackFormGUIDFiledValue;
    QString FieldNamePrefixStr;
    QPointer<toolkit::TForm> BackForm;
    std::unique_ptr<services::TMvJSONQuery> TemplateDataQry;
    std::unique_ptr<services::TMvJSONQuery> GridDataQry;
    std::unique_ptr<services::TMvJSONQuery> ParamFieldDefaultsMemTable;
    QPointer<host::controls::TMvSkinFMXEdit> CommonGUID;
    QPointer<host::controls::TMvSkinFMXEdit> GuideCallerEdit;
    int GuideCalledTemplate = 0;
    QPointer<host::controls::TMvSkinFMXEdit> BarcodeTargetEdit;
    bool ParamAddNewImageIsActive = false;
    int ParamRESTRICT_RECORDS = 0;
    QString ParamEnableFieldsForTopUserOnEdit;
    QPointer<host::TFrameMorvaneSuccessful> DetailSuccessScreen;
    QPointer<host::TFrameMorvaneFailed> DetailFailedScreen;
    QString PageTitle;
    // Presses the calling list's ImgRefresh (from the caller).
    std::function<void()> RefreshCaller;
    // Opens the guide list of a kind; the default asks the application
    // object (OpenForm, guide display, read only, no filter).
    std::function<void(int kind)> OpenGuide;

    // ---- screen
    QPointer<toolkit::TLayout> LytTopBar;
    QPointer<host::controls::TMvButton> BtnGoBack;
    QPointer<host::controls::TMvButton> BtnPostDetail;
    QPointer<host::controls::TMvButton> BtnAddNewRecord;
    QPointer<host::controls::TMvButton> BtnDelete;
    QPointer<toolkit::TPanel> PnlBack;
    QPointer<toolkit::TTabControl> PageControl;
    QPointer<toolkit::TPanel> PnlImageUpload;
    QPointer<host::controls::TMvImage> Record_Image;
    QPointer<host::controls::TMvImage> DefaultImage;
    // On the thread-detail page, made with the pages.
    QPointer<toolkit::TStringGrid> StringGridDetail;

private:
    void findParts();
    void buildPage(const TDetailPage &page);
    void buildField(const TDetailPage &page, const TDetailField &field, toolkit::TControl *parent, float top);
    // The input of a field: an edit with its guide and scan buttons, a
    // memo, a combo or a date edit, on the field's row.
    toolkit::TControl *makeInput(const TDetailPage &page, const TDetailField &field, toolkit::TLayout *row);
    host::controls::TMvSkinFMXEdit *makeEdit(const TDetailPage &page, const TDetailField &field,
                                            toolkit::TLayout *row);
    void addGuideButton(const TDetailPage &page, bool group, host::controls::TMvSkinFMXEdit *field,
                        toolkit::TLayout *row);
    void addScanButton(const TDetailPage &page, toolkit::TLayout *row);
    toolkit::TControl *makeCombo(const TDetailField &field);
    // The field that holds the guide button `guideButton`; nullptr when none.
    host::controls::TMvSkinFMXEdit *guidedField(const QObject *guideButton) const;
    // Steps 1 to 7 of a post on the main thread: the row to send, or false
    // when nothing is to be sent.
    bool preparePostedRow(const QString &storedPicturePath);
    bool prepareRowToEdit();
    bool prepareNewRow();
    bool runPostHook();
    // pictureLost: the media server did not take the chosen picture, so the
    // record goes out without it.
    void sendRecord(const QString &json, bool pictureLost);
    void postFailed(const QString &message);
    // The record is stored but its picture is not: the user is told, and the
    // form stays on the stored record with the picture for another post.
    void keepForThePicture();
    void goBack();
    // Whether the form may go: typed entries are lost only when the user
    // says so.
    bool mayLeaveEntries();
    void loadThreadDetails();

    std::map<int, toolkit::TTabItem *> pages_;
    // The key a new record of the entry on screen is posted under: made when
    // the entry is begun, kept while its post is tried again.
    QString entryKey_;
    // The shared chooser fills a single picture without marking it: a
    // picture that differs from the one shown when it opened is new.
    QImage pictureBeforeChooser_;
    bool chooserOpened_ = false;
    TTypedEntries entries_;
    QImage rememberedPicture_;
};

// Creates, fills and shows a new detail form for the caller, owned by the
// application's main form; the detail form shown before is freed. The
// profile caller shows the signed-in member's record.
T_FrmBaseTemplateXDetail *ShowTemplateDetail(const TDetailCaller &caller);
// The detail form shown now, or nullptr.
T_FrmBaseTemplateXDetail *CurrentTemplateDetail();

} // namespace shell::templates::detail
