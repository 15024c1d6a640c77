/*
 * Builders for the parts the account screens share, each made through Part or Band under owner and
 * placed in parent. Backdrop and Veil fill their parent. TitleRow puts a close button inside the
 * title label. CentredLine makes a centred line of text that becomes a brand-coloured, clickable
 * link only when it is given a click handler.
 */
#include "shell/account/account_layout.h"

#include "toolkit/controls/button.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/shapes.h"

namespace shell::account_layout {

toolkit::TRectangle *Backdrop(toolkit::TComponent *owner, toolkit::TFmxObject *parent)
{
    auto *background = Part<toolkit::TRectangle>(owner, parent, "Background", toolkit::TAlignLayout::Contents, 0);
    background->Fill()->SetColor(0xFFF4F6F5);
    background->Stroke()->SetKind(toolkit::TBrushKind::None);
    return background;
}

toolkit::TRectangle *Veil(toolkit::TComponent *owner, toolkit::TFmxObject *parent, std::function<void()> onClick)
{
    auto *veil = Part<toolkit::TRectangle>(owner, parent, "RecBody", toolkit::TAlignLayout::Contents, 0);
    veil->Fill()->SetColor(0xFF000000);
    veil->SetOpacity(0.7f);
    veil->Stroke()->SetKind(toolkit::TBrushKind::None);
    // With hit testing on, a click anywhere on the veil goes to its OnClick.
    veil->SetHitTest(true);
    // The handler is moved into the lambda, and the sender argument is ignored.
    veil->OnClick = toolkit::TNotifyEvent([onClick = std::move(onClick)](QObject *) { onClick(); });
    return veil;
}

TTitleRow TitleRow(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *labelName,
                   std::function<void()> onExit)
{
    auto *label = Band<toolkit::TLabel>(owner, parent, labelName, 44, 8);
    label->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    label->Font()->SetSize(19);
    // Parented to the label itself and aligned right. Part gives a Right-aligned part a width,
    // here 44.
    auto *exitButton = Part<toolkit::TButton>(owner, label, "ExitButton", toolkit::TAlignLayout::Right, 44);
    exitButton->SetText(QStringLiteral("✕"));
    // Escape closes the frame as its close button does.
    exitButton->SetCancel(true);
    exitButton->OnClick = toolkit::TNotifyEvent([onExit = std::move(onExit)](QObject *) { onExit(); });
    return {label, exitButton};
}

toolkit::TLabel *CentredLine(toolkit::TComponent *owner, toolkit::TFmxObject *parent, const char *name, float top,
                             std::function<void()> onClick)
{
    auto *label = Band<toolkit::TLabel>(owner, parent, name, 24, top);
    label->TextSettings()->SetHorzAlign(toolkit::TTextAlign::Center);
    // An empty std::function leaves a plain label with no hit testing and the default colour.
    if (onClick) {
        label->TextSettings()->SetFontColor(kBrandColor);
        label->SetHitTest(true);
        label->OnClick = toolkit::TNotifyEvent([onClick = std::move(onClick)](QObject *) { onClick(); });
    }
    return label;
}

} // namespace shell::account_layout
