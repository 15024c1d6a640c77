/*
 * Holds the settings object's construction and the group appliers that SetmvProSettings calls.
 * Each applier copies values from a TMVProSettings into a control's skin parts: text into a
 * TSkinTextParam, background into a TSkinMaterial, picture into a TSkinPictureParam and a bitmap.
 * The two alignment mappers translate the three alignments for the skin and for a control's own
 * text look.
 */
#include "host/controls/styled/pro_settings.h"

#include "host/controls/skin/picture_source.h"
#include "host/controls/skin/skin_controls.h"
#include "toolkit/controls/styled_control.h"
#include "toolkit/errors.h"

namespace host::controls {

TMVProSettings::TMVProSettings() : textSettings_(std::make_unique<toolkit::TTextSettings>(this)) {}

TMVProSettings::~TMVProSettings() = default;

TSkinAlign SkinAlignOf(TmvFontAlign align)
{
    switch (align) {
    case salLeading:
        return TSkinAlign::skaLeading;
    case salCenter:
        return TSkinAlign::skaCenter;
    case salTrailing:
        return TSkinAlign::skaTrailing;
    }
    // A value outside the three cases maps to leading.
    return TSkinAlign::skaLeading;
}

toolkit::TTextAlign TextAlignOf(TmvFontAlign align)
{
    switch (align) {
    case salLeading:
        return toolkit::TTextAlign::Leading;
    case salCenter:
        return toolkit::TTextAlign::Center;
    case salTrailing:
        return toolkit::TTextAlign::Trailing;
    }
    return toolkit::TTextAlign::Leading;
}

const TMVProSettings &RequireSettings(const TMVProSettings *settings)
{
    if (!settings)
        throw toolkit::EInvalidOperation(QStringLiteral("SetmvProSettings needs a settings object, not nil"));
    return *settings;
}

void ApplyTextGroup(const TMVProSettings &settings, TSkinTextParam &text, toolkit::TTextLook *ownText)
{
    const toolkit::TFontStyles style = settings.TextSettings()->Font()->Style();
    // The own text look follows only when the skin's value changes, so an edit whose skin already
    // matches keeps its own value.
    if (text.FontColor() != settings.FontColor) {
        text.SetFontColor(settings.FontColor);
        if (ownText)
            ownText->SetFontColor(settings.FontColor);
    }
    if (text.FontStyle() != style) {
        text.SetFontStyle(style);
        if (ownText)
            ownText->Font()->SetStyle(style);
    }
    // Name and size reach the skin only; the own text look does not take them.
    if (text.FontName() != settings.FontName)
        text.SetFontName(settings.FontName);
    if (text.FontSize() != settings.FontSize)
        text.SetFontSize(settings.FontSize);
    if (text.FontVertAlign() != SkinAlignOf(settings.FontVertAlign)) {
        text.SetFontVertAlign(SkinAlignOf(settings.FontVertAlign));
        if (ownText)
            ownText->SetVertTextAlign(TextAlignOf(settings.FontVertAlign));
    }
    if (text.FontHorzAlign() != SkinAlignOf(settings.FontHorzAlign)) {
        text.SetFontHorzAlign(SkinAlignOf(settings.FontHorzAlign));
        if (ownText)
            ownText->SetTextAlign(TextAlignOf(settings.FontHorzAlign));
    }
}

void ApplyBackgroundGroup(const TMVProSettings &settings, TSkinMaterial &material)
{
    TSkinRectParam &back = *material.BackColor();
    if (back.FillColor() != settings.BackgroundColor) {
        back.SetFillColor(settings.BackgroundColor);
        // A new colour makes the background opaque and filled for now; the flags copied below
        // decide the final state.
        material.SetIsTransparent(false);
        back.SetIsFill(true);
    }
    if (back.BorderColor() != settings.BorderColor) {
        back.SetBorderColor(settings.BorderColor);
        material.SetIsTransparent(false);
        back.SetIsFill(true);
    }
    // These are always copied, so the settings' IsTransparent and IsFill win over the colour steps
    // above, e.g. IsTransparent true with a new colour ends transparent.
    material.SetIsTransparent(settings.IsTransparent);
    back.SetIsFill(settings.IsFill);
    if (back.RoundHeight() != settings.RoundHeight) {
        back.SetRoundHeight(settings.RoundHeight);
        back.SetIsRound(true);
    }
    if (back.RoundWidth() != settings.RoundWidth) {
        back.SetRoundWidth(settings.RoundWidth);
        back.SetIsRound(true);
    }
    // IsRound likewise overrides the rounding switched on by a changed radius; the border width is
    // always copied.
    back.SetIsRound(settings.IsRound);
    back.SetBorderWidth(settings.BorderWidth);
}

void ApplyLabelGroup(const TMVProSettings &settings, TSkinFMXLabel &label)
{
    label.SetAutoSize(settings.AutoSize);
    // Word wrap is set on the caption of the label's own material.
    label.SelfOwnMaterial()->DrawCaptionParam()->SetIsWordWrap(settings.WordWrap);
}

void ApplyPictureGroup(const TMVProSettings &settings, TSkinPictureParam &picture, toolkit::TBitmap &target,
                       const QString &folder)
{
    picture.SetIsAutoFit(settings.PictureAutoFit);
    picture.SetIsStretch(settings.PictureStretch);
    // An empty PictureSource leaves the current picture, while fit and stretch are still copied.
    if (!settings.PictureSource.isEmpty())
        LoadCachedPicture(folder, settings.PictureSource, target);
}

void ApplyTextSettings(const toolkit::TTextSettings *source, TSkinTextParam &text)
{
    // A nil source changes nothing.
    if (!source)
        return;
    text.SetFontColor(source->FontColor());
    text.SetFontStyle(source->Font()->Style());
}

} // namespace host::controls
