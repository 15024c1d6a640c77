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

// Text drawn as its TextSettings say, whatever the style.
class TText : public TControl, public TTextLook {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(toolkit::TTextSettings *TextSettings READ TextSettings)
    Q_PROPERTY(toolkit::TFont *Font READ Font STORED false)
    Q_PROPERTY(quint32 Color READ FontColor WRITE SetFontColor STORED false)
    Q_PROPERTY(toolkit::TTextAlign HorzTextAlign READ TextAlign WRITE SetTextAlign STORED false)
    Q_PROPERTY(toolkit::TTextAlign VertTextAlign READ VertTextAlign WRITE SetVertTextAlign STORED false)
    Q_PROPERTY(bool WordWrap READ WordWrap WRITE SetWordWrap STORED false)
    Q_PROPERTY(toolkit::TTextTrimming Trimming READ Trimming WRITE SetTrimming STORED false)

public:
    Q_INVOKABLE explicit TText(toolkit::TComponent *AOwner = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString &value);
    void paintContent(QPainter &painter) override;

private:
    QString text_;
};

} // namespace toolkit
