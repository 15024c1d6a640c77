/*
 * Implements TControl: geometry lives on the control and is pushed to a Qt widget (the view),
 * which is made lazily and kept in step by applyViewState and applyViewGeometry. Alignment runs
 * top down: geometry reads settle pending parent alignments first, and geometry changes ask an
 * aligned control's parent to realign. Events reach the control through eventFilter on the view
 * and its input widget, and fire the OnXxx slots through DispatchGuarded, whose result the code
 * treats as "the control still exists". TResizeBatch uses a file-level depth counter and list to
 * hold OnResize while an alignment runs, then fires the held events once the outermost batch ends.
 */
#include "toolkit/control.h"

#include "toolkit/alignment_queue.h"

#include "toolkit/controls/touch_manager.h"

#include "toolkit/graphics/canvas.h"
#include "toolkit/input_mapping.h"
#include "toolkit/painted_view.h"

#include <QApplication>
#include <QGestureEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPanGesture>
#include <QPinchGesture>
#include <QTapAndHoldGesture>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace toolkit {

// ---- OnResize kept during alignments ----------------------------------------------------------

namespace {
// Nesting depth of open batches. The constructor raises it, and each batch lowers it once, either
// in closeBatch or in the destructor.
int resizeBatchDepth = 0;
// Controls whose OnResize is being held. A QPointer reads null when its control is freed in the
// meantime, so that control is skipped.
std::vector<QPointer<TControl>> resizedDuringBatch;
} // namespace

TResizeBatch::TResizeBatch() { ++resizeBatchDepth; }

TResizeBatch::~TResizeBatch()
{
    // finished_ stops a second decrement after finish or finishLater has already closed the batch.
    // Only the outermost batch drops the list, so an inner batch that ends early leaves its
    // entries for the outer one.
    if (!finished_ && --resizeBatchDepth == 0)
        resizedDuringBatch.clear();
}

namespace {

// What the outermost batch kept; nothing for an inner one.
std::vector<QPointer<TControl>> closeBatch()
{
    // An inner batch returns nothing, and the outer one fires later. For example, depth 2 becomes
    // 1 and this returns {}.
    if (--resizeBatchDepth > 0)
        return {};
    // The list is moved out and then cleared, so it is surely empty if a handler fired below opens
    // a new batch.
    std::vector<QPointer<TControl>> resized = std::move(resizedDuringBatch);
    resizedDuringBatch.clear();
    return resized;
}

} // namespace

void TResizeBatch::finish()
{
    // The batch is marked before any handler runs, so the destructor does not close it a second
    // time.
    finished_ = true;
    // Handlers fire at once. One may free another control in the list, and the null check skips
    // that control.
    for (const QPointer<TControl> &control : closeBatch())
        if (control)
            (void)control->OnResize.fire(control.data());
}

void TResizeBatch::finishLater()
{
    // Each event is queued with the control as context object, so Qt drops the call if the control
    // is destroyed first. The copied QPointer is checked again when the call runs.
    finished_ = true;
    for (const QPointer<TControl> &control : closeBatch())
        if (control)
            QMetaObject::invokeMethod(
                control.data(),
                [control] { DispatchGuarded([&] { if (control) (void)control->OnResize.fire(control.data()); }); },
                Qt::QueuedConnection);
}

// Returns true when the event is held. Each control is kept once, so a control resized several
// times in one alignment gets one OnResize.
bool TResizeBatch::defer(TControl *control)
{
    if (resizeBatchDepth == 0)
        return false;
    if (std::find(resizedDuringBatch.begin(), resizedDuringBatch.end(), control) == resizedDuringBatch.end())
        resizedDuringBatch.emplace_back(control);
    return true;
}

// ---- construction ------------------------------------------------------------------------------

TControl::TControl(TComponent *AOwner)
    : TFmxObject(AOwner), position_(std::make_unique<TPosition>(this, [this] { geometryChanged(false, false); })),
      size_(std::make_unique<TControlSize>(this, [this] { geometryChanged(true, false); }))
{
    // The start size is set without the change callback. SetBounds calls geometryChanged itself
    // after setQuietly, and no parent or view exists yet here.
    size_->setQuietly(50, 50);
    // Gestures are grabbed as soon as a handler is assigned. applyViewState grabs them for a view
    // made later.
    OnGesture.setAssignedHook([this] { grabGestures(); });
}

