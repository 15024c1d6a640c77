#pragma once
// Scroll boxes: the children of a scroll box live in its Content, which is
// as large as the children reach (at least the viewport); the viewport
// shows part of it at ViewportPosition. TVertScrollBox keeps the content as
// wide as the viewport and scrolls up and down, THorzScrollBox keeps it as
// high and scrolls sideways.

#include "toolkit/controls/styled_control.h"

class QScrollArea;

namespace toolkit {

class TCustomScrollBox;

class TScrollContent : public TControl {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TScrollContent(toolkit::TComponent *AOwner = nullptr);
    TCustomScrollBox *scrollBox() const;
    void childGeometryChanged(TControl *child) override;

protected:
    // Children align against the viewport.
    QSizeF alignSize() const override;
    void ChildrenChanged() override;
    // A part of its scroll box.
    void freeObject() override;
};

class TCustomScrollBox : public TStyledControl {
    Q_OBJECT
    Q_PROPERTY(toolkit::TScrollContent *Content READ Content STORED false)
    Q_PROPERTY(toolkit::TPointF ViewportPosition READ ViewportPosition WRITE SetViewportPosition STORED false)
    Q_PROPERTY(bool ShowScrollBars READ ShowScrollBars WRITE SetShowScrollBars)

public:
    Q_INVOKABLE explicit TCustomScrollBox(toolkit::TComponent *AOwner = nullptr);
    ~TCustomScrollBox() override;

    TScrollContent *Content() const { return content_; }
    TPointF ViewportPosition() const { return viewport_; }
    // Kept within what the content allows.
    void SetViewportPosition(const TPointF &value);
    bool ShowScrollBars() const { return showScrollBars_; }
    void SetShowScrollBars(bool value);
    // Scrolls by Dx and Dy (the platform's older name of ScrollBy).
    Q_INVOKABLE void ScrollTo(float Dx, float Dy);
    Q_INVOKABLE void ScrollBy(float Dx, float Dy);

    // The content's size: what its children reach, at least the viewport.
    QSizeF contentSize() const;
    QSizeF viewportSize() const;
    void contentChanged();

protected:
    virtual bool scrollsHorizontally() const { return true; }
    virtual bool scrollsVertically() const { return true; }
    TFmxObject *childTarget(TFmxObject *child) override;
    QWidget *createView() override;
    QWidget *contentWidget() override;
    void Resize() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea *area() const;
    void userScrolled();

    TScrollContent *content_ = nullptr;
    TPointF viewport_;
    bool showScrollBars_ = true;
    bool updating_ = false;
};

class TScrollBox : public TCustomScrollBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TScrollBox(toolkit::TComponent *AOwner = nullptr);
};

class TVertScrollBox : public TCustomScrollBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TVertScrollBox(toolkit::TComponent *AOwner = nullptr);

protected:
    bool scrollsHorizontally() const override { return false; }
};

class THorzScrollBox : public TCustomScrollBox {
    Q_OBJECT

public:
    Q_INVOKABLE explicit THorzScrollBox(toolkit::TComponent *AOwner = nullptr);

protected:
    bool scrollsVertically() const override { return false; }
};

} // namespace toolkit
