/*
 * TCustomListBox keeps its TListBoxItem children in its scroll content. It stacks the visible ones
 * top to bottom below any visible search box, keeps their selection by MultiSelectStyle, and fires
 * OnChange, OnChangeCheck and OnItemClick. Each item finds its box through its parent. It draws,
 * from right to left, the checkbox, an accessory glyph and the detail text, with a bitmap on the
 * left and the text in the space between. TListBoxItemData holds an item's detail, accessory and
 * bitmap, and passes its text through to the item. TListBoxStrings turns string-list calls by
 * index into item operations. layingOut_ flags on the box and the items keep layout from
 * re-entering itself.
 */
#include "toolkit/controls/list_box.h"

#include "toolkit/controls/combo_box.h"
#include "toolkit/errors.h"
#include "toolkit/input_mapping.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace toolkit {

namespace {
// The height a new item starts with.
constexpr float kDefaultItemHeight = 19;
const QColor kSelectionColor(0xBB, 0xDE, 0xFA);
} // namespace

// ---- TListBoxItemData ------------------------------------------------------------------------------------

TListBoxItemData::TListBoxItemData(TListBoxItem *item, std::function<void()> onChange)
    : TOwnedPersistent(item, onChange), item_(item), bitmap_(std::make_unique<TBitmap>(this, onChange))
{
}

TListBoxItemData::~TListBoxItemData() = default;

// The text lives in the item; the data keeps no copy.
QString TListBoxItemData::Text() const { return item_->Text(); }

void TListBoxItemData::SetText(const QString &value) { item_->SetText(value); }

void TListBoxItemData::SetDetail(const QString &value)
{
    detail_ = value;
    changed();
}

void TListBoxItemData::SetAccessory(TAccessory value)
{
    accessory_ = value;
    changed();
}

// ---- TListBoxItem -----------------------------------------------------------------------------------------

TListBoxItem::TListBoxItem(TComponent *AOwner)
    : TTextControl(AOwner), itemData_(std::make_unique<TListBoxItemData>(this, [this] { Repaint(); }))
{
    SetBounds(0, 0, 200, kDefaultItemHeight);
}

// Marks the item as destroying, so items() drops it and ParentChanged skips layout during
// teardown.
TListBoxItem::~TListBoxItem() { beginDestroy(); }

TCustomListBox *TListBoxItem::ListBox() const
{
    // Items sit in the box's scroll content; an item parented anywhere else has no box.
    auto *content = qobject_cast<TScrollContent *>(Parent());
    return content ? qobject_cast<TCustomListBox *>(content->scrollBox()) : nullptr;
}

