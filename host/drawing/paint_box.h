#pragma once
// TmvPaintBox: a surface the user draws on with the pointer, keeping its
// picture in an off-screen bitmap.
//
// A stroke starts when the pointer goes down (or up without a down first)
// and ends when it goes up: the pen and the stamp lay their marks down piece
// by piece as the pointer moves, a click without a move leaves a dot of the
// pen; lines, rectangles and ellipses follow the pointer as a rubber band
// and are drawn when the stroke ends; the fill tool clears the picture to the
// background colour on release. After every change of the picture a backup
// copy is taken, from which a resize draws the picture stretched to the new
// size.

#include "toolkit/control.h"
#include "toolkit/graphics/bitmap.h"

#include <QImage>
#include <QPointF>

#include <memory>

namespace toolkit {
class TFont;
class TStream;
}

namespace host {

class TmvPaintBox : public toolkit::TControl {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TmvPaintBox")
    Q_PROPERTY(quint32 ForegroundColor READ ForegroundColor WRITE SetForegroundColor)
    Q_PROPERTY(quint32 BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
    Q_PROPERTY(float Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(host::TmvPaintBox::TFunctionDraw FuncDraw READ FuncDraw WRITE SetFuncDraw)
    Q_PROPERTY(bool NoFill READ NoFill WRITE SetNoFill)
    Q_PROPERTY(toolkit::TBitmap *BitmapStamp READ BitmapStamp WRITE SetBitmapStamp)

public:
    enum TFunctionDraw { fdNone, fdPen, fdLine, fdRectangle, fdEllipse, fdFillBgr, fdBitmapStamp, fdPolyLine };
    Q_ENUM(TFunctionDraw)

    // The owner becomes the parent too.
    Q_INVOKABLE explicit TmvPaintBox(toolkit::TComponent *AOwner = nullptr);
    ~TmvPaintBox() override;

    quint32 ForegroundColor() const { return foreground_; }
    void SetForegroundColor(quint32 value) { foreground_ = value; }
    quint32 BackgroundColor() const { return background_; }
    void SetBackgroundColor(quint32 value) { background_ = value; }
    float Thickness() const { return thickness_; }
    void SetThickness(float value) { thickness_ = value; }
    TFunctionDraw FuncDraw() const { return funcDraw_; }
    void SetFuncDraw(TFunctionDraw value) { funcDraw_ = value; }
    bool NoFill() const { return noFill_; }
    void SetNoFill(bool value) { noFill_ = value; }
    toolkit::TBitmap *BitmapStamp() const { return stamp_.get(); }
    // Nil is ignored; the paint box keeps a copy of any other picture.
    void SetBitmapStamp(toolkit::TBitmap *value);

    Q_INVOKABLE void FillColor(quint32 Color);
    // Draws B at its own size centred on (X, Y).
    Q_INVOKABLE void StampBitmap(float X, float Y, toolkit::TBitmap *B);
    // Draws the text in the foreground colour centred on (X - 25, Y - 20).
    Q_INVOKABLE void StampText(float X, float Y, toolkit::TFont *F, const QString &Text);
    Q_INVOKABLE void SaveToFile(const QString &AFileName);
    Q_INVOKABLE void LoadFromFile(const QString &AFileName);
    Q_INVOKABLE void SaveToStream(toolkit::TStream *Stream);
    Q_INVOKABLE void LoadFromStream(toolkit::TStream *Stream);
    // JPEG of quality 93.
    Q_INVOKABLE void SaveToJPEGStream(toolkit::TStream *Stream);
    // The picture into B; with a size, a thumbnail fitted into Width x
    // Height, only into a B that has a picture already. (One method: scripts
    // tell members apart by name alone.)
    Q_INVOKABLE void SaveToBitmap(toolkit::TBitmap *B, int Width = -1, int Height = -1);
    // Draws B at its own size into the top-left corner.
    Q_INVOKABLE void LoadFromBitmap(toolkit::TBitmap *B);
    // Ends a stroke the pointer left.
    Q_INVOKABLE void MouseLeave();

    // The picture (tests, the drawing form).
    const QImage &picture() const { return drawing_.image(); }
    void paintContent(QPainter &painter) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void Resize() override;

private:
    void mouseDown(QPointF at);
    void mouseMove(QPointF at);
    void mouseUp(QPointF at);
    void startStroke(QPointF at);
    // The current tool's shape from the from point to the to point.
    void drawShape(QPainter &painter) const;
    // The shape onto the picture, then the backup.
    void layShapeDown();
    void pictureChanged();

    quint32 foreground_ = 0xFF000000;
    quint32 background_ = 0xFFFFFFFF;
    float thickness_ = 1;
    TFunctionDraw funcDraw_ = fdPen;
    bool noFill_ = false;
    std::unique_ptr<toolkit::TBitmap> stamp_;
    toolkit::TBitmap drawing_;
    QImage backup_;
    QPointF from_{-1, -1};
    QPointF to_{-1, -1};
    bool drawingStroke_ = false;
    bool moved_ = false;
    bool down_ = false;
};

} // namespace host
