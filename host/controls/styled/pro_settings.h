#pragma once
// TMVProSettings: the settings object through which a script styles a
// styled control in one step (SetmvProSettings), and the groups of fields
// each kind of control applies, in their fixed order.

#include "host/app/script_held_objects.h"
#include "host/controls/control_types.h"
#include "host/controls/skin/skin_material.h"
#include "toolkit/component.h"
#include "toolkit/graphics/font.h"

#include <QPointer>

#include <memory>

namespace toolkit {
class TBitmap;
class TTextLook;
} // namespace toolkit

namespace host::controls {

class TSkinFMXLabel;

// Every field starts at zero, false or empty.
class TMVProSettings : public toolkit::TPersistent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(quint32 FontColor MEMBER FontColor)
    Q_PROPERTY(QString FontName MEMBER FontName)
    Q_PROPERTY(double FontSize MEMBER FontSize)
    Q_PROPERTY(host::controls::TmvFontAlign FontVertAlign MEMBER FontVertAlign)
    Q_PROPERTY(host::controls::TmvFontAlign FontHorzAlign MEMBER FontHorzAlign)
    Q_PROPERTY(quint32 BackgroundColor MEMBER BackgroundColor)
    Q_PROPERTY(quint32 BorderColor MEMBER BorderColor)
    Q_PROPERTY(bool IsTransparent MEMBER IsTransparent)
    Q_PROPERTY(bool IsFill MEMBER IsFill)
    Q_PROPERTY(int RoundHeight MEMBER RoundHeight)
    Q_PROPERTY(int RoundWidth MEMBER RoundWidth)
    Q_PROPERTY(bool IsRound MEMBER IsRound)
    Q_PROPERTY(int BorderWidth MEMBER BorderWidth)
    Q_PROPERTY(bool PictureAutoFit MEMBER PictureAutoFit)
    Q_PROPERTY(bool PictureStretch MEMBER PictureStretch)
    Q_PROPERTY(QString PictureSource MEMBER PictureSource)
    Q_PROPERTY(bool AutoSize MEMBER AutoSize)
    Q_PROPERTY(bool WordWrap MEMBER WordWrap)
    Q_PROPERTY(int ItemSpace MEMBER ItemSpace)
    Q_PROPERTY(int ItemHeight MEMBER ItemHeight)
    Q_PROPERTY(int ItemWidth MEMBER ItemWidth)
    Q_PROPERTY(int ColCount MEMBER ColCount)
    Q_PROPERTY(host::controls::TMVListViewType ViewType MEMBER ViewType)

public:
    Q_INVOKABLE TMVProSettings();
    ~TMVProSettings() override;

    // Only its font style is read.
    toolkit::TTextSettings *TextSettings() const { return textSettings_.get(); }

    toolkit::TAlphaColor FontColor = 0;
    QString FontName;
    double FontSize = 0;
    TmvFontAlign FontVertAlign = salLeading;
    TmvFontAlign FontHorzAlign = salLeading;
    toolkit::TAlphaColor BackgroundColor = 0;
    toolkit::TAlphaColor BorderColor = 0;
    bool IsTransparent = false;
    bool IsFill = false;
    int RoundHeight = 0;
    int RoundWidth = 0;
    bool IsRound = false;
    int BorderWidth = 0;
    bool PictureAutoFit = false;
    bool PictureStretch = false;
    QString PictureSource;
    bool AutoSize = false;
    bool WordWrap = false;
    int ItemSpace = 0;
    int ItemHeight = 0;
    int ItemWidth = 0;
    int ColCount = 0;
    TMVListViewType ViewType = lvtList;

private:
    std::unique_ptr<toolkit::TTextSettings> textSettings_;
};

// The settings object of a styled control: its own, made with it, until a
// script assigns another (which only stores the reference; a settings
// object that is freed reads as the control's own again).
class TProSettingsSlot {
public:
    // The own settings are a part of `whole`: scripts cannot free them.
    explicit TProSettingsSlot(toolkit::TPersistent *whole) : own_(std::make_unique<HostPart<TMVProSettings>>(whole)) {}
    TMVProSettings *get() const { return assigned_ ? assigned_.data() : own_.get(); }
    void set(TMVProSettings *value) { assigned_ = value; }

private:
    std::unique_ptr<TMVProSettings> own_;
    QPointer<TMVProSettings> assigned_;
};

// The skin's alignment for the product's, and the platform text alignment.
TSkinAlign SkinAlignOf(TmvFontAlign align);
toolkit::TTextAlign TextAlignOf(TmvFontAlign align);

// The groups of SetmvProSettings. Each copies a field only when the skin's
// value differs. Raises EInvalidOperation for a nil settings object.
const TMVProSettings &RequireSettings(const TMVProSettings *settings);
// Font colour, font style, name, size, vertical and horizontal alignment;
// `ownText` (edits) receives colour, style and alignments as well.
void ApplyTextGroup(const TMVProSettings &settings, TSkinTextParam &text, toolkit::TTextLook *ownText);
// Colours, then the flags, radii and border width: the settings' own flags
// decide in the end.
void ApplyBackgroundGroup(const TMVProSettings &settings, TSkinMaterial &material);
void ApplyLabelGroup(const TMVProSettings &settings, TSkinFMXLabel &label);
// Fit and stretch, then the picture at PictureSource through the image
// cache into `folder`.
void ApplyPictureGroup(const TMVProSettings &settings, TSkinPictureParam &picture, toolkit::TBitmap &target,
                       const QString &folder);
// Font colour and style of `source` into a skin's text.
void ApplyTextSettings(const toolkit::TTextSettings *source, TSkinTextParam &text);

} // namespace host::controls
