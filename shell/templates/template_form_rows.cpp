// T_FrmBaseTemplateForm: the rows of the three lists, sorting and searching.
#include "shell/templates/template_form_support.h"

#include "engine/compiler/script.h"
#include "host/app/mrv_app.h"
#include "host/controls/skin/picture_source.h"
#include "host/controls/skin/skin_image_list.h"
#include "languages/app_scripter.h"
#include "host/app/script_host.h"
#include "host/controls/lists/mv_pro_list_view.h"
#include "host/controls/styled/pro_controls.h"
#include "host/controls/styled/pro_edit.h"
#include "host/forms/named_part.h"
#include "host/ui/screen_icons.h"
#include "host/overlays/overlay_frames.h"
#include "platform/clock.h"
#include "platform/tasks.h"
#include "rtl/conversions.h"
#include "services/base_dialogs.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/cloud/project_params.h"
#include "services/cloud/query_result.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "services/template_kinds.h"
#include "shell/loading/theme_style.h"
#include "shell/projects/frm_project_list.h"
#include "shell/shell_screens.h"
#include "shell/templates/basket_post.h"
#include "shell/templates/csv_export.h"
#include "shell/templates/progress_screen.h"
#include "shell/templates/template_screens.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/data/string_list.h"

#include <QFontMetricsF>
#include <QUrl>


