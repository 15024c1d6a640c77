#pragma once
// The styled display controls scripts place on their screens: label, panel,
// image and button. Each carries a settings object (mvProSettings) that a
// script fills and applies in one step with SetmvProSettings, and the two
// tag fields every script-visible control has.

#include "host/controls/skin/skin_controls.h"
#include "host/controls/styled/pro_settings.h"

#include <QPointer>

namespace host::controls {

class TMvProLabel : public TSkinFMXLabel {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(toolkit::TControl *BtFocusControl READ BtFocusControl WRITE SetBtFocusControl)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)

public:
    Q_INVOKABLE explicit TMvProLabel(toolkit::TComponent *AOwner = nullptr);

    toolkit::TControl *BtFocusControl() const { return focusControl_.data(); }
    void SetBtFocusControl(toolkit::TControl *value) { focusControl_ = value; }
    TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(TMVProSettings *value) { settings_.set(value); }
    // Text, background, then auto-size and word wrap.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);

    int MvTagInt = 0;
    QString MvTagStr;

private:
    QPointer<toolkit::TControl> focusControl_;
    TProSettingsSlot settings_{this};
};

class TMvProPanel : public TSkinFMXPanel {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)

public:
    Q_INVOKABLE explicit TMvProPanel(toolkit::TComponent *AOwner = nullptr);

    TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(TMVProSettings *value) { settings_.set(value); }
    // The background group alone.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);

    int MvTagInt = 0;
    QString MvTagStr;

private:
    TProSettingsSlot settings_{this};
};

class TMvProImage : public TSkinFMXImage {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)
    Q_PROPERTY(QString PictureSourcePath MEMBER PictureSourcePath)

public:
    Q_INVOKABLE explicit TMvProImage(toolkit::TComponent *AOwner = nullptr);

    TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(TMVProSettings *value) { settings_.set(value); }
    // Background, then the picture group.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);
    // The picture at the address: from the project's files folder when it
    // is there, else downloaded into it once; without a project folder
    // straight from the address. A picture that cannot be had leaves the
    // one shown.
    Q_INVOKABLE void mvSetImage(const QString &ImgUrl);

    int MvTagInt = 0;
    QString MvTagStr;
    // The folder PictureSource pictures are downloaded into.
    QString PictureSourcePath;

private:
    TProSettingsSlot settings_{this};
};

class TMvProButton : public TSkinFMXButton {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(toolkit::TTextSettings *mvTextSettings READ mvTextSettings)
    Q_PROPERTY(host::controls::TMVProSettings *mvProSettings READ mvProSettings WRITE SetmvProSettingsObject)
    Q_PROPERTY(QString PictureSourcePath MEMBER PictureSourcePath)

public:
    Q_INVOKABLE explicit TMvProButton(toolkit::TComponent *AOwner = nullptr);
    ~TMvProButton() override;

    toolkit::TTextSettings *mvTextSettings() const { return textSettings_.get(); }
    TMVProSettings *mvProSettings() const { return settings_.get(); }
    void SetmvProSettingsObject(TMVProSettings *value) { settings_.set(value); }
    // Text, background, then the picture group.
    Q_INVOKABLE void SetmvProSettings(host::controls::TMVProSettings *AProSettings);
    // Font colour and style into the caption.
    Q_INVOKABLE void SetmvTextSettings(toolkit::TTextSettings *ATextSettings);

    int MvTagInt = 0;
    QString MvTagStr;
    QString PictureSourcePath;

private:
    std::unique_ptr<toolkit::TTextSettings> textSettings_;
    TProSettingsSlot settings_{this};
};

// Picture and caption centred both ways, the picture fitted: the look the
// product's image-bearing controls start with.
void CentreSkinParts(TSkinMaterial &material);

} // namespace host::controls