TControl::~TControl()
{
    // Marks destruction first, so ParentChanged of the control and its children skips reattaching
    // views.
    beginDestroy();
    DeleteChildren();
    // view_ is a QPointer and is null if the widget is already gone.
    if (QWidget *view = view_.data()) {
        // The view must not report anything (a focus change while it goes)
        // to a control that is half gone.
        view->removeEventFilter(this);
        // A composite view filters its input widget separately, so that filter is removed as well.
        if (QWidget *input = inputWidget(); input && input != view)
            input->removeEventFilter(this);
        disconnect(view, nullptr, this, nullptr);
        // The view is handed to DisposeControlView together with the parent control.
        DisposeControlView(view, Parent());
    }
}

// ---- geometry -------------------------------------------------------------------------------------

namespace {

// Makes the part on the first call only. On later calls the onChange passed in is ignored.
template <class Part>
Part *partMadeOnFirstUse(std::unique_ptr<Part> &part, TControl *whole, std::function<void()> onChange)
{
    if (!part)
        part = std::make_unique<Part>(whole, std::move(onChange));
    return part.get();
}

} // namespace

TBounds *TControl::Margins() const
{
    // const_cast lets a const getter fill the mutable member and give the callback a non-const
    // control. A margin change moves this control among its siblings, so the parent realigns.
    auto *self = const_cast<TControl *>(this);
    return partMadeOnFirstUse(margins_, self, [self] { self->requestParentRealign(); });
}

TBounds *TControl::Padding() const
{
    auto *self = const_cast<TControl *>(this);
    // Padding shapes where this control's own children go, so the control itself realigns.
    return partMadeOnFirstUse(padding_, self, [self] { self->Realign(); });
}

TPosition *TControl::Scale() const
{
    // Records whether the part existed before this call, so 1,1 is set only on creation and never
    // overwrites a later value.
    const bool made = scale_ != nullptr;
    auto *self = const_cast<TControl *>(this);
    // A scale change only repaints, because paintView applies the scale through the painter and
    // the geometry stays the same.
    TPosition *scale = partMadeOnFirstUse(scale_, self, [self] { self->Repaint(); });
    if (!made)
        scale->setQuietly(1, 1);
    return scale;
}

void TControl::SetAlign(TAlignLayout value)
{
    if (value == align_)
        return;
    const bool wasAligned = align_ != TAlignLayout::None;
    align_ = value;
    // No pass is queued while the parent is in its own alignment pass. RealignSoon is used here
    // rather than Realign.
    if (TFmxObject *parent = Parent(); parent && (wasAligned || value != TAlignLayout::None) && !parent->isAligning())
        RealignSoon(*parent);
}

void TControl::SetBounds(float X, float Y, float AWidth, float AHeight)
{
    // Negative sizes become 0. For example, SetBounds(10, 10, -5, 20) gives 0 x 20.
    AWidth = std::max(0.0f, AWidth);
    AHeight = std::max(0.0f, AHeight);
    // Width() and Height() settle pending alignment before the comparison. When nothing changed,
    // the call returns and no event fires.
    const bool moved = X != position_->X() || Y != position_->Y();
    const bool resized = AWidth != Width() || AHeight != Height();
    if (!moved && !resized)
        return;
    // Both parts are set quietly and followed by one geometryChanged, so a move and a resize
    // notify once rather than through both part callbacks.
    position_->setQuietly(X, Y);
    size_->setQuietly(AWidth, AHeight);
    geometryChanged(resized, false);
}

// Used by the alignment pass (TFmxObject is a friend). fromAlign keeps the control from asking its
// parent to realign again while that parent aligns.
void TControl::setBoundsFromAlign(const QRectF &rect)
{
    const float x = float(rect.x()), y = float(rect.y());
    const float w = std::max(0.0f, float(rect.width())), h = std::max(0.0f, float(rect.height()));
    const bool resized = w != Width() || h != Height();
    if (x == position_->X() && y == position_->Y() && !resized)
        return;
    position_->setQuietly(x, y);
    size_->setQuietly(w, h);
    geometryChanged(resized, true);
}