namespace shell::templates {

using namespace detail;
using host::NamedPart;
using services::PickLangText;

// =================================================================== lists

void T_FrmBaseTemplateForm::clearLists()
{
    // Each list is emptied only when it holds rows. The basket's clear, with its tag set back to
    // 0, runs between BeginUpdate and EndUpdate, so removing its items counts as one update.
    if (FormListBasket->Count() > 0) {
        FormListBasket->BeginUpdate();
        FormListBasket->SetTag(0);
        FormListBasket->Clear();
        FormListBasket->EndUpdate();
    }
    // After the plain list loses its items, no row is selected (-1) and the view goes back to the
    // top, so a refill starts from its first row.
    if (FormListView->Items()->Count() > 0) {
        FormListView->Items()->Clear();
        FormListView->SetItemIndex(-1);
        FormListView->SetScrollViewPos(0);
    }
    if (FormProlistView->ItemCount() > 0)
        FormProlistView->ClearItems();
}

// Rebuilds the lists from loadFormDataQry_. It clears all three lists and zeroes the record count:
// the label's Tag counts and its text shows the count. Rows can be swiped only when record editing
// is on. Rows are read from the query's current row to its end, not from its first, so a caller
// that reorders the query calls first() beforehand. Each row passes through ReadListRow and then
// addRow, which picks the one list that the form's display type and list object call for.
void T_FrmBaseTemplateForm::FillDataToLists()
{
    clearLists();
    LblRecordCount->SetTag(0);
    LblRecordCount->SetText(QString());
    FormListView->SetEditMode(false);
    FormListView->SetCanSwipeDelete(ParamEditRecordIsActive);
    // With no query, or a query that is not active (offline the query is null), the lists stay
    // empty. listsFilled still runs, so the basket is set up as after any other fill.
    if (!loadFormDataQry_ || !loadFormDataQry_->active()) {
        listsFilled();
        return;
    }
    services::TMvJSONQuery &rows = *loadFormDataQry_;
    // Counts as it goes: three rows leave Tag 3 and the text "3".
    const auto fill = [&] {
        for (; !rows.eof(); rows.next()) {
            addRow(ReadListRow(rows, names_, ParamImageInListView, ParamImageSizeInListView));
            LblRecordCount->SetTag(LblRecordCount->Tag() + 1);
            LblRecordCount->SetText(QString::number(LblRecordCount->Tag()));
        }
    };
    // The styled list and the basket stay in update mode while the plain list refills through
    // refillItems. If a row throws, both updates end before the exception goes on, so neither
    // BeginUpdate is left without its EndUpdate.
    FormProlistView->BeginUpdate();
    FormListBasket->BeginUpdate();
    try {
        FormListView->refillItems(fill);
    } catch (...) {
        FormProlistView->EndUpdate();
        FormListBasket->EndUpdate();
        throw;
    }
    FormProlistView->EndUpdate();
    FormListBasket->EndUpdate();
    listsFilled();
}

// Ends every fill, even an empty one. The keyboard goes to the basket, the basket's entries are
// remembered as they now stand, and entriesDropped_ is cleared for the new content.
void T_FrmBaseTemplateForm::listsFilled()
{
    keyboardToBasket();
    basketEntries_.Remember(*FormListBasket);
    entriesDropped_ = false;
}

// Sends a row to the list that the display type and list object name. The none, single and guide
// displays fill the plain list with loDefault and the styled list with loProListView; any other
// list object adds nothing. The basket display fills the basket whatever the list object. The
// popup, check-list and master displays add no row here, as the row counts in the layout test
// show.
void T_FrmBaseTemplateForm::addRow(const TPListViewInfo &row)
{
    switch (CallDisplayType) {
    case host::fdtNone:
    case host::fdtSingle:
    case host::fdtGuide:
        if (CallListObject == host::loDefault)
            addPlainRow(row);
        else if (CallListObject == host::loProListView)
            addStyledRow(row);
        break;
    case host::fdtBasket:
        addBasketRow(row);
        break;
    default:
        break;
    }
}

void T_FrmBaseTemplateForm::addPlainRow(const TPListViewInfo &row)
{
    // Each text is stored under the name of the item's drawable, so the appearance shows it in its
    // place. IMG_SYMBOL keeps the index into ImgList, and the detail keeps DetailText(), which is
    // GUID;code in the tests.
    toolkit::TListViewItem *item = FormListView->Items()->Add();
    const int symbol = SymbolIndex(row.Rec_SYMBOLIMAGE);
    item->SetData(QStringLiteral("MAIN_TEXT"), row.Rec_TEXT);
    item->SetData(QStringLiteral("SUB_TEXT"), row.Rec_SUBTEXT);
    item->SetData(QStringLiteral("SIDE_TEXT_TOP"), row.Rec_TOPTEXT);
    item->SetData(QStringLiteral("SIDE_TEXT_CENTER"), row.Rec_CENTERTEXT);
    item->SetData(QStringLiteral("SIDE_TEXT_BOTTOM"), row.Rec_BOTTOMTEXT);
    item->SetData(QStringLiteral("IMG_SYMBOL"), symbol);
    item->SetData(QStringLiteral("FOOTER_TEXT"), row.Rec_FOOTERTEXT);
    item->SetDetail(row.DetailText());
    toolkit::TListViewItemObjects *objects = item->Objects();
    // The symbol is drawn only when the appearance has an image drawable of that name. An index
    // outside ImgList gives a null image.
    if (auto *image = qobject_cast<toolkit::TListItemImage *>(objects->FindDrawable(QStringLiteral("IMG_SYMBOL"))))
        image->Bitmap()->setImage(symbolPicture(symbol));
    toolkit::TListItemDrawable *edit = objects->FindDrawable(QStringLiteral("BTN_EDIT"));
    // The edit button shows only when record editing is on. Its tag string then holds the record's
    // GUID, and its text is the user's language's half of the text pair.
    edit->SetVisible(ParamEditRecordIsActive);
    if (ParamEditRecordIsActive) {
        edit->SetTagString(row.Rec_GUID);
        item->SetData(QStringLiteral("BTN_EDIT"), PickLangText(QStringLiteral("Edit|Düzenle")));
    }
    // When pictures are on and the row has a link, the picture shows in a 50 by 50 place. The
    // centre side text is hidden, and the main and sub texts move 80 to the right to clear the
    // picture.
    if (ParamImageInListView && !row.Rec_MetaFile_LINK.isEmpty()) {
        auto *picture = qobject_cast<toolkit::TListItemImage *>(objects->FindDrawable(QStringLiteral("IMG_CONTENT")));
        picture->SetWidth(50);
        picture->SetHeight(50);
        picture->Bitmap()->setImage(listPicture(row.Rec_MetaFile_LINK));
        picture->SetTagString(row.Rec_MetaFile_LINK);
        objects->FindDrawable(QStringLiteral("SIDE_TEXT_CENTER"))->SetVisible(false);
        objects->FindDrawable(QStringLiteral("MAIN_TEXT"))->PlaceOffset()->SetX(80);
        objects->FindDrawable(QStringLiteral("SUB_TEXT"))->PlaceOffset()->SetX(80);
    }
    // Runs after every text and object is set, so the item is prepared with its final content.
    FormListView->prepareItemObjects(*item);
}

// Runs whenever the list rebuilds an item's objects, for example after the width changes, so a
// long footer is measured again in the new width.
void T_FrmBaseTemplateForm::FormListViewUpdateObjects(QObject *, toolkit::TListViewItem *item)
{
    fitFooter(*item, item->Data(QStringLiteral("FOOTER_TEXT")).toString());
}

// A footer of up to kLongFooter (50) characters leaves the item's height as it is: 0, which is the
// list's default. A longer footer is word-wrapped in the list's width less its item spaces. The
// footer gets that height plus one line, and the row gets 90 more. For example, a footer that
// wraps to two lines of 15 pixels gets 30 + 15 = 45, and its row gets 135.
void T_FrmBaseTemplateForm::fitFooter(toolkit::TListViewItem &item, const QString &footer)
{
    if (footer.size() <= kLongFooter)
        return;
    auto *text = qobject_cast<toolkit::TListItemText *>(item.Objects()->FindDrawable(QStringLiteral("FOOTER_TEXT")));
    // Without a text drawable, the default font is measured. The width is kept at least 1, so a
    // list narrower than its item spaces still lays the text out. A height of 1e6 leaves no
    // practical limit on how far the wrapped text can run down.
    const QFont font = text ? text->Font()->toQFont() : QFont();
    const QFontMetricsF metrics(font);
    const float width = FormListView->Width() - FormListView->ItemSpaces()->Left() - FormListView->ItemSpaces()->Right();
    const QRectF laidOut = metrics.boundingRect(QRectF(0, 0, qMax(1.f, width), 1e6), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, footer);
    const int footerHeight = qRound(laidOut.height() + metrics.height());
    if (text)
        text->SetHeight(footerHeight);
    item.SetHeight(footerHeight + 90);
}

// Fills a styled item. The caption holds the main text and Detail the sub text. Detail1 holds the
// footer, and Detail2 to Detail4 hold the top, centre and bottom side texts. The icon shows the
// symbol, and the data text holds the row's detail.
void T_FrmBaseTemplateForm::addStyledRow(const TPListViewInfo &row)
{
    host::TSkinItem *item = FormProlistView->AddItem();
    item->SetCaption(row.Rec_TEXT);
    item->SetDetail(row.Rec_SUBTEXT);
    item->SetDetail1(row.Rec_FOOTERTEXT);
    item->SetDetail2(row.Rec_TOPTEXT);
    item->SetDetail3(row.Rec_CENTERTEXT);
    item->SetDetail4(row.Rec_BOTTOMTEXT);
    item->setIcon(symbolPicture(SymbolIndex(row.Rec_SYMBOLIMAGE)));
    item->SetDataText(row.DetailText());
    // The edit button, the picture place and the side texts are looked up by name on the form, not
    // on the item, and are set again for each row that is added.
    auto *edit = childNamed<host::controls::TMvProButton>(this, "BTN_EDIT");
    edit->SetVisible(ParamEditRecordIsActive);
    if (ParamImageInListView && !row.Rec_MetaFile_LINK.isEmpty()) {
        // The picture goes on the item, and its link goes in the item's group text.
        item->setPic(listPicture(row.Rec_MetaFile_LINK));
        item->SetPicGroupText(row.Rec_MetaFile_LINK);
        auto *picture = childNamed<toolkit::TControl>(this, "IMG_CONTENT");
        picture->SetWidth(50);
        picture->SetHeight(50);
        setVisible({childNamed<toolkit::TControl>(this, "SIDE_TEXT_CENTER"),
                    childNamed<toolkit::TControl>(this, "SIDE_TEXT_BOTTOM")},
                   false);
    }
}

QImage T_FrmBaseTemplateForm::symbolPicture(int index) const
{
    // Any index outside ImgList, -1 included, gives a null image, so a row without a known symbol
    // shows none.
    return index >= 0 && index < ImgList->Count() ? ImgList->Picture(index)->image() : QImage();
}

// Builds a basket row by hand from named parts of one list box item. A ground fills the item and
// the symbol sits at the left. The footer runs along the very bottom, and five amount edits stand
// in a column at the far right. The three side texts sit left of the edits, and the main and sub
// texts take the rest. MostBottom and MostRight give the footer and the edits the outermost edges.
void T_FrmBaseTemplateForm::addBasketRow(const TPListViewInfo &row)
{
    using toolkit::TAlignLayout;
    // The basket is both the owner and the parent of the item, and the item's tag starts at 0.
    auto *item = new toolkit::TListBoxItem(FormListBasket);  // owned by the basket
    item->SetParent(FormListBasket);
    item->SetTag(0);
    item->SetText(row.Rec_Name);
    // The row's parts show the texts; the item's own stays unpainted.
    item->SetStyledSettings(item->StyledSettings() & ~toolkit::TStyledSettings(toolkit::TStyledSetting::FontColor));
    item->SetFontColor(0x00000000);
    // The tag string keeps the row's detail (GUID;code); BasketRows takes the GUID from it.
    item->SetTagString(row.DetailText());
    item->SetHeight(kBasketItemHeight);
    // Makes a label named `name`, owned by the item and placed in `parent`, 24 high, with the
    // given alignment and text.
    const auto label = [item](const char *name, toolkit::TFmxObject *parent, TAlignLayout align, const QString &text) {
        auto *created = NamedPart<toolkit::TLabel>(item, parent, name);
        created->SetAlign(align);
        created->SetHeight(24);
        created->SetText(text);
        return created;
    };
    // Every other row lies on a darker ground, so the eye keeps to one row
    // across its texts and its five amounts.
    auto *ground = NamedPart<toolkit::TRectangle>(item, item, "RecRowGround");
    ground->SetAlign(TAlignLayout::Contents);
    ground->Stroke()->SetKind(toolkit::TBrushKind::None);
    // The item is already in the basket, so Count() - 1 is its place. The first row gets
    // kBasketRowColour, the second the alternate colour, the third kBasketRowColour again, and so
    // on.
    ground->Fill()->SetColor(BasketRowGround(FormListBasket->Count() - 1));
    // The ground takes no clicks, so clicks reach the item and its edits.
    ground->SetHitTest(false);
    auto *symbol = NamedPart<toolkit::TImage>(item, item, "IMG_SYMBOL");
    symbol->SetAlign(TAlignLayout::Left);
    symbol->SetBounds(0, 0, 16, 16);
    symbol->Margins()->SetRect({4, 0, 4, 0});
    symbol->Bitmap()->setImage(symbolPicture(SymbolIndex(row.Rec_SYMBOLIMAGE)));
    label("FOOTER_TEXT", item, TAlignLayout::MostBottom, row.Rec_FOOTERTEXT);
    auto *edits = NamedPart<toolkit::TLayout>(item, item, "LytEdits");
    edits->SetAlign(TAlignLayout::MostRight);
    edits->SetWidth(130);
    // The prompts and the thread columns follow the order of kBasketEdits (quantity, piece,
    // discount, amount, price), so edit i gets prompt i and column i.
    const QStringList prompts{QStringLiteral("Quantity"), QStringLiteral("Piece"), QStringLiteral("Discount"),
                              QStringLiteral("Amount"), QStringLiteral("Price")};
    // Prefills only when the thread query exists, has found records, and locate finds a thread
    // whose Thread_ column for this kind's GUID equals the row's GUID; for items that column is
    // Thread_Item_GUID. locate also moves the query onto that thread, and the edits below read
    // from it.
    const bool hasThreads = formThreadDataQry_ && formThreadDataQry_->GetFound() &&
                            formThreadDataQry_->locate(QStringLiteral("Thread_") + names_.GUID, row.Rec_GUID, {true, true});
    const char *const threadColumns[] = {"Thread_Quantity", "Thread_Piece", "Thread_Discount", "Thread_Amount",
                                         "Thread_Price"};
    for (int i = 0; i < 5; ++i) {
        auto *edit = NamedPart<host::controls::TSkinFMXEdit>(item, edits, kBasketEdits[i]);
        // Each edit is 130 wide and 26 high and sits 28 below the one before it.
        edit->SetBounds(0, float(i) * 28, 130, 26);
        edit->SetAlign(TAlignLayout::Top);
        // Typing is limited to the characters BasketEditCharacters() gives, with a decimal pad on
        // touch keyboards. Every change runs BasketEditTyping, and the total follows from it.
        edit->SetFilterChar(BasketEditCharacters());
        edit->SetKeyboardType(toolkit::TVirtualKeyboardType::DecimalNumberPad);
        edit->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
        edit->SetTextPrompt(prompts[i]);
        if (hasThreads)
            edit->SetText(formThreadDataQry_->fieldByName(QLatin1String(threadColumns[i])).asString());
        edit->OnChangeTracking = toolkit::MethodHandler<toolkit::TNotifyEvent>(
            this, &T_FrmBaseTemplateForm::BasketEditTyping, "BasketEditTyping");
    }
    auto *side = NamedPart<toolkit::TLayout>(item, item, "LytSideLabels");
    side->SetAlign(TAlignLayout::Right);
    side->SetWidth(140);
    label("SIDE_TEXT_TOP", side, TAlignLayout::Top, row.Rec_TOPTEXT)->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    label("SIDE_TEXT_CENTER", side, TAlignLayout::Top, row.Rec_CENTERTEXT)->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    label("SIDE_TEXT_BOTTOM", side, TAlignLayout::Top, row.Rec_BOTTOMTEXT)->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Trailing);
    auto *center = NamedPart<toolkit::TLayout>(item, item, "LytCenter");
    center->SetAlign(TAlignLayout::Client);
    label("SUB_TEXT", center, TAlignLayout::Bottom, row.Rec_SUBTEXT);
    label("MAIN_TEXT", center, TAlignLayout::Client, row.Rec_TEXT);
}

