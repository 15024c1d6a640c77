#pragma once
// T_FrmBaseTemplateForm: the built-in list screen of one kind of record
// (items, products, customers... threads view, Pollex records). It loads
// the kind's records from the cloud and shows them in the plain list, the
// styled list or the basket; the user sorts, searches, refreshes, picks a
// record (for a thread entry, for the screen that asked for it, for the
// survey form, or only for a script), edits or adds records, runs the
// project's user actions, posts a basket and exports the list as CSV.
// Project parameters under the template name switch options on and carry
// the hook scripts.
//
// The opener drives it: create the kind's subclass (template_form_kinds.h),
// store CustomOpenParams (kind 13: then SetupTemplate(ftBaseCustoms)), set
// caption, BackForm and the options, SetFormOptions, copy the calling
// list's browse text and selected record, LoadFormOnStyle, ShowModal.

#include "host/app/open_form_params.h"
#include "services/json_query.h"
#include "host/controls/lists/skin_list_view.h"
#include "shell/templates/template_rows.h"
#include "shell/typed_entries.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/forms/form.h"
#include "toolkit/geometry.h"

#include <QImage>
#include <QPointer>

#include <memory>
#include <vector>

namespace host {
class TFrameMorvaneFailed;
class TFrameMorvaneSuccessful;
class TMvProListView;
class TMvProListViewDesignerPanel;
class TSkinFMXItemDesignerPanel;
class TSkinItem;
namespace controls {
class TMvProButton;
class TMvProImage;
class TMvProLabel;
class TMvProSearchEdit;
class TSkinFMXEdit;
class TSkinImageList;
} // namespace controls
} // namespace host

namespace toolkit {
class TButton;
class TComboBox;
class TFmxObject;
class TImage;
class TLabel;
class TLayout;
class TListBox;
class TListBoxItem;
class TListView;
class TListViewItem;
class TListItemDrawable;
class TProgressBar;
class TRectangle;
class TSearchBox;
class TSpeedButton;
class TTimer;
} // namespace toolkit

namespace shell::templates {

class TFrmProgressScreen;
struct TBasketRowValues;

class T_FrmBaseTemplateForm : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "T_FrmBaseTemplateForm")

