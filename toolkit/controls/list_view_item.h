#pragma once
// The items of a list view. An item is light: its texts, details and data
// values, plus the drawn objects a script asked for by name. A drawn object
// (TListItemText, TListItemImage...) starts from its appearance object and
// keeps what the script changes on it for that item only; texts live in the
// item's data under the object's name, so Data['MAIN_TEXT'] and the text of
// the object MAIN_TEXT are one value.
//
// Lists of a hundred thousand rows are filled from datasets, so an item keeps
// its few data values in a small array under upper-cased names (a fill makes
// each name once and shares it with every item) and makes its objects holder
// only when asked for it.

#include "toolkit/controls/list_view_appearance.h"
#include "toolkit/graphics/bitmap.h"

#include <QPointer>
#include <QVariant>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace toolkit {

class TListView;
class TListViewItem;

// One drawn object of one item.
class TListItemDrawable : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(toolkit::TPosition *PlaceOffset READ PlaceOffset)
    Q_PROPERTY(toolkit::TCommonObjectAppearance::TListItemAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(toolkit::TCommonObjectAppearance::TListItemAlign VertAlign READ VertAlign WRITE SetVertAlign)
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(QString TagString READ TagString WRITE SetTagString)
    Q_PROPERTY(float TagFloat READ TagFloat WRITE SetTagFloat)
    Q_PROPERTY(QObject *TagObject READ TagObject WRITE SetTagObject)

public:
    TListItemDrawable(TListViewItem *item, TCommonObjectAppearance *appearance);
    ~TListItemDrawable() override;

    QString Name() const { return appearance_->Name(); }
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    float Width() const { return width_; }
    void SetWidth(float value);
    float Height() const { return height_; }
    void SetHeight(float value);
    TPosition *PlaceOffset() const { return placeOffset_.get(); }
    TListItemAlign Align() const { return align_; }
    void SetAlign(TListItemAlign value);
    TListItemAlign VertAlign() const { return vertAlign_; }
    void SetVertAlign(TListItemAlign value);
    float Opacity() const { return opacity_; }
    void SetOpacity(float value);
    QString TagString() const { return tagString_; }
    void SetTagString(const QString &value) { tagString_ = value; }
    float TagFloat() const { return tagFloat_; }
    void SetTagFloat(float value) { tagFloat_ = value; }
    QObject *TagObject() const { return tagObject_.data(); }
    void SetTagObject(QObject *value) { tagObject_ = value; }

    TCommonObjectAppearance *appearance() const { return appearance_; }
    TListViewItem *item() const { return item_; }
    // The object's rectangle in an item's content rectangle.
    QRectF rectIn(const QRectF &content) const;

protected:
    void changed() const;

private:
    TListViewItem *item_;
    TCommonObjectAppearance *appearance_;
    bool visible_;
    float width_;
    float height_;
    std::unique_ptr<TPosition> placeOffset_;
    TListItemAlign align_;
    TListItemAlign vertAlign_;
    float opacity_;
    QString tagString_;
    float tagFloat_ = 0;
    QPointer<QObject> tagObject_;
};

class TListItemText : public TListItemDrawable {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(quint32 TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(toolkit::TFont *Font READ Font)
    Q_PROPERTY(toolkit::TTextAlign TextAlign READ TextAlign WRITE SetTextAlign)
    Q_PROPERTY(toolkit::TTextAlign TextVertAlign READ TextVertAlign WRITE SetTextVertAlign)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(toolkit::TTextTrimming Trimming READ Trimming WRITE SetTrimming)

public:
    TListItemText(TListViewItem *item, TTextObjectAppearance *appearance);
    ~TListItemText() override;

    QString Text() const;
    void SetText(const QString &value);
    quint32 TextColor() const { return textColor_; }
    void SetTextColor(quint32 value);
    TFont *Font() const { return font_.get(); }
    TTextAlign TextAlign() const { return textAlign_; }
    void SetTextAlign(TTextAlign value);
    TTextAlign TextVertAlign() const { return textVertAlign_; }
    void SetTextVertAlign(TTextAlign value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TTextTrimming Trimming() const { return trimming_; }
    void SetTrimming(TTextTrimming value);

private:
    quint32 textColor_;
    std::unique_ptr<TFont> font_;
    TTextAlign textAlign_;
    TTextAlign textVertAlign_;
    bool wordWrap_;
    TTextTrimming trimming_;
};

class TListItemImage : public TListItemDrawable {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int ScalingMode READ ScalingMode WRITE SetScalingMode)

public:
    TListItemImage(TListViewItem *item, TImageObjectAppearance *appearance);
    ~TListItemImage() override;

    TBitmap *Bitmap() const { return bitmap_.get(); }
    int ImageIndex() const;
    void SetImageIndex(int value);
    int ScalingMode() const { return scalingMode_; }
    void SetScalingMode(int value);

private:
    std::unique_ptr<TBitmap> bitmap_;
    int scalingMode_;
};

class TListItemAccessory : public TListItemDrawable {
    Q_OBJECT
    Q_PROPERTY(int AccessoryType READ AccessoryType WRITE SetAccessoryType)

public:
    TListItemAccessory(TListViewItem *item, TAccessoryObjectAppearance *appearance);
    int AccessoryType() const { return accessoryType_; }
    void SetAccessoryType(int value);

private:
    int accessoryType_;
};

class TListItemTextButton : public TListItemText {
    Q_OBJECT

public:
    TListItemTextButton(TListViewItem *item, TTextButtonObjectAppearance *appearance);
};

// The drawn objects of one item, found by name or by their standard role.
class TListViewItemObjects : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TListItemText *TextObject READ TextObject)
    Q_PROPERTY(toolkit::TListItemText *DetailObject READ DetailObject)
    Q_PROPERTY(toolkit::TListItemImage *ImageObject READ ImageObject)
    Q_PROPERTY(toolkit::TListItemAccessory *AccessoryObject READ AccessoryObject)
    Q_PROPERTY(toolkit::TListItemTextButton *TextButton READ TextButton)

