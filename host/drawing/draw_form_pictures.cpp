/*
 * Builds the drawing form's stamp and tool pictures in code. Each public function makes a
 * transparent square, 48 pixels for a stamp or 32 for a tool, turns on antialiasing and hands the
 * painter to a routine that picks its shapes by exact name match. Coordinates in those routines
 * are pixels of that square. A name that matches no branch paints nothing, so the caller gets a
 * fully transparent square.
 */
#include "host/drawing/draw_form_pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace host {

namespace {

// Premultiplied ARGB filled with transparent, so whatever no shape covers stays see-through on a
// list item or on the picture.
QImage transparentImage(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Closed outline from the bottom tip (24, 42) up the left lobe, down into the notch at (24, 17)
// and round the right lobe back to the tip; the right half mirrors the left about x = 24 (4 and
// 44, 16 and 32, 21 and 27).
QPainterPath heart()
{
    QPainterPath path(QPointF(24, 42));
    path.cubicTo(4, 28, 4, 10, 16, 10);
    path.cubicTo(21, 10, 24, 14, 24, 17);
    path.cubicTo(24, 14, 27, 10, 32, 10);
    path.cubicTo(44, 10, 44, 28, 24, 42);
    return path;
}

// Closed outline from the top point (24, 4) down the right side to a rounded base near y = 42, up
// the left side, and a last curve back to the top that leaves an inner flick.
QPainterPath flame()
{
    QPainterPath path(QPointF(24, 4));
    path.cubicTo(34, 16, 40, 24, 38, 32);
    path.cubicTo(36, 42, 12, 44, 10, 32);
    path.cubicTo(9, 24, 16, 20, 18, 12);
    path.cubicTo(22, 18, 24, 12, 24, 4);
    return path;
}

// One dark, round-capped 2-pixel outline pen serves every shape. Each branch sets its brush before
// each shape, and later shapes paint over earlier ones, so the flame's inner ellipse and the
// creature's eye sit on top. Only "Text" swaps the pen for a coloured one and draws a bold
// 34-pixel "T" centred in the whole 48 square.
void drawStamp(QPainter &p, const QString &name)
{
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (name == QLatin1String("Heart")) {
        p.setBrush(QColor(0xE0, 0x20, 0x40));
        p.drawPath(heart());
    } else if (name == QLatin1String("Flame")) {
        p.setBrush(QColor(0xFF, 0x8C, 0x00));
        p.drawPath(flame());
        p.setBrush(QColor(0xFF, 0xD7, 0x00));
        p.drawEllipse(QPointF(24, 33), 6, 8);
    } else if (name == QLatin1String("Dragon")) {
        p.setBrush(QColor(0x22, 0x8B, 0x22));
        p.drawPolygon(QPolygonF({{6, 36}, {18, 20}, {26, 26}, {34, 10}, {42, 24}, {36, 40}, {14, 42}}));
        p.setBrush(Qt::yellow);
        p.drawEllipse(QPointF(34, 18), 2.5, 2.5);
    } else if (name == QLatin1String("Castle")) {
        p.setBrush(QColor(0xA0, 0xA0, 0xA0));
        p.drawPolygon(QPolygonF({{8, 42}, {8, 12}, {14, 12}, {14, 18}, {20, 18}, {20, 12}, {28, 12}, {28, 18},
                                 {34, 18}, {34, 12}, {40, 12}, {40, 42}}));
        p.setBrush(QColor(0x60, 0x40, 0x20));
        p.drawRect(QRectF(20, 30, 8, 12));
    } else if (name == QLatin1String("Unicorn")) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(22, 30), 14, 11);
        p.setBrush(QColor(0xFF, 0xD7, 0x00));
        p.drawPolygon(QPolygonF({{30, 20}, {42, 4}, {34, 22}}));
        p.setBrush(QColor(0x99, 0x32, 0xCC));
        p.drawEllipse(QPointF(16, 26), 2.5, 2.5);
    } else if (name == QLatin1String("Sword")) {
        p.setBrush(QColor(0xC0, 0xC0, 0xC0));
        p.drawPolygon(QPolygonF({{22, 30}, {22, 6}, {24, 2}, {26, 6}, {26, 30}}));
        p.setBrush(QColor(0x8B, 0x45, 0x13));
        p.drawRect(QRectF(14, 30, 20, 4));
        p.drawRect(QRectF(22, 34, 4, 10));
    } else if (name == QLatin1String("Face")) {
        p.setBrush(QColor(0xFF, 0xD7, 0x00));
        p.drawEllipse(QPointF(24, 24), 19, 19);
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawEllipse(QPointF(17, 19), 2.5, 2.5);
        p.drawEllipse(QPointF(31, 19), 2.5, 2.5);
        p.setBrush(Qt::NoBrush);
        // Qt takes arc angles in sixteenths of a degree: the arc starts at 200° and spans 140° to
        // 340°, so it is the lower part of the 20 by 16 rect, a mouth below the eyes at y = 19.
        p.drawArc(QRectF(14, 18, 20, 16), 200 * 16, 140 * 16);
    } else if (name == QLatin1String("Diamond")) {
        p.setBrush(QColor(0x00, 0xBF, 0xFF));
        p.drawPolygon(QPolygonF({{24, 4}, {42, 20}, {24, 44}, {6, 20}}));
        // A line across the widest row, y = 20, from the left corner to the right one, drawn over
        // the filled polygon.
        p.drawLine(QPointF(6, 20), QPointF(42, 20));
    } else if (name == QLatin1String("Text")) {
        QFont font = p.font();
        font.setPixelSize(34);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(0x1E, 0x90, 0xFF));
        p.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("T"));
    }
}

