/*
 * Keeps a scroll box's children inside a TScrollContent and moves that content under a QScrollArea
 * viewport. Any child given to the box is redirected into the content by childTarget, and only the
 * content itself sits directly on the box. contentChanged does all the work: it realigns the
 * content, sizes it to what its visible children reach, clamps the viewport position and shifts
 * the content by it, then sets the Qt scroll bars to match. Scroll bar moves come back through
 * userScrolled, and viewport resizes through the event filter; the updating_ flag stops these
 * paths from re-entering one another.
 */
#include "toolkit/controls/scroll_box.h"

#include "toolkit/errors.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace toolkit {

// ---- TScrollContent ------------------------------------------------------------------------------

TScrollContent::TScrollContent(TComponent *AOwner) : TControl(AOwner) { SetHitTest(false); }

// Null when the content is not parented to a scroll box, so every caller below checks the result
// first.
TCustomScrollBox *TScrollContent::scrollBox() const { return qobject_cast<TCustomScrollBox *>(Parent()); }

QSizeF TScrollContent::alignSize() const
{
    const TCustomScrollBox *box = scrollBox();
    // Before the view exists or is shown, the box's own size stands in for the viewport.
    return box ? box->viewportSize() : QSizeF(Width(), Height());
}

// Any child moving or resizing can change how far the content reaches, so the box recomputes its
// size and the scroll range.
void TScrollContent::childGeometryChanged(TControl *)
{
    if (TCustomScrollBox *box = scrollBox())
        box->contentChanged();
}

void TScrollContent::ChildrenChanged()
{
    TControl::ChildrenChanged();
    // Skipped while the content is being destroyed, when the box may already be tearing down.
    if (TCustomScrollBox *box = scrollBox(); box && !IsDestroying())
        box->contentChanged();
}

void TScrollContent::freeObject()
{
    // Freeing is refused while the content still belongs to a box; it is freed only after leaving
    // its box.
    if (scrollBox())
        throw EInvalidOperation(QStringLiteral("Cannot free TScrollContent: it is a part of %1")
                                    .arg(scrollBox()->ClassName()));
    TControl::freeObject();
}

// ---- TCustomScrollBox ------------------------------------------------------------------------------

TCustomScrollBox::TCustomScrollBox(TComponent *AOwner) : TStyledControl(AOwner)
{
    // With no view yet, this 200 by 200 size is also the viewport size that contentChanged uses
    // below.
    SetBounds(0, 0, 200, 200);
    // content_ is assigned before SetParent, so childTarget recognises it and parents it to the
    // box itself rather than to itself.
    content_ = new TScrollContent(this);
    content_->SetParent(this);
    // Sizes the new, empty content to the viewport, 200 by 200 here.
    contentChanged();
}

TCustomScrollBox::~TCustomScrollBox()
{
    // beginDestroy comes first; contentChanged and TScrollContent::ChildrenChanged return early
    // once IsDestroying holds.
    beginDestroy();
    // The filter is removed so viewport events stop reaching this object during destruction.
    if (QScrollArea *view = area())
        view->viewport()->removeEventFilter(this);
}

TFmxObject *TCustomScrollBox::childTarget(TFmxObject *child)
{
    // The content goes onto the box, and so does any child added before the content exists; every
    // later child lands in the content.
    if (child == content_ || !content_)
        return this;
    return content_;
}

// The static_cast holds because createView always makes a QScrollArea; the result is null until
// the view exists.
QScrollArea *TCustomScrollBox::area() const { return static_cast<QScrollArea *>(existingView()); }

