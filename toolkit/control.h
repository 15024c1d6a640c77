#pragma once
// TControl: a visual object with float geometry, alignment, the common
// state every control has (visibility, enabling, opacity, hit testing,
// focus, cursor, hint) and the events fed from its view.
//
// A control owns one Qt widget, its view, made by the virtual createView()
// the first time it is needed: when the control's parent has a view
// container, or when somebody asks for view(). Properties live on the
// control; a setter stores, then tells the view. Nothing is read back from
// the view that the control does not hold itself.

#include "toolkit/control_parts.h"
#include "toolkit/events.h"
#include "toolkit/fmx_object.h"
#include "toolkit/records.h"

#include <QPointer>

#include <memory>

#include <QWidget>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace toolkit {

class TCanvas;
class TCommonCustomForm;
class TTouchManager;

class TControl : public TFmxObject {
    Q_OBJECT
    Q_PROPERTY(toolkit::TAlignLayout Align READ Align WRITE SetAlign)
    Q_PROPERTY(toolkit::TPosition *Position READ Position)
    Q_PROPERTY(float Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(float Height READ Height WRITE SetHeight STORED false)
    Q_PROPERTY(toolkit::TControlSize *Size READ Size)
    Q_PROPERTY(toolkit::TBounds *Margins READ Margins)
    Q_PROPERTY(toolkit::TBounds *Padding READ Padding)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(float AbsoluteOpacity READ AbsoluteOpacity STORED false)
    Q_PROPERTY(bool HitTest READ HitTest WRITE SetHitTest)
    Q_PROPERTY(bool ClipChildren READ ClipChildren WRITE SetClipChildren)
    Q_PROPERTY(float RotationAngle READ RotationAngle WRITE SetRotationAngle)
    Q_PROPERTY(toolkit::TPosition *Scale READ Scale)
    Q_PROPERTY(int Cursor READ Cursor WRITE SetCursor)
    Q_MOC_INCLUDE("toolkit/controls/touch_manager.h")
    Q_PROPERTY(toolkit::TTouchManager *Touch READ Touch)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)
    Q_PROPERTY(bool CanFocus READ CanFocus WRITE SetCanFocus)
    Q_PROPERTY(bool IsFocused READ IsFocused STORED false)
    Q_PROPERTY(toolkit::TRectF BoundsRect READ BoundsRect WRITE SetBoundsRect STORED false)
    Q_PROPERTY(toolkit::TRectF LocalRect READ LocalRect STORED false)
    Q_PROPERTY(toolkit::TRectF AbsoluteRect READ AbsoluteRect STORED false)
    Q_PROPERTY(toolkit::TControl *ParentControl READ ParentControl STORED false)

public:
    Q_INVOKABLE explicit TControl(toolkit::TComponent *AOwner = nullptr);
    ~TControl() override;

    // ---- geometry ----
    TAlignLayout Align() const { return align_; }
    void SetAlign(TAlignLayout value);
    // Geometry reads settle an alignment the control's place waits on.
    TPosition *Position() const
    {
        settleGeometry();
        return position_.get();
    }
    float Width() const
    {
        settleGeometry();
        return size_->Width();
    }
    float Height() const
    {
        settleGeometry();
        return size_->Height();
    }
    void SetWidth(float value) { SetBounds(position_->X(), position_->Y(), value, Height()); }
    void SetHeight(float value) { SetBounds(position_->X(), position_->Y(), Width(), value); }
    TControlSize *Size() const
    {
        settleGeometry();
        return size_.get();
    }
    // Margins, Padding and Scale are made when first asked for: most
    // controls keep the defaults, and every part is an object to make and
    // free with the control.
    TBounds *Margins() const;
    TBounds *Padding() const;
    TSideValues marginSides() const { return margins_ ? margins_->sides() : TSideValues{}; }
    TRectF BoundsRect() const;
    void SetBoundsRect(const TRectF &value);
    TRectF LocalRect() const { return {0, 0, Width(), Height()}; }
    TRectF AbsoluteRect() const;
    TControl *ParentControl() const;
    Q_INVOKABLE void SetBounds(float X, float Y, float AWidth, float AHeight);
    Q_INVOKABLE toolkit::TPointF LocalToAbsolute(const toolkit::TPointF &Point) const;
    Q_INVOKABLE toolkit::TPointF AbsoluteToLocal(const toolkit::TPointF &Point) const;

