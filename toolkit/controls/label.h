#pragma once
// Text shown, not edited: TLabel (a styled text control) and TText (plain
// text drawn with its own settings).

#include "toolkit/controls/styled_control.h"

namespace toolkit {

class TLabel : public TTextControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TLabel(toolkit::TComponent *AOwner = nullptr);
    void paintContent(QPainter &painter) override;
};

class TText : public TControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(toolkit::TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(toolkit::TFont *Font READ Font STORED false)
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor STORED false)
    Q_PROPERTY(toolkit::TTextAlign HorzTextAlign READ HorzTextAlign WRITE SetHorzTextAlign STORED false)
    Q_PROPERTY(toolkit::TTextAlign VertTextAlign READ VertTextAlign WRITE SetVertTextAlign STORED false)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap STORED false)
    Q_PROPERTY(toolkit::TTextTrimming Trimming READ Trimming WRITE SetTrimming STORED false)

public:
    Q_INVOKABLE explicit TText(toolkit::TComponent *AOwner = nullptr);
    ~TText() override;

    QString Text() const { return text_; }
    void SetText(const QString &value);
    TTextSettings *TextSettings() const { return textSettings_.get(); }
    TFont *Font() const { return textSettings_->Font(); }
    TAlphaColor Color() const { return textSettings_->FontColor(); }
    void SetColor(TAlphaColor value) { textSettings_->SetFontColor(value); }
    TTextAlign HorzTextAlign() const { return textSettings_->HorzAlign(); }
    void SetHorzTextAlign(TTextAlign value) { textSettings_->SetHorzAlign(value); }
    TTextAlign VertTextAlign() const { return textSettings_->VertAlign(); }
    void SetVertTextAlign(TTextAlign value) { textSettings_->SetVertAlign(value); }
    bool WordWrap() const { return textSettings_->WordWrap(); }
    void SetWordWrap(bool value) { textSettings_->SetWordWrap(value); }
    TTextTrimming Trimming() const { return textSettings_->Trimming(); }
    void SetTrimming(TTextTrimming value) { textSettings_->SetTrimming(value); }
    void paintContent(QPainter &painter) override;

private:
    QString text_;
    std::unique_ptr<TTextSettings> textSettings_;
};

} // namespace toolkit
