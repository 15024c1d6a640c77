/*
 * Loads styled card lists from datasets or from items built by hand. A designer panel binds
 * controls to item slots. A load finds, once, the field named after each bound control, then walks
 * the rows from the cursor to the end, filling the text slots, the guid and two pictures, each
 * address fetched once per load. Update brackets wrap the whole load and each row, and they end
 * even when a row raises. A settings object sets the panel's background and the list's item sizes
 * and view type.
 */
#include "host/controls/lists/mv_pro_list_view.h"

#include "host/controls/skin/picture_source.h"
#include "platform/dataset.h"
#include "platform/field.h"
#include "toolkit/graphics/bitmap.h"

#include <QHash>

#include <array>

namespace host {

namespace {

// Pictures of one load by address: each address is fetched once however
// many rows name it.
class TLoadPictures {
public:
    explicit TLoadPictures(QString folder) : folder_(std::move(folder)) {}

    QImage picture(const QString &url)
    {
        // An empty address gives a null image and is not remembered.
        if (url.isEmpty())
            return QImage();
        const auto known = byUrl_.constFind(url);
        if (known != byUrl_.constEnd())
            return *known;
        toolkit::TBitmap loaded;
        // Until the project's files folder is set the picture comes straight
        // from the address; afterwards through the image cache.
        if (folder_.size() < 4)
            controls::LoadPictureFromUrl(url, loaded);
        else
            controls::LoadCachedPicture(folder_, url, loaded);
        const QImage image = loaded.image();
        // The result is remembered even when it is null, so an address that failed is not fetched
        // again in the same load.
        byUrl_.insert(url, image);
        return image;
    }

private:
    QString folder_;
    QHash<QString, QImage> byUrl_;
};

// Ends the update brackets a load opened, also when a row raises.
class TUpdateBracket {
public:
    // Begins an update on construction and ends it on destruction; copying is barred so that each
    // BeginUpdate has exactly one EndUpdate.
    explicit TUpdateBracket(TSkinFMXListView &list) : list_(list) { list_.BeginUpdate(); }
    ~TUpdateBracket() { list_.EndUpdate(); }
    TUpdateBracket(const TUpdateBracket &) = delete;
    TUpdateBracket &operator=(const TUpdateBracket &) = delete;

private:
    TSkinFMXListView &list_;
};

} // namespace

// ---- designer panel ------------------------------------------------------------------------------

TMvProListViewDesignerPanel::TMvProListViewDesignerPanel(toolkit::TComponent *AOwner)
    : TSkinFMXItemDesignerPanel(AOwner)
{
}

void TMvProListViewDesignerPanel::AddPanelObject(toolkit::TFmxObject *xComponent, int itemBindParam)
{
    if (!xComponent)
        return;
    auto *control = qobject_cast<toolkit::TControl *>(xComponent);
    // Class names are compared by their ending, so a class name with a namespace prefix matches
    // too.
    const QLatin1StringView className(xComponent->metaObject()->className());
    if (control && (className.endsWith(QLatin1StringView("TMvProLabel"))
                    || className.endsWith(QLatin1StringView("TMvProImage"))))
        control->SetHitTest(false);
    xComponent->SetParent(this);
    // The guid slot takes no control, because a load reads the guid from the RECORD_GUID field by
    // name.
    if (itemBindParam != mvRecord_GUID)
        SetBinding(itemBindParam, control);
}

void TMvProListViewDesignerPanel::SetmvProSettings(controls::TMVProSettings *AProSettings)
{
    controls::ApplyBackgroundGroup(controls::RequireSettings(AProSettings), *SelfOwnMaterial());
}

// ---- list view -----------------------------------------------------------------------------------

TMvProListView::TMvProListView(toolkit::TComponent *AOwner) : TSkinFMXListView(AOwner) {}

void TMvProListView::SetListType(const QString &Value)
{
    const QString word = Value.toLower();
    // The lower-cased word is what ListType then returns. vertical gives one column; horizontal
    // sets ColCount to -1.
    if (word == QLatin1StringView("vertical")) {
        listType_ = word;
        SetItemsHorizontal(false);
        SetColCount(1);
    } else if (word == QLatin1StringView("horizontal")) {
        listType_ = word;
        SetItemsHorizontal(true);
        SetColCount(-1);
    }
}

void TMvProListView::SetDesignerPanel(TMvProListViewDesignerPanel *xDesignerPanel)
{
    SetItemDesignerPanel(xDesignerPanel);
    if (xDesignerPanel)
        xDesignerPanel->SetVisible(false);
}

void TMvProListView::mvLoadProListViewDataFromDataset(platform::DataSet *SourceDS)
{
    TSkinFMXItemDesignerPanel *panel = ItemDesignerPanel();
    // A null dataset, a missing panel or an empty dataset returns before the items are cleared.
    if (!SourceDS || !panel || SourceDS->isEmpty())
        return;
    platform::DataSet &data = *SourceDS;
    // The field each bound control is named after, found once (-1: none).
    const auto boundField = [&](TProLVDesignerPanelFields slot) {
        const toolkit::TControl *control = panel->Binding(slot);
        const platform::Field *field = control ? data.findField(control->Name()) : nullptr;
        return field ? data.fieldIndexOf(field) : -1;
    };
    // Indexed by slot number, from mvCaption 0 to mvText6 7.
    std::array<int, kSkinItemTextSlots> textFields{};
    for (int slot = mvCaption; slot <= mvText6; ++slot)
        textFields[std::size_t(slot)] = boundField(TProLVDesignerPanelFields(slot));
    const int picField = boundField(mvImage1);
    const int iconField = boundField(mvImage2);
    const platform::Field *guidField = data.findField(QStringLiteral("RECORD_GUID"));
    TLoadPictures pictures(controls::ImageCachePath());

    // One change of the whole list for the view, however many rows.
    TUpdateBracket whole(*this);
    // Clearing inside the outer bracket makes the clear and the refill one change.
    ClearItems();
    while (!data.eof()) {
        // Each row has its own nested bracket; if reading a field raises, both destructors still
        // run and the rows already added stay.
        TUpdateBracket row(*this);
        TSkinItem &item = *AddItem();
        for (int slot = mvCaption; slot <= mvText6; ++slot)
            if (const int field = textFields[std::size_t(slot)]; field >= 0)
                item.setText(TSkinItemSlot(slot), data.field(field).asString());
        if (guidField)
            item.SetDataText(guidField->asString());
        if (picField >= 0)
            item.setPic(pictures.picture(data.field(picField).asString()));
        if (iconField >= 0)
            item.setIcon(pictures.picture(data.field(iconField).asString()));
        // The cursor is left at the end of the dataset.
        data.next();
    }
}

void TMvProListView::mvAddItem(TMvProItems *xSourceItem)
{
    if (!xSourceItem)
        return;
    TUpdateBracket bracket(*this);
    TSkinItem &item = *AddItem();
    item.SetDataText(xSourceItem->RECORD_GUID);
    // The array order matches slots 0 to 7. Unlike a dataset load, every text slot is written,
    // empty strings included.
    const QString texts[] = {xSourceItem->MvCaption, xSourceItem->MvText,  xSourceItem->MvText1,
                             xSourceItem->MvText2,   xSourceItem->MvText3, xSourceItem->MvText4,
                             xSourceItem->MvText5,   xSourceItem->MvText6};
    for (int slot = mvCaption; slot <= mvText6; ++slot)
        item.setText(TSkinItemSlot(slot), texts[slot]);
    if (const toolkit::TBitmap *image = xSourceItem->MvImage1())
        item.setPic(image->image());
    if (const toolkit::TBitmap *image = xSourceItem->MvImage2())
        item.setIcon(image->image());
}

// An ItemIndex below 0 means no selection.
TSkinItem *TMvProListView::mvSelectedItem() const { return ItemIndex() >= 0 ? Item(ItemIndex()) : nullptr; }

QString TMvProListView::mvSelectedItemData(int mvItemFieldName) const
{
    const TSkinItem *item = mvSelectedItem();
    if (!item)
        return QString();
    // Slots 0 to 7 read the text and 10 reads the guid; the picture slots 8 and 9, and any other
    // number, give empty.
    if (mvItemFieldName >= mvCaption && mvItemFieldName <= mvText6)
        return item->text(TSkinItemSlot(mvItemFieldName));
    if (mvItemFieldName == mvRecord_GUID)
        return item->DataText();
    return QString();
}

void TMvProListView::SetmvProSettings(controls::TMVProSettings *AProSettings)
{
    const controls::TMVProSettings &settings = controls::RequireSettings(AProSettings);
    controls::ApplyBackgroundGroup(settings, *SelfOwnMaterial());
    // Only sizes that differ are set; ViewType is set every time.
    if (ItemSpace() != settings.ItemSpace)
        SetItemSpace(settings.ItemSpace);
    if (ItemWidth() != settings.ItemWidth)
        SetItemWidth(settings.ItemWidth);
    if (ItemHeight() != settings.ItemHeight)
        SetItemHeight(settings.ItemHeight);
    if (ColCount() != settings.ColCount)
        SetColCount(settings.ColCount);
    SetViewType(settings.ViewType);
}

} // namespace host