    // ---- appearance and behaviour ----
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    float Opacity() const { return opacity_; }
    void SetOpacity(float value);
    // The opacity the user sees: this one's multiplied by every parent's.
    float AbsoluteOpacity() const;
    bool HitTest() const { return hitTest_; }
    void SetHitTest(bool value);
    bool ClipChildren() const { return clipChildren_; }
    void SetClipChildren(bool value) { clipChildren_ = value; }
    float RotationAngle() const { return rotationAngle_; }
    void SetRotationAngle(float value);
    TPosition *Scale() const;
    int Cursor() const { return cursor_; }
    void SetCursor(int value);
    QString Hint() const { return hint_; }
    void SetHint(const QString &value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    int TabOrder() const;
    void SetTabOrder(int value);
    bool CanFocus() const { return canFocus_; }
    void SetCanFocus(bool value);
    bool IsFocused() const { return focused_; }

    // The interactive gestures the control takes (all that Qt delivers
    // while none are chosen).
    TTouchManager *Touch();
    Q_INVOKABLE void SetFocus();
    Q_INVOKABLE void ResetFocus();
    Q_INVOKABLE void Repaint();
    Q_INVOKABLE void BeginUpdate();
    Q_INVOKABLE void EndUpdate();
    Q_INVOKABLE bool IsUpdating() const { return updating_ > 0; }
    bool isUpdating() const override { return updating_ > 0 || IsLoading(); }
    void Loaded() override;

    // ---- events ----
    TEventSlot<TNotifyEvent> OnClick{this, "OnClick"};
    TEventSlot<TNotifyEvent> OnDblClick{this, "OnDblClick"};
    TEventSlot<TMouseEvent> OnMouseDown{this, "OnMouseDown"};
    TEventSlot<TMouseMoveEvent> OnMouseMove{this, "OnMouseMove"};
    TEventSlot<TMouseEvent> OnMouseUp{this, "OnMouseUp"};
    TEventSlot<TMouseWheelEvent> OnMouseWheel{this, "OnMouseWheel"};
    TEventSlot<TNotifyEvent> OnMouseEnter{this, "OnMouseEnter"};
    TEventSlot<TNotifyEvent> OnMouseLeave{this, "OnMouseLeave"};
    TEventSlot<TKeyEvent> OnKeyDown{this, "OnKeyDown"};
    TEventSlot<TKeyEvent> OnKeyUp{this, "OnKeyUp"};
    TEventSlot<TNotifyEvent> OnEnter{this, "OnEnter"};
    TEventSlot<TNotifyEvent> OnExit{this, "OnExit"};
    TEventSlot<TNotifyEvent> OnResize{this, "OnResize"};
    TEventSlot<TOnPaintEvent> OnPainting{this, "OnPainting"};
    TEventSlot<TOnPaintEvent> OnPaint{this, "OnPaint"};
    TEventSlot<TGestureEvent> OnGesture{this, "OnGesture"};
    TEventSlot<TTapEvent> OnTap{this, "OnTap"};

    // What a click does; fires OnClick (script code may call it).
    Q_INVOKABLE virtual void Click();

    // ---- the view ----
    // The view, made now if it was not yet.
    QWidget *view();
    QWidget *existingView() const
    {
        settleGeometry();
        return view_.data();
    }
    // Does the alignments this control's place waits on: its parent's, and
    // before it those of the parent's own aligned ancestors.
    void settleGeometry() const
    {
        if (align_ != TAlignLayout::None)
            settleParentAlignment();
    }
    QWidget *childViewContainer() override;
    QRectF childViewRect(const TControl *child) const override;
    // Draws the control's own content (painted views).
    virtual void paintContent(QPainter &painter);
    // Puts the view where the control is (a scroll box's content lets the
    // scroll area place it).
    virtual void applyViewGeometry();
    // The form passes Return and Escape to its controls; true when one took
    // it (a default or cancel button clicks).
    virtual bool DialogKey(quint16 key);
    // A child's bounds changed (a scroll box's content grows with them).
    virtual void childGeometryChanged(TControl *) {}
    // Paints through the view's painter: OnPainting, the content, OnPaint.
    void paintView(QPainter &painter);

protected:
    // Fires OnClick; false when its handler freed the control (a Click that
    // does more afterwards stops then).
    [[nodiscard]] bool clickEvent() { return OnClick.fire(this); }
    // Makes the view; called once, after construction.
    virtual QWidget *createView();
    // The widget child views go into (a scroll area's content).
    virtual QWidget *contentWidget() { return view_.data(); }
    // The widget that gets the mouse events of a composite view.
    virtual QWidget *inputWidget() { return view_.data(); }
    // The view raises clicks itself (buttons: mouse and keyboard).
    virtual bool viewRaisesClicks() const { return false; }
    // After the size changed.
    virtual void Resize();
    // After Enabled or Visible changed.
    virtual void EnabledChanged() {}
    virtual void VisibleChanged() {}
    // Tells the view the control's state that all views share.
    virtual void applyViewState();
    void ParentChanged() override;
    void ChildrenChanged() override;
    void ChildOrderChanged() override;
    QSizeF alignSize() const override { return QSizeF(Width(), Height()); }
    TSideValues alignPadding() const override { return padding_ ? padding_->sides() : TSideValues{}; }
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Keys: the form hears them first, then the focused control.
    void handleKey(QKeyEvent *event, bool down, bool &consumed);

private:
    friend class TFmxObject;
    void settleParentAlignment() const;
    void setBoundsFromAlign(const QRectF &rect);
    void geometryChanged(bool sizeChanged, bool fromAlign);
    void requestParentRealign();
    void attachView();
    void detachView();
    void applyOpacityEffect();
    void applyFocusPolicy();
    void focusChanged(bool focused);
    bool handleMouse(QMouseEvent *event);
    void grabGestures();
    bool takesGesture(int gestureId) const;

    std::unique_ptr<TPosition> position_;
    std::unique_ptr<TControlSize> size_;
    mutable std::unique_ptr<TBounds> margins_;
    mutable std::unique_ptr<TBounds> padding_;
    mutable std::unique_ptr<TPosition> scale_;
    TAlignLayout align_ = TAlignLayout::None;
    bool visible_ = true;
    bool enabled_ = true;
    float opacity_ = 1;
    bool hitTest_ = true;
    bool clipChildren_ = false;
    float rotationAngle_ = 0;
    int cursor_ = crDefault;
    QString hint_;
    bool showHint_ = false;
    int tabOrder_ = -1;
    bool canFocus_ = false;
    bool focused_ = false;
    int updating_ = 0;
    bool leftPressed_ = false;
    QPointer<QWidget> view_;
    // Made when a script first asks for it.
    std::unique_ptr<TTouchManager> touch_;
};

// Stacks the views of parent's child controls in child order: later
// children are drawn above earlier ones. Controls and forms call it when
// their child order changes.
void RestackChildViews(const TFmxObject &parent);

// Keeps OnResize of controls resized by an alignment until the alignment is
// done (a handler may free controls the alignment still works on).
class TResizeBatch {
public:
    TResizeBatch();
    // Drops what was kept when finish() was not reached (an error).
    ~TResizeBatch();
    TResizeBatch(const TResizeBatch &) = delete;
    TResizeBatch &operator=(const TResizeBatch &) = delete;
    // The outermost batch fires the kept OnResize events of the controls
    // that still exist.
    void finish();
    // The same from the event loop: the alignment ran because an object is
    // being destroyed, and no handler may run while it is half gone.
    void finishLater();
    // False when no batch is open: fire at once.
    static bool defer(TControl *control);

private:
    bool finished_ = false;
};

} // namespace toolkit
