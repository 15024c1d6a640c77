#pragma once
// The bases of the styled controls: TStyledControl (a control drawn in the
// look of its form's style book), TPresentedControl, and TTextControl (a
// styled control with a text).
//
// Text controls follow the platform's styled settings: what StyledSettings
// holds (font family, size, style, colour) comes from the style, not from
// TextSettings, until a script takes it out of the set.

#include "toolkit/control.h"
#include "toolkit/graphics/font.h"

#include <functional>
#include <memory>

namespace toolkit {

class TStyledControl : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString StyleLookup READ StyleLookup WRITE SetStyleLookup)

public:
    Q_INVOKABLE explicit TStyledControl(toolkit::TComponent *AOwner = nullptr);

    // Kept for form texts; the look comes from the form's style book.
    QString StyleLookup() const { return styleLookup_; }
    void SetStyleLookup(const QString &value) { styleLookup_ = value; }
    // The theme of the style book of the form the control is on.
    TStyleTheme styleTheme() const;
    // The form's style book changed: texts that take their colour from the
    // theme take it again.
    virtual void StyleThemeChanged() {}

private:
    QString styleLookup_;
};

class TPresentedControl : public TStyledControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TPresentedControl(toolkit::TComponent *AOwner = nullptr);
};

// How much of the text colour a disabled control keeps.
inline constexpr double kDisabledTextOpacity = 0.4;
// Tells a native view the text look: font, colour (through its palette, a
// disabled view's faded) and nothing else.
void ApplyTextLook(QWidget *view, const QFont &font, TAlphaColor color);

constexpr TStyledSettings kAllStyledSettings = TStyledSetting::Family | TStyledSetting::Size | TStyledSetting::Style
                                             | TStyledSetting::FontColor | TStyledSetting::Other;

// The text look of a control with text (a text control, an edit, a memo):
// its TextSettings, StyledSettings and the shortcuts scripts use. Each
// control declares the properties; the look answers them.
class TTextLook {
public:
    TTextLook(TPersistent *control, std::function<void()> changed, TTextAlign defaultHorzAlign = TTextAlign::Leading);
    virtual ~TTextLook();
    TTextLook(const TTextLook &) = delete;
    TTextLook &operator=(const TTextLook &) = delete;

    TTextSettings *TextSettings() const { return textSettings_.get(); }
    TStyledSettings StyledSettings() const { return styledSettings_; }
    void SetStyledSettings(TStyledSettings value);
    TFont *Font() const { return textSettings_->Font(); }
    TAlphaColor FontColor() const { return textSettings_->FontColor(); }
    void SetFontColor(TAlphaColor value) { textSettings_->SetFontColor(value); }
    TTextAlign TextAlign() const { return textSettings_->HorzAlign(); }
    void SetTextAlign(TTextAlign value) { textSettings_->SetHorzAlign(value); }
    TTextAlign VertTextAlign() const { return textSettings_->VertAlign(); }
    void SetVertTextAlign(TTextAlign value) { textSettings_->SetVertAlign(value); }
    bool WordWrap() const { return textSettings_->WordWrap(); }
    void SetWordWrap(bool value) { textSettings_->SetWordWrap(value); }
    TTextTrimming Trimming() const { return textSettings_->Trimming(); }
    void SetTrimming(TTextTrimming value) { textSettings_->SetTrimming(value); }

    // The font and colour text is drawn with, after the styled settings.
    QFont styledFont() const;
    TAlphaColor styledFontColor(TStyleTheme theme) const;

private:
    std::unique_ptr<TTextSettings> textSettings_;
    TStyledSettings styledSettings_ = kAllStyledSettings;
    std::function<void()> changed_;
};

class TTextControl : public TStyledControl, public TTextLook {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(toolkit::TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(toolkit::TStyledSettings StyledSettings READ StyledSettings WRITE SetStyledSettings)
    Q_PROPERTY(toolkit::TFont *Font READ Font STORED false)
    Q_PROPERTY(quint32 FontColor READ FontColor WRITE SetFontColor STORED false)
    Q_PROPERTY(toolkit::TTextAlign TextAlign READ TextAlign WRITE SetTextAlign STORED false)
    Q_PROPERTY(toolkit::TTextAlign VertTextAlign READ VertTextAlign WRITE SetVertTextAlign STORED false)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap STORED false)
    Q_PROPERTY(toolkit::TTextTrimming Trimming READ Trimming WRITE SetTrimming STORED false)

public:
    Q_INVOKABLE explicit TTextControl(toolkit::TComponent *AOwner = nullptr);
    ~TTextControl() override;

    QString Text() const { return text_; }
    void SetText(const QString &value);

    QFont effectiveFont() const { return styledFont(); }
    TAlphaColor effectiveFontColor() const { return styledFontColor(styleTheme()); }
    void StyleThemeChanged() override { textLookChanged(); }

protected:
    // After Text changed; views show it.
    virtual void TextChanged();
    // After the text look changed.
    virtual void textLookChanged();
    void setDefaultHorzAlign(TTextAlign value) { TextSettings()->SetHorzAlign(value); }

private:
    QString text_;
};

} // namespace toolkit