void TControl::geometryChanged(bool sizeChanged, bool fromAlign)
{
    // Steps in order: place the view, tell a parent control, then on a size change lay out own
    // children, run Resize, and fire or hold OnResize.
    applyViewGeometry();
    if (TControl *parent = ParentControl())
        parent->childGeometryChanged(this);
    if (sizeChanged) {
        Realign();
        Resize();
        // Last of the size change: the handler may free the control.
        if (!TResizeBatch::defer(this) && !OnResize.fire(this))
            return;
    }
    // A move or resize made outside alignment has an aligned control's parent lay out again, which
    // may place it back.
    if (!fromAlign)
        requestParentRealign();
}

void TControl::settleParentAlignment() const
{
    // Top down: a parent's alignment may move and size the parent itself,
    // which its own parent's alignment decides first.
    std::vector<TFmxObject *> waiting;
    // Walks up while each control is aligned and gathers parents with pending alignment. For
    // example, with C aligned in B aligned in A, C gathers B and then A, and the settling runs A
    // before B.
    for (const TControl *control = this; control && control->align_ != TAlignLayout::None;) {
        TFmxObject *parent = control->Parent();
        if (!parent)
            break;
        if (parent->alignmentPending())
            waiting.push_back(parent);
        // A parent that is not a TControl (such as a form) is still gathered, but ends the walk.
        control = qobject_cast<const TControl *>(parent);
    }
    for (auto it = waiting.rbegin(); it != waiting.rend(); ++it)
        (*it)->settleAlignment();
}

void TControl::requestParentRealign()
{
    TFmxObject *parent = Parent();
    // Only aligned controls affect the parent's layout, and a parent already aligning is not
    // re-entered.
    if (parent && align_ != TAlignLayout::None && !parent->isAligning())
        parent->Realign();
}

void TControl::Resize() {}

TRectF TControl::BoundsRect() const
{
    settleGeometry();
    return {position_->X(), position_->Y(), position_->X() + Width(), position_->Y() + Height()};
}

void TControl::SetBoundsRect(const TRectF &value)
{
    SetBounds(value.Left, value.Top, value.Width(), value.Height());
}

TControl *TControl::ParentControl() const { return qobject_cast<TControl *>(Parent()); }

TPointF TControl::LocalToAbsolute(const TPointF &Point) const
{
    // Every ancestor is settled before any position is read, because position_ is read directly
    // here without settling.
    for (const TControl *control = this; control; control = control->ParentControl())
        control->settleGeometry();
    TPointF result = Point;
    // Adds positions up the chain of parent controls only, so the result is relative to the first
    // non-control parent. For example, point (5,5) in a control at (10,20) inside one at (100,0)
    // gives (115,25). Rotation and Scale are not applied.
    for (const TControl *control = this; control; control = control->ParentControl()) {
        result.X += control->position_->X();
        result.Y += control->position_->Y();
    }
    return result;
}

TPointF TControl::AbsoluteToLocal(const TPointF &Point) const
{
    // The inverse subtracts the control's absolute origin.
    const TPointF origin = LocalToAbsolute({0, 0});
    return {Point.X - origin.X, Point.Y - origin.Y};
}

TRectF TControl::AbsoluteRect() const
{
    const TPointF origin = LocalToAbsolute({0, 0});
    return {origin.X, origin.Y, origin.X + Width(), origin.Y + Height()};
}

// ---- appearance and behaviour -------------------------------------------------------------------

void TControl::SetVisible(bool value)
{
    if (value == visible_)
        return;
    visible_ = value;
    // Only a view already placed in a container is shown or hidden. attachView applies visible_
    // once the view is placed.
    if (view_ && view_->parentWidget())
        view_->setVisible(value);
    // A control that is hidden while focused gives up the focus.
    if (!value && focused_)
        ResetFocus();
    requestParentRealign();
    VisibleChanged();
}

void TControl::SetEnabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    if (view_)
        view_->setEnabled(value);
    EnabledChanged();
}

void TControl::SetOpacity(float value)
{
    // Out-of-range values are clamped. For example, 1.5 becomes 1 and -0.2 becomes 0.
    value = std::clamp(value, 0.0f, 1.0f);
    if (value == opacity_)
        return;
    opacity_ = value;
    applyOpacityEffect();
}

float TControl::AbsoluteOpacity() const
{
    float opacity = opacity_;
    // Multiplies up the parent controls. For example, 0.5 inside a 0.5 parent gives 0.25.
    for (const TControl *control = ParentControl(); control; control = control->ParentControl())
        opacity *= control->opacity_;
    return opacity;
}

