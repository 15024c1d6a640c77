#include "toolkit/component.h"

#include "toolkit/errors.h"
#include "toolkit/events.h"

#include "rtl/string_routines.h"

#include <QMetaClassInfo>

#include <algorithm>
#include <iterator>

namespace toolkit {

namespace {

QString classNameOf(const QMetaObject *meta)
{
    const int info = meta->indexOfClassInfo("ScriptName");
    if (info >= meta->classInfoOffset())
        return QString::fromUtf8(meta->classInfo(info).value());
    const QString name = QString::fromLatin1(meta->className());
    const qsizetype scope = name.lastIndexOf(QLatin1StringView("::"));
    return scope < 0 ? name : name.mid(scope + 2);
}

bool sameText(const QString &a, const QString &b) { return rtl::CompareText(a, b) == 0; }

// Names compare as CompareText does: ASCII letters folded.
QString nameKey(const QString &name) { return rtl::UpperCase(name); }

} // namespace

// ---- TPersistent ------------------------------------------------------------------------------

TPersistent::~TPersistent() = default;

QString TPersistent::ClassName() const { return classNameOf(metaObject()); }

void TPersistent::Assign(TPersistent *Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent *Dest) { Dest->AssignError(this); }

void TPersistent::AssignError(const TPersistent *Source) const
{
    const QString source = Source ? Source->ClassName() : QStringLiteral("nil");
    throw rtl::EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(source, ClassName()));
}

void TPersistent::Free()
{
    // Freed again while it goes (a handler of its OnDestroy): its destructor
    // is running already.
    if (auto *component = qobject_cast<TComponent *>(this); component && component->IsDestroying())
        return;
    if (partOf_)
        throw EInvalidOperation(QStringLiteral("Cannot free %1: it is a part of %2").arg(ClassName(),
                                                                                          partOf_->ClassName()));
    freeObject();
}

void TPersistent::freeObject() { delete this; }

TEventSlotBase *TPersistent::findEvent(const QString &name) const
{
    for (TEventSlotBase *slot : events_)
        if (sameText(slot->name(), name))
            return slot;
    return nullptr;
}

void TPersistent::DefineProperties(TFiler &) {}

// ---- TComponent -------------------------------------------------------------------------------

TComponent::TComponent(TComponent *AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    beginDestroy();
    // Those that watch this component, and those it watches, forget it.
    const std::vector<QPointer<TComponent>> notifies = std::move(freeNotifies_);
    freeNotifies_.clear();
    for (const QPointer<TComponent> &other : notifies) {
        if (!other)
            continue;
        auto &theirs = other->freeNotifies_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, TOperation::opRemove);
    }
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

void TComponent::freeObject() { delete this; }

void TComponent::SetName(const QString &value)
{
    if (value == name_)
        return;
    if (!value.isEmpty() && !rtl::IsValidIdent(value))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(value));
    if (owner_)
        owner_->ValidateRename(this, name_, value);
    else
        ValidateRename(nullptr, name_, value);
    if (owner_)
        owner_->unindexName(this);
    name_ = value;
    setObjectName(value);
    if (owner_)
        owner_->indexName(this);
}

void TComponent::ValidateRename(TComponent *AComponent, const QString &CurName, const QString &NewName)
{
    if (AComponent && !sameText(CurName, NewName) && AComponent->owner_ == this && FindComponent(NewName))
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(NewName));
}

TComponent *TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return components_[std::size_t(index)];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    const auto &list = owner_->components_;
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int value)
{
    if (!owner_)
        return;
    auto &list = owner_->components_;
    const int count = int(list.size());
    value = std::clamp(value, 0, count - 1);
    const int current = ComponentIndex();
    if (current == value)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + value, this);
}

TComponent *TComponent::FindComponent(const QString &AName) const
{
    if (AName.isEmpty())
        return nullptr;
    return namedComponents_.value(nameKey(AName), nullptr);
}

