#pragma once
// TMvQRCodeGenerator: a control that shows its Text as a QR code (the
// smallest version that holds it, error correction level M), black modules
// on white with a quiet zone of four modules, scaled to whole pixels per
// module and centred.

#include "toolkit/control.h"
#include "toolkit/graphics/alpha_color.h"

#include <QImage>

namespace host::controls {

class TMvQRCodeGenerator : public toolkit::TControl {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(quint32 Color READ Color WRITE SetColor)
    Q_PROPERTY(quint32 BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)

public:
    Q_INVOKABLE explicit TMvQRCodeGenerator(toolkit::TComponent *AOwner = nullptr);

    QString Text() const { return text_; }
    void SetText(const QString &value);
    toolkit::TAlphaColor Color() const { return color_; }
    void SetColor(toolkit::TAlphaColor value);
    toolkit::TAlphaColor BackgroundColor() const { return background_; }
    void SetBackgroundColor(toolkit::TAlphaColor value);
    // Modules per side without the quiet zone; 0 for an empty text.
    int moduleCount() const { return modules_.width(); }
    void paintContent(QPainter &painter) override;
    // The code as a picture: the modules in Color on BackgroundColor, one
    // pixel each, with the quiet zone; a null image for an empty text.
    QImage CodeImage() const;

    // After a new code was made, with its picture.
    toolkit::TEventSlot<toolkit::THandler<QObject *, const QImage &>> OnGetQRCode{this, "OnGetQRCode"};

protected:
    QWidget *createView() override;

private:
    QImage modules_;  // one pixel per module, dark = 1
    QString text_;
    toolkit::TAlphaColor color_ = toolkit::claBlack;
    toolkit::TAlphaColor background_ = toolkit::claWhite;
};

// The modules of the text's QR code, one pixel each (dark pixels black);
// a null image for an empty text. Raises EInvalidOperation when the text is
// too long for a QR code.
QImage EncodeQRCode(const QString &text);

} // namespace host::controls
