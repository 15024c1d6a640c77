/*
 * Builds the label, panel, image and button that scripts style through one settings object. Each
 * SetmvProSettings first checks the object with RequireSettings, which raises before any change.
 * It then runs the shared group appliers in a fixed order on the control's own skin material. The
 * image and button also route pictures through the image cache into PictureSourcePath.
 * CentreSkinParts gives the image and button their starting look.
 */
#include "host/controls/styled/pro_controls.h"

#include "host/controls/skin/picture_source.h"

namespace host::controls {

void CentreSkinParts(TSkinMaterial &material)
{
    TSkinTextParam &caption = *material.DrawCaptionParam();
    caption.SetFontHorzAlign(TSkinAlign::skaCenter);
    caption.SetFontVertAlign(TSkinAlign::skaCenter);
    TSkinPictureParam &picture = *material.DrawPicParam();
    picture.SetPictureHorzAlign(TSkinAlign::skaCenter);
    picture.SetPictureVertAlign(TSkinAlign::skaCenter);
    picture.SetIsAutoFit(true);
}

// ---- label ------------------------------------------------------------------------------------

TMvProLabel::TMvProLabel(toolkit::TComponent *AOwner) : TSkinFMXLabel(AOwner) {}

void TMvProLabel::SetmvProSettings(TMVProSettings *AProSettings)
{
    const TMVProSettings &settings = RequireSettings(AProSettings);
    // Labels have no text look of their own, so only the skin's caption receives the text group.
    ApplyTextGroup(settings, *SelfOwnMaterial()->DrawCaptionParam(), nullptr);
    ApplyBackgroundGroup(settings, *SelfOwnMaterial());
    ApplyLabelGroup(settings, *this);
}

// ---- panel ------------------------------------------------------------------------------------

TMvProPanel::TMvProPanel(toolkit::TComponent *AOwner) : TSkinFMXPanel(AOwner) {}

void TMvProPanel::SetmvProSettings(TMVProSettings *AProSettings)
{
    ApplyBackgroundGroup(RequireSettings(AProSettings), *SelfOwnMaterial());
}

// ---- image ------------------------------------------------------------------------------------

TMvProImage::TMvProImage(toolkit::TComponent *AOwner) : TSkinFMXImage(AOwner)
{
    CentreSkinParts(*SelfOwnMaterial());
}

void TMvProImage::SetmvProSettings(TMVProSettings *AProSettings)
{
    const TMVProSettings &settings = RequireSettings(AProSettings);
    ApplyBackgroundGroup(settings, *SelfOwnMaterial());
    // PictureSourcePath is the cache folder the PictureSource picture is loaded into, and the
    // bitmap filled is the control's Picture.
    ApplyPictureGroup(settings, *SelfOwnMaterial()->DrawPicParam(), *Picture(), PictureSourcePath);
}

void TMvProImage::mvSetImage(const QString &ImgUrl)
{
    const QString folder = ImageCachePath();
    // An empty ImageCachePath means no project folder, so the address is loaded directly.
    if (folder.isEmpty())
        SetPictureUrl(ImgUrl);
    else
        LoadCachedPicture(folder, ImgUrl, *Picture());
}

// ---- button -----------------------------------------------------------------------------------

TMvProButton::TMvProButton(toolkit::TComponent *AOwner)
    : TSkinFMXButton(AOwner), textSettings_(std::make_unique<toolkit::TTextSettings>(this))
{
    TSkinMaterial &material = *SelfOwnMaterial();
    CentreSkinParts(material);
    // Pressing the button offsets and fades both its background and its caption.
    material.BackColor()->SetMouseDownEffect(sdeOffset | sdeAlpha);
    material.DrawCaptionParam()->SetMouseDownEffect(sdeOffset | sdeAlpha);
}

TMvProButton::~TMvProButton() = default;

void TMvProButton::SetmvProSettings(TMVProSettings *AProSettings)
{
    const TMVProSettings &settings = RequireSettings(AProSettings);
    ApplyTextGroup(settings, *SelfOwnMaterial()->DrawCaptionParam(), nullptr);
    ApplyBackgroundGroup(settings, *SelfOwnMaterial());
    // The loaded picture lands in NormalPicture.
    ApplyPictureGroup(settings, *SelfOwnMaterial()->DrawPicParam(), *NormalPicture(), PictureSourcePath);
}

void TMvProButton::SetmvTextSettings(toolkit::TTextSettings *ATextSettings)
{
    // A nil text settings object changes nothing; only colour and style are copied.
    ApplyTextSettings(ATextSettings, *SelfOwnMaterial()->DrawCaptionParam());
}

} // namespace host::controls