// Every tool shares one grey pen and the 20 by 16 box at (6, 8), so the rectangle and ellipse
// pictures line up. The filled variants fill with the stroke grey, while "Erase Rectangle" fills
// black.
void drawTool(QPainter &p, const QString &tool)
{
    // Mid grey: seen on the dark menu and on light and dark bars alike.
    const QColor stroke(0xA0, 0xA0, 0xA0);
    const QRectF box(6, 8, 20, 16);
    p.setPen(QPen(stroke, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // A circle crossed by one diagonal stroke.
    if (tool == QLatin1String("None")) {
        p.drawEllipse(QPointF(16, 16), 10, 10);
        p.drawLine(QPointF(9, 23), QPointF(23, 9));
    } else if (tool == QLatin1String("Draw")) {
        // One S-shaped curve standing for freehand drawing.
        QPainterPath path(QPointF(5, 22));
        path.cubicTo(10, 6, 16, 30, 27, 10);
        p.drawPath(path);
    } else if (tool == QLatin1String("Line")) {
        p.drawLine(QPointF(6, 26), QPointF(26, 6));
    } else if (tool == QLatin1String("Filled Rectangle")) {
        p.setBrush(stroke);
        p.drawRect(box);
    } else if (tool == QLatin1String("Rectangle")) {
        p.drawRect(box);
    } else if (tool == QLatin1String("Filled Ellipse")) {
        p.setBrush(stroke);
        p.drawEllipse(box);
    } else if (tool == QLatin1String("Ellipse")) {
        p.drawEllipse(box);
    } else if (tool == QLatin1String("Erase Rectangle")) {
        p.setBrush(Qt::black);
        p.drawRect(box);
    } else if (tool == QLatin1String("Clear")) {
        // A larger 22 by 22 square with a diagonal stroke, so "Clear" differs from the 20 by 16
        // rectangle pictures.
        p.drawRect(QRectF(5, 5, 22, 22));
        p.drawLine(QPointF(10, 22), QPointF(22, 10));
    }
}

} // namespace

QImage DrawFormStampPicture(const QString &name)
{
    QImage image = transparentImage(48);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawStamp(painter, name);
    return image;
}

QImage DrawFormToolPicture(const QString &tool)
{
    QImage image = transparentImage(32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    drawTool(painter, tool);
    return image;
}

} // namespace host
