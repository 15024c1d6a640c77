/*
 * TFormWindow is the top-level QWidget behind a form: it paints the form's background and turns
 * Qt's window events into calls on its form and into the form's mouse and gesture events. It
 * reaches the form through form_, and each handler checks form_ first, so events that come after
 * the form is gone do nothing. Resizes and moves go back to the form only while applying is clear.
 * Painting, resizes, activation, close requests, mouse and gestures run through DispatchGuarded,
 * so an error a handler raises goes to the application's error handling rather than back into Qt.
 */
#include "toolkit/forms/form_window.h"

#include "toolkit/alignment_queue.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/forms/form.h"
#include "toolkit/input_mapping.h"
#include "toolkit/records.h"

#include <QCloseEvent>
#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPanGesture>

namespace toolkit {

TFormWindow::TFormWindow(TCommonCustomForm *form) : form_(form)
{
    // A close never deletes this widget; closeEvent hands the decision to the form, which hides or
    // frees the window itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // With tracking on, mouseMoveEvent arrives without a button held, so OnMouseMove fires on
    // plain hovering.
    setMouseTracking(true);
    // StrongFocus lets the window take keyboard focus by click and tab, so key events reach
    // windowKey.
    setFocusPolicy(Qt::StrongFocus);
}

void TFormWindow::paintEvent(QPaintEvent *)
{
    if (!form_)
        return;
    // Controls go where they belong before anything of them is drawn.
    DispatchGuarded([] { SettlePendingAlignments(); });
    QPainter painter(this);
    const QRectF all(rect());
    // The theme's default background is painted first and the form's Fill over it, so a fill that
    // is partly transparent shows the theme colour beneath.
    const TStyleTheme theme = form_->StyleBook() ? form_->StyleBook()->Theme() : TStyleTheme::Light;
    painter.fillRect(all, ToQColor(TStyleBook::defaultBackgroundColor(theme)));
    painter.fillRect(all, form_->Fill()->toQBrush(all));
}

void TFormWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (form_ && !applying)
        DispatchGuarded([this] { form_->windowResized(width(), height()); });
}

void TFormWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (form_ && !applying)
        form_->windowMoved(x(), y());
}

void TFormWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && form_)
        DispatchGuarded([this] { form_->windowActivationChanged(isActiveWindow()); });
}

void TFormWindow::closeEvent(QCloseEvent *event)
{
    // The form decides: it hides or frees the window itself.
    event->ignore();
    if (form_)
        DispatchGuarded([this] { form_->windowCloseRequested(); });
}

void TFormWindow::keyPressEvent(QKeyEvent *event)
{
    if (form_)
        form_->windowKey(event, true);
}

void TFormWindow::keyReleaseEvent(QKeyEvent *event)
{
    if (form_)
        form_->windowKey(event, false);
}

namespace {

template <class Fire>
void fireMouse(TCommonCustomForm *form, QMouseEvent *event, Fire fire)
{
    // The event's own button is ORed in because a release event's buttons() no longer holds the
    // button just released, and the shift state must still show it.
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons() | event->button());
    const QPointF p = event->position();
    DispatchGuarded([&] { fire(form, MouseButtonOf(event->button()), shift, float(p.x()), float(p.y())); });
}

} // namespace

void TFormWindow::mousePressEvent(QMouseEvent *event)
{
    if (form_)
        fireMouse(form_.data(), event, [](TCommonCustomForm *f, TMouseButton b, TShiftState s, float x, float y) {
            return f->OnMouseDown.fire(f, b, s, x, y);
        });
}

void TFormWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (form_)
        fireMouse(form_.data(), event, [](TCommonCustomForm *f, TMouseButton, TShiftState s, float x, float y) {
            return f->OnMouseMove.fire(f, s, x, y);
        });
}

void TFormWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (form_)
        fireMouse(form_.data(), event, [](TCommonCustomForm *f, TMouseButton b, TShiftState s, float x, float y) {
            return f->OnMouseUp.fire(f, b, s, x, y);
        });
}

bool TFormWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture && form_) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        // Only a pan gesture becomes OnGesture, with the pan ID and its hot spot mapped from
        // screen coordinates into the window; any other gesture goes on to QWidget::event.
        if (auto *pan = qobject_cast<QPanGesture *>(gestures->gesture(Qt::PanGesture))) {
            TGestureEventInfo info;
            info.GestureID = igiPan;
            info.Location = TPointF(mapFromGlobal(pan->hotSpot()));
            bool handled = false;
            DispatchGuarded([&] { return form_->OnGesture.fire(form_.data(), info, handled); });
            // The gesture counts as taken whether or not the handler set handled.
            return true;
        }
    }
    return QWidget::event(event);
}

} // namespace toolkit