QWidget *TCustomScrollBox::createView()
{
    auto *view = new QScrollArea;
    view->setFrameShape(QFrame::NoFrame);
    view->setWidgetResizable(false);
    view->viewport()->installEventFilter(this);
    view->viewport()->setAutoFillBackground(false);
    // A bar shows as needed only on an axis the box scrolls; on the other axis it is always off,
    // whatever ShowScrollBars says.
    const auto policy = showScrollBars_ ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    view->setHorizontalScrollBarPolicy(scrollsHorizontally() ? policy : Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(scrollsVertically() ? policy : Qt::ScrollBarAlwaysOff);
    // Both bars report to userScrolled, which reads both values, so either bar moving updates the
    // whole position.
    for (QScrollBar *bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { userScrolled(); });
    return view;
}

QWidget *TCustomScrollBox::contentWidget()
{
    QScrollArea *view = area();
    return view ? view->viewport() : nullptr;
}

bool TCustomScrollBox::eventFilter(QObject *watched, QEvent *event)
{
    // Only resizes of the viewport are handled; every event still goes on to the base filter.
    if (QScrollArea *view = area(); view && watched == view->viewport() && event->type() == QEvent::Resize)
        contentChanged();
    return TStyledControl::eventFilter(watched, event);
}

QSizeF TCustomScrollBox::viewportSize() const
{
    if (QScrollArea *view = area(); view && view->isVisible())
        return view->viewport()->size();
    return QSizeF(Width(), Height());
}

// Example: viewport 200 by 200 and a visible child whose right edge is 250 with a right margin of
// 6 give a width of 256; a box that does not scroll sideways keeps 200.
QSizeF TCustomScrollBox::contentSize() const
{
    const QSizeF viewport = viewportSize();
    double right = viewport.width(), bottom = viewport.height();
    for (TFmxObject *child : content_->children())
        if (auto *control = qobject_cast<TControl *>(child); control && control->Visible()) {
            const TRectF r = control->BoundsRect();
            right = std::max(right, double(r.Right + control->Margins()->Right()));
            bottom = std::max(bottom, double(r.Bottom + control->Margins()->Bottom()));
        }
    return QSizeF(scrollsHorizontally() ? right : viewport.width(), scrollsVertically() ? bottom : viewport.height());
}

void TCustomScrollBox::contentChanged()
{
    // updating_ blocks re-entry: Realign and SetBounds below move children, which calls back into
    // this method through childGeometryChanged.
    if (updating_ || !content_ || IsDestroying())
        return;
    updating_ = true;
    content_->Realign();
    const QSizeF size = contentSize();
    const QSizeF viewport = viewportSize();
    // Example: content 256 wide in a 200-wide viewport gives maxX 56, so a position of 80 is
    // clamped to 56 and the content is placed at x = -56.
    const float maxX = float(std::max(0.0, size.width() - viewport.width()));
    const float maxY = float(std::max(0.0, size.height() - viewport.height()));
    viewport_ = {std::clamp(viewport_.X, 0.0f, maxX), std::clamp(viewport_.Y, 0.0f, maxY)};
    content_->SetBounds(-viewport_.X, -viewport_.Y, float(size.width()), float(size.height()));
    if (QScrollArea *view = area()) {
        // The blockers keep setRange and setValue from emitting valueChanged, which would call
        // userScrolled in the middle of this update.
        const QSignalBlocker quietH(view->horizontalScrollBar()), quietV(view->verticalScrollBar());
        // Rounded up so the bar can reach a fractional limit; a maxX of 55.5 gives a range of 0 to
        // 56.
        view->horizontalScrollBar()->setRange(0, int(std::ceil(maxX)));
        view->verticalScrollBar()->setRange(0, int(std::ceil(maxY)));
        view->horizontalScrollBar()->setPageStep(int(viewport.width()));
        view->verticalScrollBar()->setPageStep(int(viewport.height()));
        view->horizontalScrollBar()->setValue(int(std::lround(viewport_.X)));
        view->verticalScrollBar()->setValue(int(std::lround(viewport_.Y)));
    }
    updating_ = false;
}

void TCustomScrollBox::SetViewportPosition(const TPointF &value)
{
    // Stored unclamped; contentChanged clamps it against the current content size.
    viewport_ = value;
    contentChanged();
}

void TCustomScrollBox::SetShowScrollBars(bool value)
{
    showScrollBars_ = value;
    if (QScrollArea *view = area()) {
        const auto policy = value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
        view->setHorizontalScrollBarPolicy(scrollsHorizontally() ? policy : Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(scrollsVertically() ? policy : Qt::ScrollBarAlwaysOff);
    }
}

// Relative to the current position, then clamped; ScrollBy(0, -10) at the top leaves Y at 0.
void TCustomScrollBox::ScrollBy(float Dx, float Dy) { SetViewportPosition({viewport_.X + Dx, viewport_.Y + Dy}); }

void TCustomScrollBox::ScrollTo(float Dx, float Dy) { ScrollBy(Dx, Dy); }

void TCustomScrollBox::userScrolled()
{
    // Ignores bar changes made while contentChanged is syncing the bars.
    if (updating_)
        return;
    QScrollArea *view = area();
    // The bars hold integers, so a position set from the user's scrolling is always whole.
    SetViewportPosition({float(view->horizontalScrollBar()->value()), float(view->verticalScrollBar()->value())});
}

void TCustomScrollBox::Resize()
{
    // The content is resized and clamped before the base class handles the resize.
    contentChanged();
    TStyledControl::Resize();
}

TScrollBox::TScrollBox(TComponent *AOwner) : TCustomScrollBox(AOwner) {}
TVertScrollBox::TVertScrollBox(TComponent *AOwner) : TCustomScrollBox(AOwner) {}
THorzScrollBox::THorzScrollBox(TComponent *AOwner) : TCustomScrollBox(AOwner) {}

} // namespace toolkit