int TListBoxItem::Index() const
{
    TCustomListBox *box = ListBox();
    if (!box)
        return -1;
    const auto items = box->items();
    // Counts only list items, not other content such as a search box.
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

void TListBoxItem::SetIndex(int value)
{
    TCustomListBox *box = ListBox();
    if (!box)
        return;
    const auto items = box->items();
    // Out-of-range targets are clamped, e.g. -5 becomes 0 and 99 becomes the last position.
    value = std::clamp(value, 0, int(items.size()) - 1);
    // The child index of the item that is at `value` now.
    const int target = items[std::size_t(value)]->TFmxObject::Index();
    // Inserting at the current occupant's child index keeps item order right even when other
    // children sit among the items.
    Parent()->InsertObject(target, this);
    box->layoutItems();
}

void TListBoxItem::SetIsChecked(bool value)
{
    // An unchanged value repaints nothing and fires no event.
    if (value == checked_)
        return;
    checked_ = value;
    Repaint();
    if (TCustomListBox *box = ListBox())
        (void)box->OnChangeCheck.fire(box, this);
}

void TListBoxItem::SetIsSelected(bool value)
{
    if (value == selected_)
        return;
    TCustomListBox *box = ListBox();
    // With MultiSelectStyle None, selecting goes through selectOnly, which clears the others and
    // fires OnChange once.
    if (value && box && box->MultiSelectStyle() == TCustomListBox::TMultiSelectStyle::None) {
        box->selectOnly(this);
        return;
    }
    setSelectedQuietly(value);
    if (box)
        (void)box->OnChange.fire(box);
}

// Fires no event, so the box can change several items and fire OnChange once.
void TListBoxItem::setSelectedQuietly(bool value)
{
    selected_ = value;
    Repaint();
}

void TListBoxItem::Click()
{
    // The box's handlers may free this item; the base Click runs only if it still exists.
    QPointer<TListBoxItem> alive(this);
    if (TCustomListBox *box = ListBox())
        box->itemClicked(this, ShiftStateOf(QGuiApplication::keyboardModifiers()), lastRelease_);
    if (alive)
        TTextControl::Click();
}

bool TListBoxItem::eventFilter(QObject *watched, QEvent *event)
{
    // The release position is what itemClicked tests against the checkbox rect.
    if (event->type() == QEvent::MouseButtonRelease)
        lastRelease_ = static_cast<QMouseEvent *>(event)->position();
    return TTextControl::eventFilter(watched, event);
}

// A 16x16 box whose right edge is 10 px in from the item's; for a 200x19 item it is at (174, 1.5).
QRectF TListBoxItem::checkBoxRect() const { return QRectF(Width() - 26, Height() / 2 - 8, 16, 16); }

void TListBoxItem::paintContent(QPainter &painter)
{
    painter.save();
    if (selected_)
        painter.fillRect(QRectF(0, 0, Width(), Height()), kSelectionColor);
    // right moves left past each part drawn: checkbox, accessory, detail. The text gets what is
    // left of left..right.
    qreal right = Width() - 6;
    TCustomListBox *box = ListBox();
    if (box && box->ShowCheckboxes()) {
        const QRectF check = checkBoxRect();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.setBrush(checked_ ? QColor(0x1E, 0x90, 0xFF) : QColor(Qt::white));
        painter.drawRoundedRect(check, 3, 3);
        right = check.left() - 6;
    }
    const TListBoxItemData::TAccessory accessory = itemData_->Accessory();
    if (accessory != TListBoxItemData::TAccessory::aNone) {
        const QPointF c(right - 6, Height() / 2);
        QPen pen(QColor(0x80, 0x80, 0x80));
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (accessory == TListBoxItemData::TAccessory::aCheckmark)
            painter.drawPolyline(QPolygonF({c + QPointF(-5, 0), c + QPointF(-1, 4), c + QPointF(6, -5)}));
        else if (accessory == TListBoxItemData::TAccessory::aDetail)
            painter.drawEllipse(c, 6, 6);
        else
            painter.drawPolyline(QPolygonF({c + QPointF(-3, -6), c + QPointF(3, 0), c + QPointF(-3, 6)}));
        // The glyph and its gap take 18 px.
        right -= 18;
    }
    qreal left = 4;
    if (!itemData_->Bitmap()->IsEmpty()) {
        // A square bitmap, e.g. side 15 for a 19-high item, so the text starts at 4 + 15 + 4 = 23.
        const qreal side = std::max<qreal>(0, Height() - 4);
        painter.drawImage(QRectF(left, 2, side, side), itemData_->Bitmap()->image());
        left += side + 4;
    }
    painter.setFont(effectiveFont());
    if (!itemData_->Detail().isEmpty()) {
        QFont detailFont = effectiveFont();
        // The font may be sized in pixels or in points; whichever is set is cut to 85%, at least
        // 1, e.g. 13 px becomes 11.
        if (detailFont.pixelSize() > 0)
            detailFont.setPixelSize(std::max(1, int(detailFont.pixelSize() * 0.85)));
        else
            detailFont.setPointSizeF(std::max(1.0, detailFont.pointSizeF() * 0.85));
        painter.setFont(detailFont);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        const QRectF detailRect(left, 0, std::max<qreal>(0, right - left), Height());
        painter.drawText(detailRect, Qt::AlignRight | Qt::AlignVCenter, itemData_->Detail());
        // The detail is drawn right-aligned, then right moves past its width plus 8 so the text
        // does not overlap it.
        right -= painter.fontMetrics().horizontalAdvance(itemData_->Detail()) + 8;
        painter.setFont(effectiveFont());
    }
    painter.setPen(ToQColor(effectiveFontColor()));
    const TTextSettings &s = *TextSettings();
    int flags = int(ToQtAlignment(s.HorzAlign(), s.VertAlign()));
    if (s.WordWrap())
        flags |= Qt::TextWordWrap;
    painter.drawText(QRectF(left, 0, std::max<qreal>(0, right - left), Height()), flags, Text());
    painter.restore();
}

void TListBoxItem::ParentChanged()
{
    TTextControl::ParentChanged();
    if (TCustomListBox *box = ListBox(); box && !IsDestroying())
        box->layoutItems();
}

void TListBoxItem::TextChanged()
{
    TTextControl::TextChanged();
    Repaint();
}

void TListBoxItem::VisibleChanged()
{
    TTextControl::VisibleChanged();
    if (TCustomListBox *box = ListBox())
        box->layoutItems();
}

void TListBoxItem::Resize()
{
    TTextControl::Resize();
    // The box sets layingOut_ while it sets item bounds, so that resize does not start another
    // layout.
    if (TCustomListBox *box = ListBox(); box && !layingOut_)
        box->layoutItems();
}

// ---- TListBoxStrings -----------------------------------------------------------------------------------------

TListBoxStrings::TListBoxStrings(TCustomListBox *owner) : owner_(owner) { setPartOf(owner); }

int TListBoxStrings::Count() const { return owner_->Count(); }

QString TListBoxStrings::get(int index) const { return owner_->ListItems(index)->Text(); }

void TListBoxStrings::put(int index, const QString &value) { owner_->ListItems(index)->SetText(value); }

// An index outside the items appends.
void TListBoxStrings::insertAt(int index, const QString &value) { owner_->addItem(value, index); }

void TListBoxStrings::deleteAt(int index) { owner_->ListItems(index)->Free(); }

void TListBoxStrings::clearAll() { owner_->Clear(); }

QObject *TListBoxStrings::getObject(int index) const { return owner_->ListItems(index)->TagObject(); }

void TListBoxStrings::putObject(int index, QObject *value) { owner_->ListItems(index)->SetTagObject(value); }

// ---- TCustomListBox -------------------------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent *AOwner)
    : TCustomScrollBox(AOwner), strings_(std::make_unique<TListBoxStrings>(this))
{
    SetCanFocus(true);
}

// Marks the box as destroying, so layoutItems returns early while the items are torn down.
TCustomListBox::~TCustomListBox() { beginDestroy(); }

TListBox::TListBox(TComponent *AOwner) : TCustomListBox(AOwner) {}

std::vector<TListBoxItem *> TCustomListBox::items() const
{
    std::vector<TListBoxItem *> result;
    if (!Content())
        return result;
    // Keeps child order, and skips other children and items being destroyed.
    for (TFmxObject *child : Content()->children())
        if (auto *item = qobject_cast<TListBoxItem *>(child); item && !item->IsDestroying())
            result.push_back(item);
    return result;
}

TListBoxItem *TCustomListBox::ListItems(int Index) const
{
    const auto all = items();
    if (Index < 0 || Index >= int(all.size()))
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return all[std::size_t(Index)];
}

TListBoxItem *TCustomListBox::addItem(const QString &text, int index)
{
    // Created without an owner. An in-range index inserts it before the item now there; any other
    // index parents it to the box.
    auto *item = new TListBoxItem(nullptr);
    item->SetText(text);
    const auto all = items();
    if (index >= 0 && index < int(all.size()))
        Content()->InsertObject(all[std::size_t(index)]->TFmxObject::Index(), item);
    else
        item->SetParent(this);
    return item;
}

// Returns the first selected item, so with several selected only the lowest index is reported; -1
// when none is.
int TCustomListBox::ItemIndex() const
{
    const auto all = items();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i]->IsSelected())
            return int(i);
    return -1;
}