void TControl::applyOpacityEffect()
{
    if (!view_)
        return;
    // Effects nest, so each view applies only its own opacity and the
    // parents' multiply in.
    if (opacity_ >= 1) {
        // Full opacity removes the effect. Qt deletes the effect the widget held.
        view_->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view_->graphicsEffect());
    // An existing opacity effect is reused. Any other effect type is replaced.
    if (!effect) {
        effect = new QGraphicsOpacityEffect;
        view_->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity_);
}

namespace {

// Qt hides a widget's whole subtree from the mouse with this attribute, so a
// view that holds child controls keeps taking the mouse and passes what it
// gets on itself (see eventFilter), leaving the children their clicks.
void applyViewMouseTransparency(QWidget *input, bool hitTest, bool holdsChildViews)
{
    // The view is transparent only when it neither hit-tests nor holds child views.
    input->setAttribute(Qt::WA_TransparentForMouseEvents, !hitTest && !holdsChildViews);
}

bool viewOwnerHoldsChildControls(const TFmxObject &object)
{
    // True as soon as one child is a TControl. Other TFmxObject children do not count.
    const auto &children = object.children();
    return std::any_of(children.begin(), children.end(),
                       [](TFmxObject *child) { return qobject_cast<TControl *>(child) != nullptr; });
}

} // namespace

void TControl::SetHitTest(bool value)
{
    if (value == hitTest_)
        return;
    hitTest_ = value;
    // Painted views keep the mouse. For them, handleMouse fires nothing while hitTest_ is false.
    // Child views count only when the input widget is also the content widget.
    if (view_ && !qobject_cast<TPaintedView *>(view_))
        applyViewMouseTransparency(inputWidget(), value, inputWidget() == contentWidget() && viewOwnerHoldsChildControls(*this));
}

void TControl::SetRotationAngle(float value)
{
    // Stored and repainted only. paintView rotates about the centre, and the view's geometry stays
    // the same.
    rotationAngle_ = value;
    Repaint();
}

void TControl::SetCursor(int value)
{
    cursor_ = value;
    if (!view_)
        return;
    // crDefault unsets the widget cursor, so Qt shows the parent widget's cursor.
    if (value == crDefault)
        view_->unsetCursor();
    else
        view_->setCursor(CursorShapeOf(value));
}

void TControl::SetHint(const QString &value)
{
    hint_ = value;
    // The tooltip is the hint only while ShowHint is set. Otherwise an empty string clears it.
    if (view_)
        view_->setToolTip(showHint_ ? hint_ : QString());
}

void TControl::SetShowHint(bool value)
{
    showHint_ = value;
    // Reapplies the stored hint under the new ShowHint.
    SetHint(hint_);
}

int TControl::TabOrder() const
{
    // Values below 0 mean unset.
    if (tabOrder_ >= 0)
        return tabOrder_;
    // Unset: the place among the sibling controls.
    const TFmxObject *parent = Parent();
    if (!parent)
        return -1;
    // Counts only control siblings before this one. For example, children [button, non-control,
    // this] give 1.
    int order = 0;
    for (TFmxObject *sibling : parent->children()) {
        if (sibling == this)
            return order;
        if (qobject_cast<TControl *>(sibling))
            ++order;
    }
    return -1;
}

void TControl::SetTabOrder(int value)
{
    TFmxObject *parent = Parent();
    // Without a parent the value is only stored. A negative value stays "unset".
    if (!parent) {
        tabOrder_ = value;
        return;
    }
    // The other control siblings are sorted by current order. stable_sort keeps child order among
    // equal values.
    std::vector<TControl *> siblings;
    for (TFmxObject *sibling : parent->children())
        if (auto *control = qobject_cast<TControl *>(sibling); control && control != this)
            siblings.push_back(control);
    std::stable_sort(siblings.begin(), siblings.end(),
                     [](const TControl *a, const TControl *b) { return a->TabOrder() < b->TabOrder(); });
    // The value is clamped to 0..count, inserted there, and every sibling is renumbered. For
    // example, A 0, B 1, C 2 and this set to 1 gives A 0, this 1, B 2, C 3.
    value = std::clamp(value, 0, int(siblings.size()));
    siblings.insert(siblings.begin() + value, this);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        siblings[i]->tabOrder_ = int(i);
    // Qt's focus chain follows the new order.
    QWidget *previous = nullptr;
    for (TControl *control : siblings) {
        // Controls without a placed view are skipped. The chain links the remaining views in the
        // new order.
        QWidget *view = control->existingView();
        if (!view || !view->parentWidget())
            continue;
        if (previous)
            QWidget::setTabOrder(previous, view);
        previous = view;
    }
}