// Gives one entry per basket item, in basket order, hidden items included, so a search that hides
// rows leaves their amounts in the post. RecordGUID is the tag string up to its first ';'.
std::vector<TBasketRowValues> T_FrmBaseTemplateForm::BasketRows() const
{
    std::vector<TBasketRowValues> rows;
    for (int i = 0; i < FormListBasket->Count(); ++i) {
        toolkit::TListBoxItem *item = FormListBasket->ListItems(i);
        // After the GUID, the values are given as quantity, piece, price, discount and amount, not
        // in the edits' top-down order. This list must therefore keep the field order of
        // TBasketRowValues.
        rows.push_back({services::mvGetStringTo(item->TagString(), QStringLiteral(";")),
                        editText(item, "EdtQuantity"), editText(item, "EdtPiece"), editText(item, "EdtPrice"),
                        editText(item, "EdtDiscount"), editText(item, "EdtAmount")});
    }
    return rows;
}

// ================================================================== sorting

QString T_FrmBaseTemplateForm::GetSortOrderStrForSQL() const
{
    // When no valid choice is made, the clause is empty. Otherwise it is built from the chosen
    // field and the combo's tag string (":A" or ":D"); the tests get " ORDER BY Item_Code" or "
    // ORDER BY Item_Code DESC".
    const int index = CmbSortField->ItemIndex();
    if (index < 0 || index >= int(sortChoices_.size()))
        return QString();
    return SortOrderClause(sortChoices_[std::size_t(index)].Field, CmbSortField->TagString());
}