void TComponent::InsertComponent(TComponent *AComponent)
{
    if (!AComponent)
        return;
    if (AComponent == this)
        throw EComponentError(QStringLiteral("A component cannot own itself"));
    for (const TComponent *owner = owner_; owner; owner = owner->owner_)
        if (owner == AComponent)
            throw EComponentError(QStringLiteral("%1 cannot own its own owner").arg(ClassName()));
    if (AComponent->owner_ == this)
        return;
    // Checked before the move, so a refused component stays where it was.
    if (FindComponent(AComponent->name_))
        throw EComponentError(QStringLiteral("A component named %1 already exists").arg(AComponent->name_));
    if (AComponent->owner_)
        AComponent->owner_->RemoveComponent(AComponent);
    insertOwned(AComponent);
    notifyOwned(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent *AComponent)
{
    if (!AComponent || AComponent->owner_ != this)
        return;
    // An owner on its way out has nobody left to tell.
    if (!destroying_)
        notifyOwned(AComponent, TOperation::opRemove);
    removeOwned(AComponent);
}

void TComponent::insertOwned(TComponent *component)
{
    components_.push_back(component);
    component->owner_ = this;
    indexName(component);
    if (component->hearsOwnedChanges())
        countHearingOwned(1);
    // Qt's object tree mirrors the owned list, so code that looks for an
    // owned component through Qt finds it; freeing stays with the list.
    component->QObject::setParent(this);
}

void TComponent::removeOwned(TComponent *component)
{
    // An owner on its way out loses all of them.
    if (destroying_ && !qtChildrenOrderedForTeardown_) {
        qtChildrenOrderedForTeardown_ = true;
        orderQtChildrenForTeardown();
    }
    // Searched from the end: the last made goes first when an owner frees
    // its components.
    const auto found = std::find(components_.rbegin(), components_.rend(), component);
    if (found != components_.rend())
        components_.erase(std::next(found).base());
    unindexName(component);
    if (component->hearsOwnedChanges())
        countHearingOwned(-1);
    component->owner_ = nullptr;
    component->QObject::setParent(nullptr);
}

void TComponent::indexName(TComponent *component)
{
    if (!component->name_.isEmpty())
        namedComponents_.insert(nameKey(component->name_), component);
}

void TComponent::unindexName(TComponent *component)
{
    if (component->name_.isEmpty())
        return;
    const auto found = namedComponents_.constFind(nameKey(component->name_));
    if (found != namedComponents_.cend() && found.value() == component)
        namedComponents_.erase(found);
}

void TComponent::hearOwnedChanges()
{
    if (hearsOwnedChanges_)
        return;
    const bool heardBefore = hearsOwnedChanges();
    hearsOwnedChanges_ = true;
    if (!heardBefore && owner_)
        owner_->countHearingOwned(1);
}

void TComponent::countHearingOwned(int delta)
{
    const bool heardBefore = hearsOwnedChanges();
    hearingOwned_ += delta;
    const bool hearsNow = hearsOwnedChanges();
    if (hearsNow != heardBefore && owner_)
        owner_->countHearingOwned(hearsNow ? 1 : -1);
}

void TComponent::forgetWatchesBelow(TComponent *removed)
{
    const std::vector<QPointer<TComponent>> watchers = removed->freeNotifies_;
    for (const QPointer<TComponent> &watcher : watchers) {
        if (!watcher)
            continue;
        // Those owned by the removed component go with it and keep theirs.
        for (const TComponent *owner = watcher->owner_; owner && owner != removed; owner = owner->owner_)
            if (owner == this) {
                watcher->RemoveFreeNotification(removed);
                break;
            }
    }
}

void TComponent::notifyOwned(TComponent *component, TOperation operation)
{
    // Owned components that do not hear owned changes still stop watching
    // one that leaves, as if they had been told.
    if (operation == TOperation::opRemove)
        forgetWatchesBelow(component);
    Notification(component, operation);
}

void TComponent::orderQtChildrenForTeardown()
{
    // A few children are found at once wherever they are.
    constexpr qsizetype kWorthOrderingFrom = 32;
    const QObjectList children = QObject::children();
    if (children.size() < kWorthOrderingFrom)
        return;
    // The owned components that Qt holds here, the last made first, and the
    // other children in their order; told apart without a set, as each
    // child is looked at once anyway.
    std::vector<QObject *> leaving;
    leaving.reserve(components_.size());
    for (auto it = components_.rbegin(); it != components_.rend(); ++it)
        if ((*it)->QObject::parent() == this)
            leaving.push_back(*it);
    std::vector<QObject *> staying;
    for (QObject *child : children) {
        const auto *component = qobject_cast<const TComponent *>(child);
        if (!component || component->owner_ != this)
            staying.push_back(child);
    }
    // Each child leaves from the front, where Qt finds it at once, and comes
    // back in that order.
    for (QObject *child : children)
        child->setParent(nullptr);
    for (QObject *child : leaving)
        child->setParent(this);
    for (QObject *child : staying)
        child->setParent(this);
}

void TComponent::DestroyComponents()
{
    if (!qtChildrenOrderedForTeardown_) {
        qtChildrenOrderedForTeardown_ = destroying_;
        orderQtChildrenForTeardown();
    }
    // Each removes itself from the list; freeing one may free others.
    while (!components_.empty()) {
        TComponent *last = components_.back();
        removeOwned(last);
        delete last;
    }
}

void TComponent::FreeNotification(TComponent *AComponent)
{
    if (!AComponent || AComponent == this)
        return;
    auto add = [](std::vector<QPointer<TComponent>> &list, TComponent *item) {
        if (std::find(list.begin(), list.end(), item) == list.end())
            list.emplace_back(item);
    };
    add(freeNotifies_, AComponent);
    add(AComponent->freeNotifies_, this);
}

void TComponent::RemoveFreeNotification(TComponent *AComponent)
{
    if (!AComponent)
        return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), AComponent), freeNotifies_.end());
    auto &theirs = AComponent->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent *AComponent, TOperation Operation)
{
    if (Operation == TOperation::opRemove && AComponent)
        RemoveFreeNotification(AComponent);
    if (hearingOwned_ == 0)
        return;
    // Passed on to the owned components that hear; the list may change
    // meanwhile.
    for (std::size_t i = components_.size(); i-- > 0;) {
        if (i >= components_.size())
            continue;
        TComponent *owned = components_[i];
        if (owned != AComponent && owned->hearsOwnedChanges())
            owned->Notification(AComponent, Operation);
    }
}

void TComponent::Loaded() { loading_ = false; }

TComponent *CreateComponent(const QMetaObject &componentClass, TComponent *owner)
{
    QObject *made = componentClass.newInstance(Q_ARG(toolkit::TComponent *, owner));
    auto *component = qobject_cast<TComponent *>(made);
    if (!component)
        delete made;
    return component;
}

} // namespace toolkit