void TControl::SetCanFocus(bool value)
{
    canFocus_ = value;
    applyFocusPolicy();
}

void TControl::applyFocusPolicy()
{
    if (view_)
        view_->setFocusPolicy(canFocus_ ? Qt::StrongFocus : Qt::NoFocus);
}

void TControl::SetFocus()
{
    // Does nothing while the control cannot take focus, is hidden, or is disabled. Otherwise
    // view() makes the view if needed.
    if (!canFocus_ || !visible_ || !enabled_)
        return;
    if (QWidget *v = view())
        v->setFocus(Qt::OtherFocusReason);
}

void TControl::ResetFocus()
{
    if (view_ && view_->hasFocus())
        view_->clearFocus();
}

void TControl::Repaint()
{
    if (view_)
        view_->update();
}

void TControl::BeginUpdate() { ++updating_; }

void TControl::EndUpdate()
{
    // An unmatched EndUpdate is ignored. The last matched one settles alignment that was held
    // while updating.
    if (updating_ == 0)
        return;
    if (--updating_ == 0)
        settleAlignment();
}

void TControl::Loaded()
{
    TFmxObject::Loaded();
    // Alignment held during loading is done once the object is loaded.
    settleAlignment();
}

// The result is dropped. A subclass Click that does more afterwards checks clickEvent itself.
void TControl::Click() { (void)clickEvent(); }

bool TControl::DialogKey(quint16 key)
{
    // Depth first, in child order, over visible and enabled child controls. The first one that
    // takes the key stops the search.
    for (TFmxObject *child : children())
        if (auto *control = qobject_cast<TControl *>(child); control && control->Visible() && control->Enabled()
                                                             && control->DialogKey(key))
            return true;
    return false;
}

// ---- the view ----------------------------------------------------------------------------------------

QWidget *TControl::createView() { return new TPaintedView(this); }

QWidget *TControl::view()
{
    if (view_)
        return view_;
    QWidget *made = createView();
    // Stored before the filters and view state are applied, because inputWidget, contentWidget and
    // applyViewState read view_.
    view_ = made;
    made->installEventFilter(this);
    // A composite view gets mouse and key events on a separate input widget, which is filtered
    // too.
    if (QWidget *input = inputWidget(); input != made)
        input->installEventFilter(this);
    // Tracking makes MouseMove arrive without a button held.
    inputWidget()->setMouseTracking(true);
    applyViewState();
    // Child controls attach now that a container exists.
    for (TFmxObject *child : children())
        if (auto *control = qobject_cast<TControl *>(child))
            control->attachView();
    return made;
}

void TControl::applyViewState()
{
    view_->setEnabled(enabled_);
    applyFocusPolicy();
    applyOpacityEffect();
    SetCursor(cursor_);
    SetHint(hint_);
    // Qt widgets take the mouse by default, so only a false HitTest needs applying.
    if (!hitTest_ && !qobject_cast<TPaintedView *>(view_))
        applyViewMouseTransparency(inputWidget(), false, inputWidget() == contentWidget() && viewOwnerHoldsChildControls(*this));
    if (OnGesture.assigned())
        grabGestures();
    applyViewGeometry();
}

