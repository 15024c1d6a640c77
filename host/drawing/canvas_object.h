#pragma once
// TmvCanvas: draws on any control for scripts, through the control's overlay
// (control_overlay.h). Every call looks the control's canvas up again and
// passes its arguments through; a call without a control does nothing.

#include "toolkit/geometry.h"
#include "toolkit/types.h"

#include <QObject>
#include <QPointer>

namespace toolkit {
class TCanvas;
class TControl;
}

namespace host {

class TmvCanvas : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TmvCanvas")
    Q_MOC_INCLUDE("toolkit/control.h")
    Q_MOC_INCLUDE("toolkit/graphics/canvas.h")
    Q_PROPERTY(toolkit::TCanvas *fCanvas READ Canvas)
    Q_PROPERTY(toolkit::TControl *fmyControl READ Control)

public:
    Q_INVOKABLE TmvCanvas() = default;

    toolkit::TCanvas *Canvas() const;
    toolkit::TControl *Control() const { return control_.data(); }

    Q_INVOKABLE void AssignControl(toolkit::TControl *aControl);
    Q_INVOKABLE bool BeginScene();
    Q_INVOKABLE void EndScene();
    // Angles in degrees, clockwise from the X axis.
    Q_INVOKABLE void DrawArc(const toolkit::TPointF &pCenter, const toolkit::TPointF &pRadius, float StartAngle,
                             float SweepAngle, float AOpacity);
    Q_INVOKABLE void DrawEllipse(const toolkit::TRectF &ARect, float AOpacity);
    Q_INVOKABLE void DrawLine(const toolkit::TPointF &APt1, const toolkit::TPointF &APt2, float AOpacity);
    // All four corners are rounded, whatever ACorners says.
    Q_INVOKABLE void DrawRect(const toolkit::TRectF &ARect, float XRadius, float YRadius, toolkit::TCorners ACorners,
                              float AOpacity);

private:
    QPointer<toolkit::TControl> control_;
};

} // namespace host