public:
    explicit TListViewItemObjects(TListViewItem *item);
    // nil when the item's appearance has no object of that name.
    Q_INVOKABLE toolkit::TListItemDrawable *FindDrawable(const QString &AName) const;
    Q_INVOKABLE toolkit::TListItemDrawable *FindObject(const QString &AName) const { return FindDrawable(AName); }
    TListItemText *TextObject() const;
    TListItemText *DetailObject() const;
    TListItemImage *ImageObject() const;
    TListItemAccessory *AccessoryObject() const;
    TListItemTextButton *TextButton() const;

private:
    TListViewItem *item_;
};

// A data value under its key, the upper-cased name (TListViewItem::DataKey).
struct TListItemData {
    QString key;
    QVariant value;
};

class TListViewItem : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(QString Detail READ Detail WRITE SetDetail)
    Q_PROPERTY(QString ButtonText READ ButtonText WRITE SetButtonText)
    Q_PROPERTY(toolkit::TBitmap *Bitmap READ Bitmap)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)
    Q_PROPERTY(int Index READ Index)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(qint64 Tag READ Tag WRITE SetTag)
    Q_PROPERTY(QString TagString READ TagString WRITE SetTagString)
    Q_PROPERTY(QObject *TagObject READ TagObject WRITE SetTagObject)
    Q_PROPERTY(toolkit::TListViewItemObjects *Objects READ Objects)

public:
    explicit TListViewItem(TListView *owner);
    ~TListViewItem() override;

    QString Text() const;
    void SetText(const QString &value);
    QString Detail() const;
    void SetDetail(const QString &value);
    QString ButtonText() const;
    void SetButtonText(const QString &value);
    TBitmap *Bitmap() const;
    int ImageIndex() const;
    void SetImageIndex(int value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    int Index() const { return index_; }
    // 0: the list view's item height.
    int Height() const { return height_; }
    void SetHeight(int value);
    qint64 Tag() const { return extras_ ? extras_->tag : 0; }
    void SetTag(qint64 value) { extras().tag = value; }
    QString TagString() const { return extras_ ? extras_->tagString : QString(); }
    void SetTagString(const QString &value) { extras().tagString = value; }
    QObject *TagObject() const { return extras_ ? extras_->tagObject.data() : nullptr; }
    void SetTagObject(QObject *value) { extras().tagObject = value; }
    TListViewItemObjects *Objects() const;

    // Data[Name]: a value kept under a name (ignoring case); a text object of
    // that name shows it, an image object takes a number as its image index.
    QVariant Data(const QString &Name) const;
    void SetData(const QString &Name, const QVariant &Value);
    // The key Data keeps a name's value under.
    static QString DataKey(const QString &Name) { return Name.toUpper(); }
    // Values under keys made by DataKey, set in order with one change for
    // all of them (a later value under the same key wins).
    void SetDataValues(std::span<const TListItemData> values);

    TListView *listView() const { return owner_; }
    // The drawable of appearance object `index`, made now when needed.
    TListItemDrawable *drawable(int index);
    // The one already made, or nullptr.
    TListItemDrawable *existingDrawable(int index) const;
    // The text an object shows for this item (its data, else the
    // appearance's text).
    QString objectText(int index) const;
    // Drawables refer to appearance objects; a changed appearance drops them.
    void dropDrawables();
    void changed() const;

private:
    friend class TListViewItems;
    TListView *owner_;
    const QVariant *findData(const QString &key) const;
    void putData(const QString &key, const QVariant &value);

    // What few items use, made when one does.
    struct Extras {
        qint64 tag = 0;
        QString tagString;
        QPointer<QObject> tagObject;
        std::unique_ptr<TListViewItemObjects> objects;
        std::vector<std::unique_ptr<TListItemDrawable>> drawables;
    };
    Extras &extras() const;

    int index_ = -1;
    std::vector<TListItemData> data_;
    bool checked_ = false;
    int height_ = 0;
    mutable std::unique_ptr<Extras> extras_;
};

} // namespace toolkit
