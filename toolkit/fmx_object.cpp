/*
 * Keeps a tree of objects: each has one parent_ and an ordered children_ list, and every move goes
 * through InsertObject and RemoveObject, which keep both sides in step and notify parent and
 * child. A destroyed object frees its children last first and then unlinks itself from its parent.
 * Realign either lays out the aligned TControl children at once or, inside RealignSoon, queues the
 * object in a shared list that one posted call settles from the event loop. A layout computes
 * every rect with AlignChildren and applies them in a TResizeBatch while aligning_ blocks nested
 * Realign calls.
 */
#include "toolkit/fmx_object.h"

#include "toolkit/alignment_queue.h"
#include "toolkit/control.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <iterator>

namespace toolkit {

TFmxObject::TFmxObject(TComponent *AOwner) : TComponent(AOwner) {}

TFmxObject::~TFmxObject()
{
    // Marked as destroying first, so each child's removal below skips ChildrenChanged on this
    // object.
    beginDestroy();
    DeleteChildren();
    if (parent_)
        parent_->RemoveObject(this);
}

void TFmxObject::SetParent(TFmxObject *value)
{
    if (value == parent_)
        return;
    // AddObject takes the object from its old parent itself; nil only detaches.
    if (value)
        value->AddObject(this);
    else if (parent_)
        parent_->RemoveObject(this);
}

TFmxObject *TFmxObject::Children(int index) const
{
    if (index < 0 || index >= ChildrenCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return children_[std::size_t(index)];
}

int TFmxObject::Index() const
{
    if (!parent_)
        return -1;
    const auto &siblings = parent_->children_;
    return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void TFmxObject::checkNotAncestor(const TFmxObject *child) const
{
    // Walks from this up through its parents. For example, if A is B's parent, B->AddObject(A)
    // finds A in the chain and throws instead of making a cycle.
    for (const TFmxObject *object = this; object; object = object->parent_)
        if (object == child)
            throw EInvalidOperation(
                QStringLiteral("%1 cannot be a child of itself or of one of its children").arg(child->ClassName()));
}

void TFmxObject::AddObject(TFmxObject *AObject) { InsertObject(-1, AObject); }

void TFmxObject::InsertObject(int Index, TFmxObject *AObject)
{
    if (!AObject)
        return;
    // The object that takes the child is whatever childTarget returns, and both the check and the
    // insert use it.
    TFmxObject *target = childTarget(AObject);
    target->checkNotAncestor(AObject);
    // Adding a current child again without a position does nothing; with an index it is removed
    // and inserted again, which moves it.
    if (AObject->parent_ == target && Index < 0)
        return;
    if (AObject->parent_)
        AObject->parent_->RemoveObject(AObject);
    target->DoAddObject(AObject, Index);
}

void TFmxObject::DoAddObject(TFmxObject *AObject, int index)
{
    // A negative or too large index appends: with 3 children, 7 becomes 3.
    if (index < 0 || index > ChildrenCount())
        index = ChildrenCount();
    children_.insert(children_.begin() + index, AObject);
    AObject->parent_ = this;
    AObject->ParentChanged();
    ChildrenChanged();
    // Only an insert before the last place shifts existing children, so appending does not report
    // a new order.
    if (index < ChildrenCount() - 1)
        ChildOrderChanged();
}

void TFmxObject::RemoveObject(TFmxObject *AObject)
{
    if (!AObject || AObject->parent_ != this)
        return;
    DoRemoveObject(AObject);
}

void TFmxObject::DoRemoveObject(TFmxObject *AObject)
{
    unlinkChild(AObject);
    // A live child learns that its parent changed. When the child is being destroyed it is not
    // told, and a live parent reports ChildrenChanged inside a batch finished later. When both are
    // being destroyed, nothing is notified.
    if (!AObject->IsDestroying()) {
        AObject->ParentChanged();
        if (!IsDestroying())
            ChildrenChanged();
    } else if (!IsDestroying()) {
        TResizeBatch batch;
        ChildrenChanged();
        batch.finishLater();
    }
}

void TFmxObject::unlinkChild(TFmxObject *child)
{
    // Searched from the end: a parent frees its children the last first.
    const auto found = std::find(children_.rbegin(), children_.rend(), child);
    if (found != children_.rend())
        children_.erase(std::next(found).base());
    // Cleared even when the child was not in the list.
    child->parent_ = nullptr;
}

void TFmxObject::DeleteChildren()
{
    // Each removes itself from the list when it goes.
    while (!children_.empty())
        delete children_.back();
}

void TFmxObject::BringToFront()
{
    if (!parent_)
        return;
    auto &siblings = parent_->children_;
    // Moves the object to the end of its siblings, then realigns, since the layout reads children
    // in list order.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
    parent_->ChildOrderChanged();
    parent_->Realign();
}

void TFmxObject::SendToBack()
{
    if (!parent_)
        return;
    auto &siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.insert(siblings.begin(), this);
    parent_->ChildOrderChanged();
    parent_->Realign();
}

bool TFmxObject::IsChild(TFmxObject *AObject) const
{
    // Starts at AObject's parent, so an object is not its own child; a descendant at any depth
    // counts.
    for (const TFmxObject *object = AObject ? AObject->parent_ : nullptr; object; object = object->parent_)
        if (object == this)
            return true;
    return false;
}

QRectF TFmxObject::childViewRect(const TControl *child) const { return child->BoundsRect().toQRectF(); }

void TFmxObject::childFocusChanged(TControl *control, bool focused)
{
    if (parent_)
        parent_->childFocusChanged(control, focused);
}

void TFmxObject::previewKey(bool down, quint16 &key, QChar &keyChar, TShiftState shift)
{
    if (parent_)
        parent_->previewKey(down, key, keyChar, shift);
}

namespace {

// The objects with an alignment to do; one posted call settles them all.
std::vector<QPointer<TFmxObject>> &waitingForAlignment()
{
    // Weak pointers: an object freed before the flush becomes null and is skipped.
    static std::vector<QPointer<TFmxObject>> waiting;
    return waiting;
}
bool alignmentFlushPosted = false;
// Realign was asked through RealignSoon.
bool realigningSoon = false;

} // namespace

void TFmxObject::Realign()
{
    if (IsDestroying() || aligning_)
        return;
    realignPending_ = true;
    // While updating, EndUpdate (or the end of loading) settles it.
    if (isUpdating())
        return;
    // Without an application object there is no event loop to post to, so alignment runs now.
    if (realigningSoon && QCoreApplication::instance())
        scheduleRealign();
    else
        alignChildrenNow();
}

void RealignSoon(TFmxObject &object)
{
    realigningSoon = true;
    object.Realign();
    realigningSoon = false;
}

void TFmxObject::settleAlignment()
{
    if (alignmentPending() && !IsDestroying())
        alignChildrenNow();
}

void SettlePendingAlignments()
{
    // Settling may ask for more (a container that changed size aligns its
    // own children): taken again until none is left.
    while (!waitingForAlignment().empty()) {
        // Swapped out so objects queued while settling go into a fresh list that the outer loop
        // picks up.
        std::vector<QPointer<TFmxObject>> waiting;
        waiting.swap(waitingForAlignment());
        for (const QPointer<TFmxObject> &object : waiting)
            if (object)
                object->settleAlignment();
    }
}

void TFmxObject::scheduleRealign()
{
    // Keeps an object in the list at most once until alignChildrenNow clears the flag.
    if (realignScheduled_)
        return;
    realignScheduled_ = true;
    waitingForAlignment().emplace_back(this);
    if (alignmentFlushPosted)
        return;
    alignmentFlushPosted = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Cleared before settling, so a request made after this point posts a new call;
            // whatever settling throws goes through DispatchGuarded.
            alignmentFlushPosted = false;
            DispatchGuarded([] { SettlePendingAlignments(); });
        },
        Qt::QueuedConnection);
}

void TFmxObject::alignChildrenNow()
{
    // Cleared before the size check, so an invalid size drops the request.
    realignPending_ = false;
    realignScheduled_ = false;
    const QSizeF size = alignSize();
    if (!size.isValid())
        return;

    std::vector<TControl *> aligned;
    TAlignInput input;
    // Only TControl children whose Align is not None take part; aligned[i], input.Children[i] and
    // rects[i] match by position.
    for (TFmxObject *child : children_) {
        auto *control = qobject_cast<TControl *>(child);
        if (!control || control->Align() == TAlignLayout::None)
            continue;
        aligned.push_back(control);
        input.Children.push_back({control->Align(), control->BoundsRect().toQRectF(), control->marginSides(),
                                  control->Visible()});
    }
    // The size is still recorded, so a later layout compares against the current container size.
    if (aligned.empty()) {
        lastAlignSize_ = size;
        return;
    }
    input.ContainerSize = size;
    input.Padding = alignPadding();
    input.PreviousContainerSize = lastAlignSize_;
    const std::vector<QRectF> rects = AlignChildren(input);

    TResizeBatch batch;
    // While bounds are set, Realign calls they cause return at once.
    aligning_ = true;
    for (std::size_t i = 0; i < aligned.size(); ++i)
        aligned[i]->setBoundsFromAlign(rects[i]);
    aligning_ = false;
    lastAlignSize_ = size;
    batch.finish();
}

} // namespace toolkit