void TCustomListBox::SetItemIndex(int value)
{
    // -1 is accepted and clears the selection; with 3 items the range is -1 to 2.
    if (value < -1 || value >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(value));
    selectOnly(value >= 0 ? ListItems(value) : nullptr);
}

TListBoxItem *TCustomListBox::Selected() const
{
    const int index = ItemIndex();
    return index >= 0 ? ListItems(index) : nullptr;
}

// A null item clears every selection. OnChange fires once, and only if some flag actually changed.
void TCustomListBox::selectOnly(TListBoxItem *item)
{
    bool changed = false;
    for (TListBoxItem *each : items()) {
        const bool selected = each == item;
        if (each->IsSelected() != selected) {
            each->setSelectedQuietly(selected);
            changed = true;
        }
    }
    if (changed)
        (void)OnChange.fire(this);
}

void TCustomListBox::SelectAll()
{
    // OnChange fires even when every item was already selected.
    for (TListBoxItem *item : items())
        item->setSelectedQuietly(true);
    (void)OnChange.fire(this);
}

void TCustomListBox::ClearSelection() { selectOnly(nullptr); }

void TCustomListBox::itemClicked(TListBoxItem *item, TShiftState shift, QPointF at)
{
    // The change events before the click may free the box or the item.
    const QPointer<TCustomListBox> alive(this);
    const QPointer<TListBoxItem> clicked(item);
    // Default toggles on every click; Extended toggles only with Ctrl held, and otherwise selects
    // just this item.
    const bool toggles = multiSelectStyle_ == TMultiSelectStyle::Default
                      || (multiSelectStyle_ == TMultiSelectStyle::Extended && (shift & ssCtrl));
    // A hit on the checkbox toggles the check first; its OnChangeCheck handler may free the box or
    // the item.
    if (showCheckboxes_ && item->checkBoxRect().contains(at))
        item->SetIsChecked(!item->IsChecked());
    if (!alive || !clicked)
        return;
    if (toggles) {
        item->setSelectedQuietly(!item->IsSelected());
        // If OnChange.fire returns false, OnItemClick is not fired.
        if (!OnChange.fire(this))
            return;
    } else {
        selectOnly(item);
    }
    if (alive && clicked)
        (void)OnItemClick.fire(this, item);
}