void T_FrmBaseTemplateForm::BtnSortDataClick(QObject *)
{
    // With no query, or a query that found no records, nothing changes and the direction stays as
    // it was.
    if (!loadFormDataQry_ || !loadFormDataQry_->GetFound())
        return;
    // Flips the direction kept in the combo's tag string. For ":D" the button shows Tag 1, a down
    // arrow and the descending icon; for ":A" it shows Tag 0, an up arrow and the ascending icon.
    const QString tag = FlippedSortTag(CmbSortField->TagString());
    CmbSortField->SetTagString(tag);
    BtnSortData->SetTag(tag == QStringLiteral(":D") ? 1 : 0);
    BtnSortData->SetText(tag == QStringLiteral(":D") ? QStringLiteral("↓") : QStringLiteral("↑"));
    host::ui::ShowScreenIcon(*BtnSortData, tag == QStringLiteral(":D") ? host::ui::TScreenIcon::SortDescending
                                                                        : host::ui::TScreenIcon::SortAscending);
    const int index = CmbSortField->ItemIndex();
    // Reorders the rows already loaded, with no request to the cloud. The index becomes the field
    // plus the tag, such as "Item_Code:D". The query goes back to its first row because
    // FillDataToLists reads from the current one.
    if (index >= 0 && index < int(sortChoices_.size())) {
        loadFormDataQry_->setIndexFieldNames(sortChoices_[std::size_t(index)].Field + tag);
        loadFormDataQry_->first();
    }
    FillDataToLists();
}

