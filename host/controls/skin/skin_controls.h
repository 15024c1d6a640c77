#pragma once
// The skinned controls the product's styled controls build on: a control
// painted from its material (background rectangle, picture, caption) that
// shows the material's mouse-down effects while pressed; the panel, label,
// button, image and check box made of it.

#include "host/controls/skin/skin_material.h"
#include "toolkit/controls/styled_control.h"
#include "toolkit/graphics/bitmap.h"

#include <memory>

namespace host::controls {

class TSkinFMXControl : public toolkit::TStyledControl {
    Q_OBJECT
    Q_PROPERTY(host::controls::TSkinMaterial *SelfOwnMaterial READ SelfOwnMaterial)

public:
    Q_INVOKABLE explicit TSkinFMXControl(toolkit::TComponent *AOwner = nullptr);
    ~TSkinFMXControl() override;

    TSkinMaterial *SelfOwnMaterial() const { return material_.get(); }
    bool isPressed() const { return pressed_; }
    void setPressed(bool pressed);
    bool isHovered() const { return hovered_; }
    void setHovered(bool hovered);
    void paintContent(QPainter &painter) override;

protected:
    QWidget *createView() override;
    // What the skin draws besides the background.
    virtual QString skinCaption() const { return QString(); }
    virtual QImage skinPicture() const { return QImage(); }
    // The material or the caption changed.
    virtual void skinChanged() { Repaint(); }

private:
    std::unique_ptr<TSkinMaterial> material_;
    bool pressed_ = false;
    bool hovered_ = false;
};

class TSkinFMXPanel : public TSkinFMXControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TSkinFMXPanel(toolkit::TComponent *AOwner = nullptr);
};

// A caption; with AutoSize it takes the size of its caption (wrapped to its
// width when the caption wraps).
class TSkinFMXLabel : public TSkinFMXControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE SetAutoSize)

public:
    Q_INVOKABLE explicit TSkinFMXLabel(toolkit::TComponent *AOwner = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

protected:
    QString skinCaption() const override { return caption_; }
    void skinChanged() override;

private:
    void fitToCaption();

    QString caption_;
    bool autoSize_ = false;
    bool fitting_ = false;
};

// A caption over a picture (the normal-state picture).
class TSkinFMXButton : public TSkinFMXControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(toolkit::TBitmap *NormalPicture READ NormalPicture)

public:
    Q_INVOKABLE explicit TSkinFMXButton(toolkit::TComponent *AOwner = nullptr);
    ~TSkinFMXButton() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);
    toolkit::TBitmap *NormalPicture() const { return picture_.get(); }

protected:
    QString skinCaption() const override { return caption_; }
    QImage skinPicture() const override { return picture_->image(); }

private:
    QString caption_;
    std::unique_ptr<toolkit::TBitmap> picture_;
};

// A picture; PictureUrl fetches the picture at an address into it.
class TSkinFMXImage : public TSkinFMXControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TBitmap *Picture READ Picture)
    Q_PROPERTY(QString PictureUrl READ PictureUrl WRITE SetPictureUrl)

public:
    Q_INVOKABLE explicit TSkinFMXImage(toolkit::TComponent *AOwner = nullptr);
    ~TSkinFMXImage() override;

    toolkit::TBitmap *Picture() const { return picture_.get(); }
    QString PictureUrl() const { return pictureUrl_; }
    // The picture stays as it was when the address gives none.
    void SetPictureUrl(const QString &value);

protected:
    QImage skinPicture() const override { return picture_->image(); }

private:
    std::unique_ptr<toolkit::TBitmap> picture_;
    QString pictureUrl_;
};

// A box that a click ticks, and its caption.
class TSkinFMXCheckBox : public TSkinFMXControl {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Checked READ Checked WRITE SetChecked)

public:
    Q_INVOKABLE explicit TSkinFMXCheckBox(toolkit::TComponent *AOwner = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString &value);
    bool Checked() const { return checked_; }
    void SetChecked(bool value);
    void Click() override;
    void paintContent(QPainter &painter) override;

    toolkit::TEventSlot<toolkit::TNotifyEvent> OnChange{this, "OnChange"};

private:
    QString caption_;
    bool checked_ = false;
};

} // namespace host::controls