void TCustomListBox::Clear()
{
    // The frees run inside one update, and the layout is done once afterwards.
    BeginUpdate();
    for (TListBoxItem *item : items())
        item->Free();
    EndUpdate();
    layoutItems();
}

void TCustomListBox::SetItemHeight(float value)
{
    // Negative heights become 0, which makes each item keep its own height.
    itemHeight_ = std::max(0.0f, value);
    layoutItems();
}

void TCustomListBox::SetShowCheckboxes(bool value)
{
    showCheckboxes_ = value;
    for (TListBoxItem *item : items())
        item->Repaint();
}

void TCustomListBox::SetMultiSelectStyle(TMultiSelectStyle value)
{
    multiSelectStyle_ = value;
    // Switching to None keeps only the first selected item.
    if (value == TMultiSelectStyle::None)
        if (TListBoxItem *first = Selected())
            selectOnly(first);
}

void TCustomListBox::layoutItems()
{
    // Setting item bounds can lead back here through Resize; the flag stops that.
    if (layingOut_ || IsDestroying() || !Content())
        return;
    layingOut_ = true;
    const float width = float(viewportSize().width());
    // A search box put into the list stays above its items.
    float y = 0;
    for (QObject *child : Content()->children())
        if (auto *search = qobject_cast<TSearchBox *>(child); search && search->Visible())
            y = std::max(y, search->Position()->Y() + search->Height() + search->Margins()->Bottom());
    for (TListBoxItem *item : items()) {
        if (!item->Visible())
            continue;
        // With itemHeight_ 0 and items 19 and 30 high, they are placed at y 0 and 19, and y ends
        // at 49.
        const float height = itemHeight_ > 0 ? itemHeight_ : item->Height();
        item->layingOut_ = true;
        item->SetBounds(0, y, width, height);
        item->layingOut_ = false;
        y += height;
    }
    layingOut_ = false;
    // Tells the scroll box its content has changed after every item has been placed.
    contentChanged();
}

void TCustomListBox::Resize()
{
    TCustomScrollBox::Resize();
    // Runs after the base resize, so it uses the new viewport width.
    layoutItems();
}

} // namespace toolkit