void T_FrmBaseTemplateForm::CmbSortFieldChange(QObject *)
{
    // Ignored while the form is being set up. After that, choosing a field runs the sort button's
    // click, so it also flips the direction: after ":D", a newly chosen field sorts ":A".
    if (!FormInSetupProgress && CmbSortField->ItemIndex() >= 0)
        BtnSortDataClick();
}

// ================================================================== search

void T_FrmBaseTemplateForm::OnSearchBoxChangeTracking()
{
    // Counts the shown rows again 200 ms (kCountDelayMs) after each change of the search text. A
    // pool task waits, and then the count runs on the main thread. The QPointer lets the count
    // skip a form destroyed during the wait. The filtering itself is left to the list view.
    QPointer<T_FrmBaseTemplateForm> form(this);
    platform::startTask([form] {
        platform::clock().sleep(kCountDelayMs);
        platform::runOnMain([form] {
            if (!form)
                return;
            int shown = 0;
            for (int i = 0; i < form->FormListView->Items()->Count(); ++i)
                shown += form->FormListView->isShown(i) ? 1 : 0;
            form->LblRecordCount->SetText(QString::number(shown));
        });
    });
}

void T_FrmBaseTemplateForm::EdtSearchChange(QObject *) { applyStyledSearch(); }

void T_FrmBaseTemplateForm::applyStyledSearch()
{
    // The search text is trimmed, so " quince " looks for "quince". An empty text shows every
    // item.
    const QString text = EdtSearch->Text().trimmed();
    if (FormProlistView->ItemCount() == 0)
        return;
    FormProlistView->BeginUpdate();
    for (int i = 0; i < FormProlistView->ItemCount(); ++i) {
        host::TSkinItem *item = FormProlistView->Item(i);
        bool shown = text.isEmpty();
        // The details and the caption first match only with the same case. Then the caption is
        // tried again with both sides lowercased, so the caption match ignores case and the detail
        // match does not. For example, "fruit" hides a row whose sub text holds "Fruit".
        for (const QString &value : {item->Detail(), item->Detail2(), item->Detail3(), item->Detail4(),
                                     item->Detail5(), item->Detail6(), item->Caption()})
            shown = shown || value.contains(text, Qt::CaseSensitive);
        shown = shown || item->Caption().toLower().contains(text.toLower());
        item->SetVisible(shown);
    }
    FormProlistView->EndUpdate();
}

} // namespace shell::templates