public:
    // The subclasses pass their kind; 0 leaves the kind to the opener.
    T_FrmBaseTemplateForm(toolkit::TComponent *AOwner, services::TFormTemplate kind);
    ~T_FrmBaseTemplateForm() override;

    // ---- open options and record context (public, as the opener and the
    // forms opened from this one use them)
    services::TFormTemplate CallTemplate = services::ftNone;
    host::TFormDisplayType CallDisplayType = host::fdtNone;
    host::TFormRecordOption CallRecordOption = host::froReadOnly;
    host::TFormFilterOption CallFilterOption = host::ffoNoFilter;
    host::TFormListObject CallListObject = host::loDefault;
    QPointer<toolkit::TForm> BackForm;
    QPointer<host::TOpenFormParams> CustomOpenParams;
    QString EditGUIDFieldValue;
    QString FormGUIDFieldValue;
    QString FormNameFieldValue;
    QString FormCodeFieldValue;
    QString FormSelectedFilter;
    QString BackFormGUIDFiledValue;
    QString BackFormSelectedFilter;
    QString FieldNamePrefixStr;
    // The detail form opened from this list (kept by the detail form).
    QPointer<toolkit::TForm> FrmTemplateDetail;

    // ---- screen parts: what the form text made, looked up once it is read
    QPointer<toolkit::TLayout> LytTopBar;
    QPointer<toolkit::TSpeedButton> BtnGoBack;
    QPointer<toolkit::TComboBox> CmbSortField;
    QPointer<toolkit::TSpeedButton> ImgRefresh;
    QPointer<toolkit::TSpeedButton> BtnSortData;
    QPointer<toolkit::TSpeedButton> BtnFormMenu;
    QPointer<toolkit::TLabel> LblBrowse;
    QPointer<toolkit::TLabel> LblRecordCount;
    QPointer<toolkit::TLabel> LblProjectName;
    QPointer<toolkit::TRectangle> RecBody;
    QPointer<toolkit::TListView> FormListView;
    QPointer<toolkit::TLayout> LytProListView;
    QPointer<host::TMvProListView> FormProlistView;
    QPointer<host::TMvProListViewDesignerPanel> ProListDesigner;
    QPointer<host::controls::TMvProSearchEdit> EdtSearch;
    QPointer<toolkit::TListBox> FormListBasket;
    QPointer<toolkit::TSearchBox> FormSearchBox;
    QPointer<host::controls::TMvProButton> BtnAddNewRecord;
    QPointer<toolkit::TProgressBar> FormProgress;
    QPointer<toolkit::TRectangle> RecBottomBar;
    QPointer<toolkit::TLabel> LblTotal;
    QPointer<toolkit::TButton> BtnPost;
    QPointer<toolkit::TLayout> PnlFormActions;
    QPointer<toolkit::TComboBox> CmbUserActionList;
    QPointer<toolkit::TButton> BtnUserActions;
    QPointer<toolkit::TLabel> LblActionDescription;
    // The rows' symbol pictures: blue, green, red and yellow circles.
    QPointer<host::controls::TSkinImageList> ImgList;
    QPointer<toolkit::TSearchBox> ListViewSearchBox;
    QPointer<TFrmProgressScreen> FrmProgressScreenBaseTemplate;
    QPointer<host::TFrameMorvaneSuccessful> TemplateSuccessScreen;
    QPointer<host::TFrameMorvaneFailed> TemplateFailedScreen;

    // ---- operations
    void SetupTemplate(services::TFormTemplate TemplateForm);
    void SetFormOptions();
    void LoadFormOnStyle(host::TFormDisplayType DisplayType);
    void FillDataToLists();
    QString GetSortOrderStrForSQL() const;
    void GuideValuesTransferToBackForm();
    void SetupFormTemplate();
    QString fFormTemplateName() const;
    void ListViewToExcel();

    // ---- handlers: the form text binds its events to these by name
    Q_INVOKABLE void BtnSortDataClick(QObject *Sender = nullptr);
    Q_INVOKABLE void CmbSortFieldChange(QObject *Sender = nullptr);
    Q_INVOKABLE void ImgRefreshClick(QObject * = nullptr) { LoadFormOnStyle(CallDisplayType); }
    Q_INVOKABLE void EdtSearchChange(QObject *Sender = nullptr);
    // Typing in the plain list's search box (the list makes the box, so
    // the code binds it).
    Q_INVOKABLE void ListViewSearchBoxChangeTracking(QObject *Sender = nullptr);
    void OnSearchBoxChangeTracking();
    // Bound in code: the event passes the click's place, which a form text
    // cannot bind.
    Q_INVOKABLE void FormListViewItemClickEx(QObject *Sender, int ItemIndex, const toolkit::TPointF &LocalClickPos,
                                             toolkit::TListItemDrawable *ItemObject);
    // A click on a row's text button (its Edit) goes as a click on the row.
    Q_INVOKABLE void FormListViewButtonClick(QObject *Sender, toolkit::TListViewItem *AItem,
                                             toolkit::TListItemDrawable *AObject);
    // A click on a styled-list item; `AChild`: the designer panel's control
    // under it (nil: the panel's background).
    Q_INVOKABLE void FormProlistViewClickItemDesignerPanelChild(QObject *Sender, host::TSkinItem *AItem,
                                                                host::TSkinFMXItemDesignerPanel *APanel,
                                                                toolkit::TFmxObject *AChild);
    Q_INVOKABLE void FormProlistViewPullDownRefresh(QObject *Sender = nullptr);
    Q_INVOKABLE void FormListViewPullRefresh(QObject *Sender = nullptr);
    Q_INVOKABLE void FormListViewDeletingItem(QObject *Sender, int AIndex, bool &ACanDelete);
    Q_INVOKABLE void FormListViewUpdateObjects(QObject *Sender, toolkit::TListViewItem *AItem);
    Q_INVOKABLE void BtnAddNewRecordClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnUserActionsClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnGoBackClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnFormMenuClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnPostClick(QObject *Sender = nullptr);
    // Typing in one of a basket row's five edits (the sender).
    Q_INVOKABLE void BasketEditTyping(QObject *Sender);
    Q_INVOKABLE void FormSearchBoxChangeTracking(QObject *Sender = nullptr);
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose);
    Q_INVOKABLE void FormClose(QObject *Sender, toolkit::TCloseAction &Action);
    Q_INVOKABLE void FormHide(QObject *Sender = nullptr);
    Q_INVOKABLE void FormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    // Edits the record of that GUID in the detail form.
    void EditRecord(const QString &guid);

    // ---- state read by tests and by the forms opened from this one
    services::TMvJSONQuery *LoadFormDataQry() const { return loadFormDataQry_.get(); }
    services::TMvJSONQuery *FormThreadDataQry() const { return formThreadDataQry_.get(); }
    services::TMvJSONQuery *SaveFormDataQry() const { return saveFormDataQry_.get(); }
    const TKindFieldNames &FieldNames() const { return names_; }
    const std::vector<TSortChoice> &SortChoiceList() const { return sortChoices_; }
    QStringList UserActionNames() const { return userActionNames_; }
    bool IsFormItemClicked() const { return wasFormItemClicked; }
    toolkit::TTimer *ClickGuardTimer() const { return timerForClick.get(); }
    bool IsFirstForm() const { return ThisFormIsFirst; }
    bool ParamEditRecordIsActive = false;
    bool ParamImageInListView = false;
    bool ParamAddNewIsActive = false;
    bool ParamAddNewImageIsActive = false;
    bool ParamCamBarcodeIsActive = false;
    int ParamRESTRICT_RECORDS = 0;
    QString ParamImageSizeInListView;
    QString FormCustomParamID;
    // The values of the basket's rows, in list order.
    std::vector<TBasketRowValues> BasketRows() const;

