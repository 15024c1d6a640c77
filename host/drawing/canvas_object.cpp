/*
 * Carries script drawing calls to the overlay laid over a control. Each call looks up the
 * control's overlay canvas again and hands its arguments on; without a live control it does
 * nothing. BeginScene and EndScene go to the overlay, which counts nested scenes and shows the
 * picture when the outermost one ends.
 */
#include "host/drawing/canvas_object.h"

#include "host/drawing/control_overlay.h"

#include "toolkit/control.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/path_data.h"

#include <QPainterPath>

namespace host {

toolkit::TCanvas *TmvCanvas::Canvas() const
{
    // TControlOverlay::of makes the overlay on first use, so merely asking for the canvas already
    // lays one over the control.
    return control_ ? TControlOverlay::of(*control_).canvas() : nullptr;
}

void TmvCanvas::AssignControl(toolkit::TControl *aControl) { control_ = aControl; }

bool TmvCanvas::BeginScene() { return control_ && TControlOverlay::of(*control_).beginScene(); }

void TmvCanvas::EndScene()
{
    if (control_)
        TControlOverlay::of(*control_).endScene();
}

void TmvCanvas::DrawArc(const toolkit::TPointF &pCenter, const toolkit::TPointF &pRadius, float StartAngle,
                        float SweepAngle, float AOpacity)
{
    toolkit::TCanvas *canvas = Canvas();
    if (!canvas)
        return;
    // A centre of (75, 40) and a radius of (30, 30) give the square (45, 10, 60, 60).
    const QRectF bounds(pCenter.X - pRadius.X, pCenter.Y - pRadius.Y, 2 * pRadius.X, 2 * pRadius.Y);
    QPainterPath arc;
    // Qt turns counter-clockwise.
    arc.arcMoveTo(bounds, -StartAngle);
    arc.arcTo(bounds, -StartAngle, -SweepAngle);
    toolkit::TPathData path;
    for (int i = 0; i < arc.elementCount(); ++i) {
        const QPainterPath::Element element = arc.elementAt(i);
        if (element.isMoveTo()) {
            path.MoveTo(toolkit::TPointF(QPointF(element)));
        } else if (element.isLineTo()) {
            path.LineTo(toolkit::TPointF(QPointF(element)));
        } else if (element.isCurveTo() && i + 2 < arc.elementCount()) {
            path.CurveTo(toolkit::TPointF(QPointF(element)), toolkit::TPointF(QPointF(arc.elementAt(i + 1))),
                         toolkit::TPointF(QPointF(arc.elementAt(i + 2))));
            i += 2;
        }
    }
    // Drawn with the canvas's current stroke.
    canvas->DrawPath(&path, AOpacity);
}

void TmvCanvas::DrawEllipse(const toolkit::TRectF &ARect, float AOpacity)
{
    if (toolkit::TCanvas *canvas = Canvas())
        canvas->DrawEllipse(ARect, AOpacity);
}

void TmvCanvas::DrawLine(const toolkit::TPointF &APt1, const toolkit::TPointF &APt2, float AOpacity)
{
    if (toolkit::TCanvas *canvas = Canvas())
        canvas->DrawLine(APt1, APt2, AOpacity);
}

void TmvCanvas::DrawRect(const toolkit::TRectF &ARect, float XRadius, float YRadius, toolkit::TCorners,
                         float AOpacity)
{
    using toolkit::TCorner;
    // ACorners is never read; all four corners are always passed as round.
    if (toolkit::TCanvas *canvas = Canvas())
        canvas->DrawRect(ARect, XRadius, YRadius,
                         toolkit::TCorners(TCorner::TopLeft) | TCorner::TopRight | TCorner::BottomLeft
                             | TCorner::BottomRight,
                         AOpacity, toolkit::TCornerType::Round);
}

} // namespace host
