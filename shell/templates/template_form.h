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
#include "shell/templates/template_rows.h"
#include "toolkit/forms/form.h"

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

    // ---- screen parts
    toolkit::TLayout *LytTopBar = nullptr;
    toolkit::TSpeedButton *BtnGoBack = nullptr;
    toolkit::TComboBox *CmbSortField = nullptr;
    toolkit::TSpeedButton *ImgRefresh = nullptr;
    toolkit::TSpeedButton *BtnSortData = nullptr;
    toolkit::TSpeedButton *BtnFormMenu = nullptr;
    toolkit::TLabel *LblBrowse = nullptr;
    toolkit::TLabel *LblRecordCount = nullptr;
    toolkit::TLabel *LblProjectName = nullptr;
    toolkit::TRectangle *RecBody = nullptr;
    toolkit::TListView *FormListView = nullptr;
    toolkit::TLayout *LytProListView = nullptr;
    host::TMvProListView *FormProlistView = nullptr;
    host::TMvProListViewDesignerPanel *ProListDesigner = nullptr;
    host::controls::TMvProSearchEdit *EdtSearch = nullptr;
    toolkit::TListBox *FormListBasket = nullptr;
    toolkit::TSearchBox *FormSearchBox = nullptr;
    host::controls::TMvProButton *BtnAddNewRecord = nullptr;
    toolkit::TProgressBar *FormProgress = nullptr;
    toolkit::TRectangle *RecBottomBar = nullptr;
    toolkit::TLabel *LblTotal = nullptr;
    toolkit::TButton *BtnPost = nullptr;
    toolkit::TLayout *PnlFormActions = nullptr;
    toolkit::TComboBox *CmbUserActionList = nullptr;
    toolkit::TButton *BtnUserActions = nullptr;
    toolkit::TLabel *LblActionDescription = nullptr;
    // The rows' symbol pictures: blue, green, red and yellow circles.
    host::controls::TSkinImageList *ImgList = nullptr;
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

    // ---- handlers (also driven by tests)
    void BtnSortDataClick();
    void CmbSortFieldChange();
    void ImgRefreshClick() { LoadFormOnStyle(CallDisplayType); }
    void EdtSearchChange();
    void OnSearchBoxChangeTracking();
    void FormListViewItemClickEx(int itemIndex, toolkit::TListItemDrawable *clicked);
    // A click on a styled-list item; `child`: the designer panel's control
    // under it (nil: the panel's background).
    void FormProlistViewClickItemDesignerPanelChild(QObject *sender, host::TSkinItem *item,
                                                    host::TSkinFMXItemDesignerPanel *panel, toolkit::TFmxObject *child);
    void FormProlistViewPullDownRefresh();
    void FormListViewPullRefresh();
    void FormListViewDeletingItem(QObject *sender, int index, bool &canDelete);
    void FormListViewUpdateObjects(toolkit::TListViewItem &item);
    void BtnAddNewRecordClick();
    void BtnUserActionsClick();
    void BtnGoBackClick();
    void BtnFormMenuClick();
    void BtnPostClick();
    void BasketEditTyping(toolkit::TFmxObject *edit);
    void FormSearchBoxChangeTracking();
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
    void buildParts();
    void buildTopBar();
    void buildLists();
    void buildPlainListAppearance();
    void buildStyledList();
    void buildBottomParts();
    void FormCreate();
    void FormCloseQuery(QObject *sender, bool &canClose);
    void FormClose();
    void FormHide();
    void hookListViewSearchBox();
    void FormKeyDown(QObject *sender, quint16 &key, QChar &keyChar, toolkit::TShiftState shift);
    // Tab order and the keyboard's first place for the basket's rows, made
    // again whenever its rows are.
    void keyboardToBasket();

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
};

} // namespace shell::templates
