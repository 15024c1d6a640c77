/*
 * Implements list view items and the drawn objects each item makes for itself. An item keeps its
 * values in a small array under upper-cased keys. Its drawables are built lazily by
 * drawable(index) from the appearance object at the same index, and are stored in Extras, which is
 * itself made on first use. Text and image drawables keep no value of their own: they read and
 * write the item's data under their object's name. Setters report through changed() to the list
 * view's itemChanged. dropDrawables discards drawables, which point at appearance objects, so
 * later requests rebuild them from the current appearance.
 */
#include "toolkit/controls/list_view_item.h"

#include "toolkit/controls/list_view.h"

#include <algorithm>

namespace toolkit {

namespace {
// Indices of the standard objects in the appearance's list; the static_casts in
// TListViewItemObjects rely on the appearance holding objects of these kinds at these indices.
enum StandardSlot { TextSlot, DetailSlot, ImageSlot, AccessorySlot, TextButtonSlot };

TItemAppearanceObjects *appearanceOf(const TListView *view) { return view->ItemAppearanceObjects()->ItemObjects(); }
} // namespace

// ---- drawables ----------------------------------------------------------------------------------------

TListItemDrawable::TListItemDrawable(TListViewItem *item, TCommonObjectAppearance *appearance)
    : item_(item), appearance_(appearance), visible_(appearance->Visible()), width_(appearance->Width()),
      height_(appearance->Height()), placeOffset_(std::make_unique<TPosition>(this, [this] { changed(); })),
      align_(appearance->Align()), vertAlign_(appearance->VertAlign()), opacity_(appearance->Opacity())
{
    setPartOf(item);
    // The drawable gets its own TPosition, starting at the appearance's offset, so moving it for
    // one item leaves the appearance and other items as they were.
    placeOffset_->setQuietly(appearance->PlaceOffset()->X(), appearance->PlaceOffset()->Y());
}

TListItemDrawable::~TListItemDrawable() = default;

// A change to any drawable is reported to the list view as a change of the whole item.
void TListItemDrawable::changed() const { item_->changed(); }

void TListItemDrawable::SetVisible(bool value)
{
    visible_ = value;
    changed();
}

void TListItemDrawable::SetWidth(float value)
{
    // A negative width becomes 0, which by the appearance rules means the whole width less the
    // offset, so -5 draws full width rather than hiding the object.
    width_ = std::max(0.0f, value);
    changed();
}

void TListItemDrawable::SetHeight(float value)
{
    height_ = std::max(0.0f, value);
    changed();
}

void TListItemDrawable::SetAlign(TListItemAlign value)
{
    align_ = value;
    changed();
}

void TListItemDrawable::SetVertAlign(TListItemAlign value)
{
    vertAlign_ = value;
    changed();
}

void TListItemDrawable::SetOpacity(float value)
{
    // Clamped to 0..1: 1.5 becomes 1, and -0.2 becomes 0.
    opacity_ = std::clamp(value, 0.0f, 1.0f);
    changed();
}

QRectF TListItemDrawable::rectIn(const QRectF &content) const
{
    return ObjectRect(content, width_, height_, placeOffset_->Point().toQPointF(), align_, vertAlign_);
}

TListItemText::TListItemText(TListViewItem *item, TTextObjectAppearance *appearance)
    : TListItemDrawable(item, appearance), textColor_(appearance->TextColor()),
      font_(std::make_unique<TFont>(this, [this] { changed(); })), textAlign_(appearance->TextAlign()),
      textVertAlign_(appearance->TextVertAlign()), wordWrap_(appearance->WordWrap()),
      trimming_(appearance->Trimming())
{
    // Copies the appearance's font into this drawable's own TFont, whose callback reports later
    // changes for this item only.
    font_->Assign(appearance->Font());
}

TListItemText::~TListItemText() = default;

// Reads only the item's data, so with no value this answers an empty string, whereas objectText
// falls back to the appearance's text.
QString TListItemText::Text() const { return item()->Data(Name()).toString(); }

// SetData upper-cases the name, so this text and Data['name'] are one value.
void TListItemText::SetText(const QString &value) { item()->SetData(Name(), value); }

void TListItemText::SetTextColor(quint32 value)
{
    textColor_ = value;
    changed();
}

void TListItemText::SetTextAlign(TTextAlign value)
{
    textAlign_ = value;
    changed();
}

void TListItemText::SetTextVertAlign(TTextAlign value)
{
    textVertAlign_ = value;
    changed();
}

void TListItemText::SetWordWrap(bool value)
{
    wordWrap_ = value;
    changed();
}

void TListItemText::SetTrimming(TTextTrimming value)
{
    trimming_ = value;
    changed();
}

TListItemImage::TListItemImage(TListViewItem *item, TImageObjectAppearance *appearance)
    : TListItemDrawable(item, appearance), bitmap_(std::make_unique<TBitmap>(this, [this] { changed(); })),
      scalingMode_(appearance->ScalingMode())
{
}

TListItemImage::~TListItemImage() = default;

int TListItemImage::ImageIndex() const
{
    bool isNumber = false;
    const int index = item()->Data(Name()).toInt(&isNumber);
    // A missing value or one that does not convert, such as 'abc', gives -1.
    return isNumber ? index : -1;
}

void TListItemImage::SetImageIndex(int value) { item()->SetData(Name(), value); }

void TListItemImage::SetScalingMode(int value)
{
    // Out-of-range modes are pulled into Original..StretchWithAspect: 5 becomes 2, and -1 becomes
    // 0.
    scalingMode_ = std::clamp(value, int(TImageObjectAppearance::Original), int(TImageObjectAppearance::StretchWithAspect));
    changed();
}

TListItemAccessory::TListItemAccessory(TListViewItem *item, TAccessoryObjectAppearance *appearance)
    : TListItemDrawable(item, appearance), accessoryType_(appearance->AccessoryType())
{
}

void TListItemAccessory::SetAccessoryType(int value)
{
    // Clamped to More..Detail, so 7 becomes 2.
    accessoryType_ = std::clamp(value, int(TAccessoryObjectAppearance::More), int(TAccessoryObjectAppearance::Detail));
    changed();
}

TListItemTextButton::TListItemTextButton(TListViewItem *item, TTextButtonObjectAppearance *appearance)
    : TListItemText(item, appearance)
{
}

// ---- the objects of an item -----------------------------------------------------------------------------

TListViewItemObjects::TListViewItemObjects(TListViewItem *item) : item_(item) { setPartOf(item); }

TListItemDrawable *TListViewItemObjects::FindDrawable(const QString &AName) const
{
    // Looks the name up among appearance objects, so a known name gets its drawable made on this
    // first request.
    const int index = appearanceOf(item_->listView())->indexOf(AName);
    return index >= 0 ? item_->drawable(index) : nullptr;
}

TListItemText *TListViewItemObjects::TextObject() const
{
    return static_cast<TListItemText *>(item_->drawable(TextSlot));
}

TListItemText *TListViewItemObjects::DetailObject() const
{
    return static_cast<TListItemText *>(item_->drawable(DetailSlot));
}

TListItemImage *TListViewItemObjects::ImageObject() const
{
    return static_cast<TListItemImage *>(item_->drawable(ImageSlot));
}

TListItemAccessory *TListViewItemObjects::AccessoryObject() const
{
    return static_cast<TListItemAccessory *>(item_->drawable(AccessorySlot));
}

TListItemTextButton *TListViewItemObjects::TextButton() const
{
    return static_cast<TListItemTextButton *>(item_->drawable(TextButtonSlot));
}

// ---- TListViewItem -------------------------------------------------------------------------------------

TListViewItem::TListViewItem(TListView *owner) : owner_(owner) { setPartOf(owner->Items()); }

TListViewItem::~TListViewItem() = default;

TListViewItem::Extras &TListViewItem::extras() const
{
    // Items that never use tags or objects carry only a null pointer.
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

TListViewItemObjects *TListViewItem::Objects() const
{
    Extras &more = extras();
    if (!more.objects)
        more.objects = std::make_unique<TListViewItemObjects>(const_cast<TListViewItem *>(this));
    return more.objects.get();
}

const QVariant *TListViewItem::findData(const QString &key) const
{
    // Exact comparison: keys arrive already upper-cased, and putData stores each key once, so the
    // first match is the only one.
    for (const TListItemData &entry : data_)
        if (entry.key == key)
            return &entry.value;
    return nullptr;
}

void TListViewItem::putData(const QString &key, const QVariant &value)
{
    for (TListItemData &entry : data_)
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    // Appends only when no entry had the key, so setting TEXT twice leaves one entry holding the
    // second value.
    data_.push_back({key, value});
}

QVariant TListViewItem::Data(const QString &Name) const
{
    // Data('Text') and Data('TEXT') both read the key TEXT.
    const QVariant *value = findData(DataKey(Name));
    return value ? *value : QVariant();
}

void TListViewItem::SetData(const QString &Name, const QVariant &Value)
{
    putData(DataKey(Name), Value);
    changed();
}

void TListViewItem::SetDataValues(std::span<const TListItemData> values)
{
    // Keys are used as given, not passed through DataKey. Reserving only on an empty item sizes
    // the array to the final count when the keys are distinct.
    if (data_.empty())
        data_.reserve(values.size());
    for (const TListItemData &entry : values)
        putData(entry.key, entry.value);
    changed();
}

QString TListViewItem::Text() const { return Data(QStringLiteral("TEXT")).toString(); }

// SetData upper-cases 'Text' to TEXT, the key Text() reads.
void TListViewItem::SetText(const QString &value) { SetData(QStringLiteral("Text"), value); }

QString TListViewItem::Detail() const { return Data(QStringLiteral("DETAIL")).toString(); }

void TListViewItem::SetDetail(const QString &value) { SetData(QStringLiteral("Detail"), value); }

QString TListViewItem::ButtonText() const { return Data(QStringLiteral("TEXTBUTTON")).toString(); }

void TListViewItem::SetButtonText(const QString &value) { SetData(QStringLiteral("TextButton"), value); }

// Makes the objects holder and the ImageSlot drawable when they are absent.
TBitmap *TListViewItem::Bitmap() const { return Objects()->ImageObject()->Bitmap(); }

int TListViewItem::ImageIndex() const
{
    bool isNumber = false;
    const int index = Data(QStringLiteral("IMAGE")).toInt(&isNumber);
    return isNumber ? index : -1;
}

void TListViewItem::SetImageIndex(int value) { SetData(QStringLiteral("Image"), value); }

void TListViewItem::SetChecked(bool value)
{
    // Skips the notification when the state is unchanged.
    if (value == checked_)
        return;
    checked_ = value;
    changed();
}

void TListViewItem::SetHeight(int value)
{
    // Negative heights become 0, which means the list view's item height.
    height_ = std::max(0, value);
    changed();
}

TListItemDrawable *TListViewItem::existingDrawable(int index) const
{
    // A negative index converts to a huge size_t, so -1 answers nullptr.
    if (!extras_ || std::size_t(index) >= extras_->drawables.size())
        return nullptr;
    return extras_->drawables[std::size_t(index)].get();
}

TListItemDrawable *TListViewItem::drawable(int index)
{
    if (TListItemDrawable *made = existingDrawable(index))
        return made;
    // Objects raises EListError for an index outside the appearance.
    TCommonObjectAppearance *appearance = appearanceOf(owner_)->Objects(index);
    std::unique_ptr<TListItemDrawable> made;
    // The text button type derives from the text type, so it is tested first; anything neither
    // text nor image is taken as an accessory.
    if (auto *button = qobject_cast<TTextButtonObjectAppearance *>(appearance))
        made = std::make_unique<TListItemTextButton>(this, button);
    else if (auto *text = qobject_cast<TTextObjectAppearance *>(appearance))
        made = std::make_unique<TListItemText>(this, text);
    else if (auto *image = qobject_cast<TImageObjectAppearance *>(appearance))
        made = std::make_unique<TListItemImage>(this, image);
    else
        made = std::make_unique<TListItemAccessory>(this, qobject_cast<TAccessoryObjectAppearance *>(appearance));
    std::vector<std::unique_ptr<TListItemDrawable>> &drawables = extras().drawables;
    if (drawables.size() <= std::size_t(index))
        drawables.resize(std::size_t(index) + 1);
    drawables[std::size_t(index)] = std::move(made);
    return drawables[std::size_t(index)].get();
}

QString TListViewItem::objectText(int index) const
{
    TCommonObjectAppearance *appearance = appearanceOf(owner_)->Objects(index);
    // A stored value wins even when it is an empty string. Only an absent value falls back to the
    // appearance's text, and non-text objects then give an empty string.
    if (const QVariant *value = findData(DataKey(appearance->Name())))
        return value->toString();
    auto *text = qobject_cast<TTextObjectAppearance *>(appearance);
    return text ? text->Text() : QString();
}

void TListViewItem::dropDrawables()
{
    // Only drawables go, together with their per-item settings. Tags and the objects holder stay.
    if (extras_)
        extras_->drawables.clear();
}

// itemChanged takes a non-const item, hence the cast in this const method.
void TListViewItem::changed() const { owner_->itemChanged(const_cast<TListViewItem *>(this)); }

} // namespace toolkit
