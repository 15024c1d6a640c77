/*
 * Encodes text as a QR code through libqrencode into a one-bit module image, and draws it in
 * TMvQRCodeGenerator. SetText encodes once, stores the modules and repaints. paintContent scales
 * the modules to the largest whole multiple that fits, with a four-module quiet zone. CodeImage
 * returns an unscaled copy, one pixel per module, in the current colours; OnGetQRCode receives it
 * after each change of text that yields a code.
 */
#include "host/controls/wrappers/qr_code.h"

#include "toolkit/errors.h"
#include "toolkit/painted_view.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace host::controls {

QImage EncodeQRCode(const QString &text)
{
    // Empty text gives a null image, which the control treats as having no code.
    if (text.isEmpty())
        return QImage();
    const QByteArray utf8 = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char *>(utf8.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    // Every null result from the encoder is reported with this one message.
    if (!code)
        throw toolkit::EInvalidOperation(QStringLiteral("The text is too long for a QR code"));
    QImage image(code->width, code->width, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            image.setPixel(x, y, code->data[y * code->width + x] & 1);
    return image;
}

TMvQRCodeGenerator::TMvQRCodeGenerator(toolkit::TComponent *AOwner) : TControl(AOwner)
{
    SetBounds(0, 0, 120, 120);
}

QWidget *TMvQRCodeGenerator::createView() { return new toolkit::TPaintedView(this); }

void TMvQRCodeGenerator::SetText(const QString &value)
{
    // Setting the same text again does not re-encode, repaint or fire OnGetQRCode.
    if (value == text_)
        return;
    // Encodes before storing text_, so if encoding throws, both the text and the modules keep
    // their old values.
    modules_ = EncodeQRCode(value);
    text_ = value;
    Repaint();
    // Empty text clears the code and repaints but fires nothing.
    if (!modules_.isNull())
        (void)OnGetQRCode.fire(this, CodeImage());
}

QImage TMvQRCodeGenerator::CodeImage() const
{
    if (modules_.isNull())
        return QImage();
    constexpr int quiet = 4;
    QImage picture(modules_.width() + 2 * quiet, modules_.height() + 2 * quiet, QImage::Format_ARGB32);
    picture.fill(QColor::fromRgba(background_));
    for (int y = 0; y < modules_.height(); ++y)
        for (int x = 0; x < modules_.width(); ++x)
            if (modules_.pixelIndex(x, y))
                picture.setPixel(x + quiet, y + quiet, color_);
    return picture;
}

void TMvQRCodeGenerator::SetColor(toolkit::TAlphaColor value)
{
    color_ = value;
    Repaint();
}

void TMvQRCodeGenerator::SetBackgroundColor(toolkit::TAlphaColor value)
{
    background_ = value;
    Repaint();
}

void TMvQRCodeGenerator::paintContent(QPainter &painter)
{
    painter.fillRect(QRectF(0, 0, Width(), Height()), toolkit::ToQColor(background_));
    if (modules_.isNull())
        return;
    constexpr int quietZone = 4;
    const int side = modules_.width() + 2 * quietZone;
    // Example: a 200x150 control with a 21-module code gives a side of 29 and a scale of 150/29 =
    // 5, so the origin is (27.5 + 20, 2.5 + 20) = (47.5, 22.5). The scale is at least 1 even when
    // the control is smaller than the code.
    const int scale = qMax(1, int(qMin(Width(), Height())) / side);
    const QPointF origin((Width() - side * scale) / 2.0 + quietZone * scale,
                         (Height() - side * scale) / 2.0 + quietZone * scale);
    const QColor dark = toolkit::ToQColor(color_);
    for (int y = 0; y < modules_.height(); ++y)
        for (int x = 0; x < modules_.width(); ++x)
            if (modules_.pixelIndex(x, y))
                painter.fillRect(QRectF(origin.x() + x * scale, origin.y() + y * scale, scale, scale), dark);
}

} // namespace host::controls
