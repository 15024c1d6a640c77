#pragma once
// How every item of a list view is drawn: a list of named objects (texts,
// images, accessories, text buttons), each with its size, place and look.
// The standard appearances ("ListItem", "ListItemRightDetail",
// "ImageListItem"...) use the objects Text, Detail, Image, Accessory and
// TextButton; the dynamic appearance uses the objects a form or script
// adds by name ("MAIN_TEXT", "IMG_SYMBOL"...).
//
// An object's rectangle in an item: Width and Height (0: the whole width or
// height of the item, less the offset), placed by Align and VertAlign at the
// start, centre or end of the item, then moved by PlaceOffset.

#include "toolkit/control_parts.h"
#include "toolkit/graphics/font.h"

#include <memory>
#include <vector>

namespace toolkit {

class TCommonObjectAppearance : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(toolkit::TPosition *PlaceOffset READ PlaceOffset)
    Q_PROPERTY(toolkit::TCommonObjectAppearance::TListItemAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(toolkit::TCommonObjectAppearance::TListItemAlign VertAlign READ VertAlign WRITE SetVertAlign)
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)

public:
    enum class TListItemAlign { Leading, Center, Trailing };
    Q_ENUM(TListItemAlign)

    TCommonObjectAppearance(QString name, TPersistent *whole, std::function<void()> onChange);
    ~TCommonObjectAppearance() override;

    QString Name() const { return name_; }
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

private:
    QString name_;
    bool visible_ = true;
    float width_ = 0;
    float height_ = 0;
    std::unique_ptr<TPosition> placeOffset_;
    TListItemAlign align_ = TListItemAlign::Leading;
    TListItemAlign vertAlign_ = TListItemAlign::Center;
    float opacity_ = 1;
};

class TTextObjectAppearance : public TCommonObjectAppearance {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(toolkit::TFont *Font READ Font)
    Q_PROPERTY(quint32 TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(toolkit::TTextAlign TextAlign READ TextAlign WRITE SetTextAlign)
    Q_PROPERTY(toolkit::TTextAlign TextVertAlign READ TextVertAlign WRITE SetTextVertAlign)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap)
    Q_PROPERTY(toolkit::TTextTrimming Trimming READ Trimming WRITE SetTrimming)

public:
    TTextObjectAppearance(QString name, TPersistent *whole, std::function<void()> onChange);
    ~TTextObjectAppearance() override;

    // What items show when they give no text of their own.
    QString Text() const { return text_; }
    void SetText(const QString &value);
    TFont *Font() const { return font_.get(); }
    quint32 TextColor() const { return textColor_; }
    void SetTextColor(quint32 value);
    TTextAlign TextAlign() const { return textAlign_; }
    void SetTextAlign(TTextAlign value);
    TTextAlign TextVertAlign() const { return textVertAlign_; }
    void SetTextVertAlign(TTextAlign value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TTextTrimming Trimming() const { return trimming_; }
    void SetTrimming(TTextTrimming value);

private:
    QString text_;
    std::unique_ptr<TFont> font_;
    quint32 textColor_ = claBlack;
    TTextAlign textAlign_ = TTextAlign::Leading;
    TTextAlign textVertAlign_ = TTextAlign::Center;
    bool wordWrap_ = false;
    TTextTrimming trimming_ = TTextTrimming::None;
};

class TImageObjectAppearance : public TCommonObjectAppearance {
    Q_OBJECT
    Q_PROPERTY(int ScalingMode READ ScalingMode WRITE SetScalingMode)

public:
    // Original 0, Stretch 1, StretchWithAspect 2.
    enum { Original, Stretch, StretchWithAspect };
    using TCommonObjectAppearance::TCommonObjectAppearance;
    int ScalingMode() const { return scalingMode_; }
    void SetScalingMode(int value);

private:
    int scalingMode_ = StretchWithAspect;
};

class TAccessoryObjectAppearance : public TCommonObjectAppearance {
    Q_OBJECT
    Q_PROPERTY(int AccessoryType READ AccessoryType WRITE SetAccessoryType)

public:
    // More 0, Checkmark 1, Detail 2.
    enum { More, Checkmark, Detail };
    using TCommonObjectAppearance::TCommonObjectAppearance;
    int AccessoryType() const { return accessoryType_; }
    void SetAccessoryType(int value);

private:
    int accessoryType_ = More;
};

class TTextButtonObjectAppearance : public TTextObjectAppearance {
    Q_OBJECT
    Q_PROPERTY(quint32 TintColor READ TintColor WRITE SetTintColor)

public:
    TTextButtonObjectAppearance(QString name, TPersistent *whole, std::function<void()> onChange);
    quint32 TintColor() const { return tintColor_; }
    void SetTintColor(quint32 value);

private:
    quint32 tintColor_ = 0xFF1E90FF;
};

using TListItemAlign = TCommonObjectAppearance::TListItemAlign;

// The objects of an appearance, in drawing order.
class TItemAppearanceObjects : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(toolkit::TTextObjectAppearance *Text READ Text)
    Q_PROPERTY(toolkit::TTextObjectAppearance *Detail READ Detail)
    Q_PROPERTY(toolkit::TImageObjectAppearance *Image READ Image)
    Q_PROPERTY(toolkit::TAccessoryObjectAppearance *Accessory READ Accessory)
    Q_PROPERTY(toolkit::TTextButtonObjectAppearance *TextButton READ TextButton)

public:
    TItemAppearanceObjects(TPersistent *whole, std::function<void()> onChange);
    ~TItemAppearanceObjects() override;

    int Count() const { return int(objects_.size()); }
    // Raises EListError "List index out of bounds (%d)".
    Q_INVOKABLE toolkit::TCommonObjectAppearance *Objects(int Index) const;
    // nil when there is none; names compare ignoring case.
    Q_INVOKABLE toolkit::TCommonObjectAppearance *FindObject(const QString &AName) const;
    int indexOf(const QString &name) const;
    // Objects of the dynamic appearance; a name given twice answers the
    // object that has it (of another kind: EListError names the clash).
    Q_INVOKABLE toolkit::TTextObjectAppearance *AddText(const QString &AName);
    Q_INVOKABLE toolkit::TImageObjectAppearance *AddImage(const QString &AName);
    Q_INVOKABLE toolkit::TAccessoryObjectAppearance *AddAccessory(const QString &AName);
    Q_INVOKABLE toolkit::TTextButtonObjectAppearance *AddTextButton(const QString &AName);

    TTextObjectAppearance *Text() const;
    TTextObjectAppearance *Detail() const;
    TImageObjectAppearance *Image() const;
    TAccessoryObjectAppearance *Accessory() const;
    TTextButtonObjectAppearance *TextButton() const;

    // Shows the standard objects the named appearance has, and whether the
    // dynamic objects are drawn.
    void applyAppearance(const QString &appearance);
    bool isStandard(int index) const { return index < standardCount_; }

private:
    template <class T>
    T *add(const QString &name);

    std::vector<std::unique_ptr<TCommonObjectAppearance>> objects_;
    int standardCount_ = 0;
};

// The rectangle of an object of that size, place and alignment in an item.
QRectF ObjectRect(const QRectF &item, float width, float height, QPointF offset, TListItemAlign align,
                  TListItemAlign vertAlign);

} // namespace toolkit
