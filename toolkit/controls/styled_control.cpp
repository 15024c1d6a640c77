/*
 * Implements the styled-control bases: the theme a control takes from its form's style book, the
 * text look shared by text controls, and how that look reaches a native view. TTextLook owns a
 * TTextSettings whose change callback forwards to the owner's callback. Edits to the settings and
 * to StyledSettings therefore both end, for TTextControl, in textLookChanged and a repaint.
 * styledFont and styledFontColor lay the style's values over TextSettings for each flag left in
 * StyledSettings.
 */
#include "toolkit/controls/styled_control.h"

#include "toolkit/controls/style_book.h"
#include "toolkit/forms/form.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace toolkit {

TStyledControl::TStyledControl(TComponent *AOwner) : TControl(AOwner) {}

TStyleTheme TStyledControl::styleTheme() const
{
    TCommonCustomForm *form = ParentFormOf(this);
    // A control on no form, or on a form without a book, is drawn as Light.
    return form && form->StyleBook() ? form->StyleBook()->Theme() : TStyleTheme::Light;
}

TPresentedControl::TPresentedControl(TComponent *AOwner) : TStyledControl(AOwner) {}

TTextLook::TTextLook(TPersistent *control, std::function<void()> changed, TTextAlign defaultHorzAlign)
    : changed_(std::move(changed))
{
    // TTextLook cannot be copied or assigned, so the captured this keeps pointing at the object
    // that owns textSettings_; an empty changed function is skipped.
    textSettings_ = std::make_unique<TTextSettings>(control, [this] {
        if (changed_)
            changed_();
    }, defaultHorzAlign);
}

TTextLook::~TTextLook() = default;

void TTextLook::SetStyledSettings(TStyledSettings value)
{
    if (value == styledSettings_)
        return;
    styledSettings_ = value;
    if (changed_)
        changed_();
}

QFont TTextLook::styledFont() const
{
    // The style's font: the platform's family, size 12, no style.
    const TStyledSettings styled = styledSettings_;
    // Starting from TextSettings' font keeps the script's values for the aspects whose flags were
    // removed: with only Size removed, a 20px font stays 20px but takes the application's family.
    QFont font = textSettings_->Font()->toQFont();
    if (styled.testFlag(TStyledSetting::Family))
        font.setFamily(QApplication::font().family());
    if (styled.testFlag(TStyledSetting::Size))
        font.setPixelSize(12);
    if (styled.testFlag(TStyledSetting::Style)) {
        font.setBold(false);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
    }
    return font;
}

TAlphaColor TTextLook::styledFontColor(TStyleTheme theme) const
{
    // With FontColor in the set the result follows the theme passed in; without it, TextSettings'
    // colour is used whatever the theme.
    return styledSettings_.testFlag(TStyledSetting::FontColor) ? TStyleBook::defaultTextColor(theme)
                                                               : textSettings_->FontColor();
}

void ApplyTextLook(QWidget *view, const QFont &font, TAlphaColor color)
{
    if (!view)
        return;
    view->setFont(font);
    QPalette palette = view->palette();
    const QColor qcolor = ToQColor(color);
    // A disabled control shows its text faded: in the text's own colour it
    // would look as ready for a click as an enabled one.
    QColor faded = qcolor;
    // Alpha is scaled, not replaced: an opaque colour ends at 0.4 alpha, a half-transparent one at
    // 0.2.
    faded.setAlphaF(qcolor.alphaF() * kDisabledTextOpacity);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, qcolor);
        palette.setColor(QPalette::Inactive, role, qcolor);
        palette.setColor(QPalette::Disabled, role, faded);
    }
    view->setPalette(palette);
}

TTextControl::TTextControl(TComponent *AOwner)
    : TStyledControl(AOwner), TTextLook(this, [this] { textLookChanged(); })
{
}

TTextControl::~TTextControl() = default;

void TTextControl::SetText(const QString &value)
{
    if (value == text_)
        return;
    text_ = value;
    TextChanged();
}

void TTextControl::TextChanged() { Repaint(); }

void TTextControl::textLookChanged() { Repaint(); }

} // namespace toolkit