void TControl::applyViewGeometry()
{
    if (!view_)
        return;
    const TFmxObject *parent = Parent();
    // An unparented view or one without a container only takes the size.
    if (!parent || !view_->parentWidget()) {
        view_->resize(int(std::lround(Width())), int(std::lround(Height())));
        return;
    }
    // Edges rounded on their own, so neighbours keep touching.
    const QRectF r = parent->childViewRect(this);
    // Rounding each edge on its own keeps neighbours touching. For example, 10.4..20.6 gives
    // 10..21, and a neighbour from 20.6 starts at 21. Rounding the width of 10.2 instead would
    // give 10 and leave a gap.
    const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
    const int right = int(std::lround(r.right())), bottom = int(std::lround(r.bottom()));
    view_->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Null while this control has no view, so children stay detached until view() attaches them.
QWidget *TControl::childViewContainer() { return view_ ? contentWidget() : nullptr; }

QRectF TControl::childViewRect(const TControl *child) const { return TFmxObject::childViewRect(child); }

void TControl::attachView()
{
    TFmxObject *parent = Parent();
    QWidget *container = parent ? parent->childViewContainer() : nullptr;
    if (!container) {
        // Without a container the view is taken out of any old one.
        detachView();
        return;
    }
    QWidget *own = view();
    if (own->parentWidget() != container)
        own->setParent(container);
    applyViewGeometry();
    // Visibility is applied only after the view is in its container.
    own->setVisible(visible_);
}

void TControl::detachView()
{
    if (!view_ || !view_->parentWidget())
        return;
    view_->hide();
    view_->setParent(nullptr);
}

void TControl::ParentChanged()
{
    TFmxObject::ParentChanged();
    // Nothing is reattached during destruction.
    if (IsDestroying())
        return;
    attachView();
    if (Parent() && align_ != TAlignLayout::None)
        requestParentRealign();
}

void TControl::ChildrenChanged()
{
    TFmxObject::ChildrenChanged();
    // The first child control added, or the last one removed, changes the mouse transparency.
    if (view_ && !hitTest_ && !qobject_cast<TPaintedView *>(view_))
        applyViewMouseTransparency(inputWidget(), false, inputWidget() == contentWidget() && viewOwnerHoldsChildControls(*this));
    RealignSoon(*this);
}

void TControl::ChildOrderChanged() { RestackChildViews(*this); }

void RestackChildViews(const TFmxObject &parent)
{
    // Raising in child order leaves the last child on top.
    for (TFmxObject *child : parent.children())
        if (auto *control = qobject_cast<TControl *>(child); control && control->existingView())
            control->existingView()->raise();
}

void TControl::paintContent(QPainter &) {}

void TControl::paintView(QPainter &painter)
{
    const QRectF local(0, 0, Width(), Height());
    const float scaleX = scale_ ? scale_->X() : 1, scaleY = scale_ ? scale_->Y() : 1;
    // Turns and scales about the centre: shift the centre to the origin, rotate, scale, shift
    // back. For example, for 100 x 40 the pivot is (50,20).
    if (rotationAngle_ != 0 || scaleX != 1 || scaleY != 1) {
        painter.translate(local.center());
        painter.rotate(rotationAngle_);
        painter.scale(scaleX, scaleY);
        painter.translate(-local.center());
    }
    std::unique_ptr<TCanvas> canvas;
    // A canvas is made only when a paint handler is assigned. Otherwise handlers receive null.
    if (OnPainting.assigned() || OnPaint.assigned())
        canvas = std::make_unique<TCanvas>(painter, local.size());
    // When OnPainting's fire returns false, the content and OnPaint are skipped.
    if (!OnPainting.fire(this, canvas.get(), LocalRect()))
        return;
    paintContent(painter);
    (void)OnPaint.fire(this, canvas.get(), LocalRect());
}

// ---- events from the view ----------------------------------------------------------------------------

bool TControl::eventFilter(QObject *watched, QEvent *event)
{
    // Only events of this control's own view and input widget are handled. Everything else passes
    // through untouched.
    if (!view_ || (watched != view_ && watched != inputWidget()))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // Returning true keeps the view from handling the event, while the ignored flag lets Qt
        // pass a mouse event on to the parent widget.
        if (!hitTest_ && !qobject_cast<TPaintedView *>(view_)) {
            // What lies beneath takes it, as for a transparent view.
            event->ignore();
            return true;
        }
        return handleMouse(static_cast<QMouseEvent *>(event));
    case QEvent::Wheel: {
        // Without HitTest the widget handles the wheel as usual.
        if (!hitTest_)
            return false;
        auto *wheel = static_cast<QWheelEvent *>(event);
        bool handled = false;
        const bool alive = DispatchGuarded(this, [&] {
            return OnMouseWheel.fire(this, ShiftStateOf(wheel->modifiers(), wheel->buttons()), wheel->angleDelta().y(),
                                     handled);
        });
        // A view that went with its control takes the wheel no further.
        return handled || !alive;
    }
    case QEvent::Enter:
        if (hitTest_)
            (void)DispatchGuarded(this, [this] { return OnMouseEnter.fire(this); });
        return false;
    case QEvent::Leave:
        if (hitTest_)
            (void)DispatchGuarded(this, [this] { return OnMouseLeave.fire(this); });
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Only the focused control hears its keys, not the parents a key
        // the view ignores travels on to.
        auto *widget = static_cast<QWidget *>(watched);
        // Qt passes an ignored key to parent widgets. This check lets only the focused view's
        // control react.
        if (widget->window()->focusWidget() != widget)
            return false;
        bool consumed = false;
        handleKey(static_cast<QKeyEvent *>(event), event->type() == QEvent::KeyPress, consumed);
        return consumed;
    }
    case QEvent::FocusIn:
        // Only the view's own focus counts, not the input widget's.
        if (watched == view_)
            focusChanged(true);
        return false;
    case QEvent::FocusOut:
        if (watched == view_)
            focusChanged(false);
        return false;
    case QEvent::Gesture: {
        auto *gestureEvent = static_cast<QGestureEvent *>(event);
        for (QGesture *gesture : gestureEvent->gestures()) {
            TGestureEventInfo info;
            // Hot spots are in global coordinates and are mapped into the input widget.
            const QPointF spot = inputWidget()->mapFromGlobal(gesture->hotSpot());
            info.Location = TPointF(spot);
            if (gesture->state() == Qt::GestureStarted)
                info.Flags |= gfBegin;
            if (gesture->state() == Qt::GestureFinished || gesture->state() == Qt::GestureCanceled)
                info.Flags |= gfEnd;
            if (auto *pan = qobject_cast<QPanGesture *>(gesture)) {
                info.GestureID = igiPan;
                info.InertiaVector = TPointF(pan->delta());
                // Distance is the length of the offset. For example, an offset of (30,40) gives
                // 50.
                info.Distance = int(std::lround(std::hypot(pan->offset().x(), pan->offset().y())));
            } else if (auto *pinch = qobject_cast<QPinchGesture *>(gesture)) {
                info.GestureID = igiZoom;
                info.Location = TPointF(inputWidget()->mapFromGlobal(pinch->centerPoint()));
                // The distance between the fingers is not reported; the
                // scale against a 100-pixel start keeps the ratios handlers
                // compute from it.
                info.Distance = int(std::lround(pinch->totalScaleFactor() * 100));
                // Degrees become radians. For example, 90 gives about 1.5708.
                info.Angle = pinch->totalRotationAngle() * std::numbers::pi / 180;
            } else if (qobject_cast<QTapAndHoldGesture *>(gesture)) {
                info.GestureID = igiLongTap;
            } else {
                // Other gesture types are not reported.
                continue;
            }
            if (!takesGesture(info.GestureID))
                continue;
            bool handled = false;
            // A freed control returns at once and leaves the remaining gestures unread.
            if (!DispatchGuarded(this, [&] { return OnGesture.fire(this, info, handled); }))
                return true;
            if (handled)
                gestureEvent->accept(gesture);
        }
        // Returns false so the widget still receives the gesture event.
        return false;
    }
    default:
        return false;
    }
}

