#pragma once
// The view of controls that draw themselves (layouts, shapes, labels,
// images...): a plain widget that asks its control to paint, and accepts the
// mouse and keys when the control takes hits, so they do not reach the
// controls below.

#include <QPointer>
#include <QWidget>

namespace toolkit {

class TControl;

class TPaintedView : public QWidget {
    Q_OBJECT

public:
    explicit TPaintedView(TControl *control);
    TControl *control() const { return control_.data(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    // Accepts the event when the control takes hits, else lets it go on to
    // the parent.
    void acceptIfHit(QEvent *event) const;

    QPointer<TControl> control_;
};

} // namespace toolkit