private:
    void findParts();
    // What the form text cannot hold: the symbol pictures, the plain list's
    // row objects, the styled list's bindings and the icons of the top bar.
    void addCodeParts();
    void addPlainListRowObjects();
    void bindStyledListDesigner();
    void FormCreate();
    void hookListViewSearchBox();
    // Tab order and the keyboard's first place for the basket's rows, made
    // again whenever its rows are.
    void keyboardToBasket();
    // The rows are in place: the keyboard goes to the basket, and its
    // amounts are what the user has typed nothing into yet.
    void listsFilled();
    // Whether the form may go: amounts typed into the basket and not posted
    // are thrown away only when the user says so.
    bool mayLeaveEntries();

    void clearLists();
    void addRow(const TPListViewInfo &row);
    void addPlainRow(const TPListViewInfo &row);
    void addStyledRow(const TPListViewInfo &row);
    void addBasketRow(const TPListViewInfo &row);
    void fitFooter(toolkit::TListViewItem &item, const QString &footer);
    void applyStyledSearch();
    void startClickGuard();
    void clickGuardTick();
    void ListItemClicked(const QString &detailText, const QString &name);
    void pickOnMainThread(const QString &guid, const QString &code, const QString &name);
    // The script-visible selected records: the picked one, and for a run
    // of the threads view also the Pollex it answers.
    void selectPickedRecord(const QString &guid, const QString &code, const QString &name);
    void showPicture(const QString &link);
    void updateBasketTotal();
    // The picture of ImgList at that symbol index; none when a script has
    // taken it out of the list.
    QImage symbolPicture(int index) const;
    void loadRecords();
    void loadBasketThreads();
    QString templateFormName() const { return fFormTemplateName() + QStringLiteral("Form"); }
    // Runs a hook text in a new scripter with this form; false when it failed.
    bool runHook(const QString &text);
    QString hookText(const QString &module, const QString &param) const;

    TKindFieldNames names_;
    std::vector<TSortChoice> sortChoices_;
    QStringList userActionNames_;
    std::unique_ptr<services::TMvJSONQuery> loadFormDataQry_;
    std::unique_ptr<services::TMvJSONQuery> formThreadDataQry_;
    std::unique_ptr<services::TMvJSONQuery> saveFormDataQry_;
    std::unique_ptr<toolkit::TTimer> timerForClick;
    bool ThisFormIsFirst = false;
    bool FormInSetupProgress = false;
    bool wasFormItemClicked = false;
    bool closingFromHide_ = false;
    TTypedEntries basketEntries_;
    // The user let this filling's entries go.
    bool entriesDropped_ = false;
};

} // namespace shell::templates
