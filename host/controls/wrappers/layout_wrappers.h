#pragma once
// TMvLayout, a layout that can size itself to its children, and
// TMvMenuFrame, a side menu on such a layout that slides in over a dimmed
// blank space and slides out again.

#include "host/controls/control_types.h"
#include "host/controls/wrappers/float_animation.h"
#include "host/controls/wrappers/plain_wrappers.h"
#include "toolkit/controls/layout.h"

#include <QPointer>

namespace host::controls {

class TMvLayout : public toolkit::TLayout {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(host::controls::TAutoResizeDirection AutoResize READ AutoResize WRITE SetAutoResize)

public:
    Q_INVOKABLE explicit TMvLayout(toolkit::TComponent *AOwner = nullptr);

    TAutoResizeDirection AutoResize() const { return direction_; }
    // Chooses the direction and sizes the layout at once; from then on it
    // follows its children.
    void SetAutoResize(TAutoResizeDirection value);

    int MvTagInt = 0;
    QString MvTagStr;

protected:
    void ChildrenChanged() override;
    void childGeometryChanged(toolkit::TControl *child) override;
    void Resize() override;

private:
    void fitToChildren();
    void fitLater();

    TAutoResizeDirection direction_ = horizontal;
    bool chosen_ = false;
    bool fitting_ = false;
    bool fitQueued_ = false;
};

// The rectangle a layout's children span: the union of the visible
// children that are neither Client nor Contents aligned, each widened by
// its margins (nothing when the layout clips or has none), widened by the
// layout's padding.
QRectF ChildrenSpan(const toolkit::TControl &layout);

class TMvMenuFrame : public TMvLayout {
    Q_OBJECT
    Q_PROPERTY(host::controls::TMvMenuPosition MvMenuPosition READ MvMenuPosition WRITE SetMenuPosition)
    Q_PROPERTY(host::controls::TMvRecTangle *RecBlankSpace MEMBER RecBlankSpace)
    Q_PROPERTY(host::controls::TMvVertScrollBox *VertScrollBox MEMBER VertScrollBox)
    Q_PROPERTY(host::controls::TMvRecTangle *MenuBar MEMBER MenuBar)
    Q_PROPERTY(host::controls::TFloatAnimation *menuAnimation MEMBER menuAnimation)

public:
    Q_INVOKABLE explicit TMvMenuFrame(toolkit::TComponent *AOwner = nullptr);

    TMvMenuPosition MvMenuPosition() const { return position_; }
    // Stores the side and prepares the animation.
    Q_INVOKABLE void SetMenuPosition(host::controls::TMvMenuPosition Value);
    // Shows the frame and slides the menu in.
    Q_INVOKABLE void Show();
    // Slides the menu out; the frame hides when it is out.
    Q_INVOKABLE void CloseMenuBar();
    // Does nothing: scripts place their controls in VertScrollBox.
    Q_INVOKABLE void AddNewObjectToMenu(toolkit::TComponent *xObject);
    bool isOpening() const { return opening_; }
    float startPosition() const { return startPosition_; }

    QPointer<TMvRecTangle> RecBlankSpace;
    QPointer<TMvVertScrollBox> VertScrollBox;
    QPointer<TMvRecTangle> MenuBar;
    QPointer<TFloatAnimation> menuAnimation;

private:
    void prepareAnimation();

    TMvMenuPosition position_ = mvRight;
    bool opening_ = true;
    float startPosition_ = 0;
};

} // namespace host::controls
