#pragma once
// The top-level window of a form: paints the form's fill and reports what
// the window system does to it (resize, move, activation, close request,
// keys and the mouse on the bare client area) to the form.

#include <QPointer>
#include <QWidget>

namespace toolkit {

class TCommonCustomForm;

class TFormWindow : public QWidget {
    Q_OBJECT

public:
    explicit TFormWindow(TCommonCustomForm *form);
    TCommonCustomForm *form() const { return form_.data(); }
    // Set while the form itself resizes or moves the window.
    bool applying = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointer<TCommonCustomForm> form_;
};

} // namespace toolkit