bool TControl::handleMouse(QMouseEvent *event)
{
    if (!hitTest_)
        return false;
    // Positions are given in view coordinates, so a composite view reports them in the control's
    // own space.
    const QPointF local = static_cast<QWidget *>(inputWidget())->mapTo(view_, event->position().toPoint());
    const float x = float(local.x()), y = float(local.y());
    // The changing button is added, because on release it is no longer in buttons(). For example,
    // releasing the left button gives empty buttons() plus LeftButton.
    const TShiftState shift = ShiftStateOf(event->modifiers(), event->buttons() | event->button());
    const TMouseButton button = MouseButtonOf(event->button());
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Records a press inside this view, so a release after a press elsewhere does not click.
        if (event->button() == Qt::LeftButton)
            leftPressed_ = true;
        (void)DispatchGuarded(this, [&] { return OnMouseDown.fire(this, button, shift, x, y); });
        break;
    case QEvent::MouseButtonDblClick:
        // A double click fires OnMouseDown with ssDouble, then OnDblClick only for the left button
        // and only if the control survived.
        if (DispatchGuarded(this, [&] { return OnMouseDown.fire(this, button, shift | ssDouble, x, y); })
            && event->button() == Qt::LeftButton)
            (void)DispatchGuarded(this, [&] { return OnDblClick.fire(this); });
        break;
    case QEvent::MouseMove:
        (void)DispatchGuarded(this, [&] { return OnMouseMove.fire(this, shift, x, y); });
        break;
    case QEvent::MouseButtonRelease: {
        // Computed before OnMouseUp, which may free the control. A click needs a left release
        // after a left press, a view that does not raise clicks itself, and a point inside the
        // view. For example, a release at x = -3 does not click.
        const bool click = event->button() == Qt::LeftButton && leftPressed_ && !viewRaisesClicks()
                        && x >= 0 && y >= 0 && x < view_->width() && y < view_->height();
        if (event->button() == Qt::LeftButton)
            leftPressed_ = false;
        if (DispatchGuarded(this, [&] { return OnMouseUp.fire(this, button, shift, x, y); }) && click)
            (void)DispatchGuarded(this, [&] { Click(); });
        break;
    }
    default:
        break;
    }
    // Always false, so the widget still handles the mouse.
    return false;
}

void TControl::handleKey(QKeyEvent *event, bool down, bool &consumed)
{
    quint16 key = PlatformKeyOf(event->key(), event->modifiers());
    QChar keyChar = KeyCharOf(*event);
    const TShiftState shift = ShiftStateOf(event->modifiers());
    // Remembers whether the event carried a key or a character before dispatch.
    const bool hadSomething = key != 0 || !keyChar.isNull();
    QPointer<TControl> alive(this);
    // The lambda captures key and keyChar by reference. The parent sees the key first, then the
    // control's handler.
    DispatchGuarded([&] {
        if (TFmxObject *parent = Parent())
            parent->previewKey(down, key, keyChar, shift);
        // Stops if the control was freed, or if nothing is left to report.
        if (!alive || (key == 0 && keyChar.isNull()))
            return;
        (void)(down ? OnKeyDown : OnKeyUp).fire(this, key, keyChar, shift);
    });
    // True only when the event had a key or character and both are empty after dispatch. For
    // example, a handler that sets key to 0 consumes the event.
    consumed = hadSomething && key == 0 && keyChar.isNull();
}

void TControl::focusChanged(bool focused)
{
    // Repeated reports of the same state are ignored.
    if (focused == focused_)
        return;
    focused_ = focused;
    QPointer<TControl> alive(this);
    DispatchGuarded([&] {
        // The parent hears first. OnEnter or OnExit fires only if the control still exists.
        if (TFmxObject *parent = Parent())
            parent->childFocusChanged(this, focused);
        if (alive)
            (void)(focused ? OnEnter : OnExit).fire(this);
    });
}

TTouchManager *TControl::Touch()
{
    // The callback grabs gestures again whenever the chosen gestures change.
    if (!touch_)
        touch_ = std::make_unique<TTouchManager>(this, [this] { grabGestures(); });
    return touch_.get();
}

bool TControl::takesGesture(int gestureId) const
{
    // No manager, or no gestures chosen, means every gesture is taken.
    if (!touch_ || !touch_->InteractiveGestures())
        return true;
    const auto chosen = touch_->InteractiveGestures();
    switch (gestureId) {
    case igiPan: return chosen & TTouchManager::igPan;
    // A pinch carries both zoom and rotation, so either choice takes it.
    case igiZoom: return chosen & (TTouchManager::igZoom | TTouchManager::igRotate);
    case igiLongTap: return chosen & (TTouchManager::igLongTap | TTouchManager::igPressAndTap);
    default: return true;
    }
}

void TControl::grabGestures()
{
    // Gestures are grabbed only when there is both a view and an OnGesture handler.
    if (!view_ || !OnGesture.assigned())
        return;
    QWidget *input = inputWidget();
    const std::vector<Qt::GestureType> all = {Qt::PanGesture, Qt::PinchGesture, Qt::TapAndHoldGesture};
    const std::vector<Qt::GestureType> wanted = touch_ && touch_->InteractiveGestures()
                                                    ? TTouchManager::qtGesturesFor(touch_->InteractiveGestures())
                                                    : all;
    // Each type is grabbed or released, so dropping a choice releases it. TapGesture is not in
    // all, so it is grabbed only when qtGesturesFor lists it.
    for (Qt::GestureType type : {Qt::PanGesture, Qt::PinchGesture, Qt::TapAndHoldGesture, Qt::TapGesture}) {
        if (std::find(wanted.begin(), wanted.end(), type) != wanted.end())
            input->grabGesture(type);
        else
            input->ungrabGesture(type);
    }
}

} // namespace toolkit
