#pragma once
// TPersistent and TComponent: the roots of the script-visible class tree.
//
// A component has an owner that frees it, a name unique under that owner
// (ignoring case; empty names may repeat), the list of components it owns in
// creation order, and free notification: components that asked to hear of
// another's end get Notification(opRemove) while it is being destroyed.
// Owning is this list; Qt's object tree mirrors it (a component's QObject
// parent is its owner), but the list frees what it holds.

#include "toolkit/types.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

namespace toolkit {

class TEventSlotBase;
class TFiler;

class TPersistent : public QObject {
    Q_OBJECT

public:
    TPersistent() = default;
    ~TPersistent() override;

    // Copies the state of Source; raises EConvertError "Cannot assign a %s to
    // a %s" when neither class knows the other.
    Q_INVOKABLE virtual void Assign(toolkit::TPersistent *Source);
    // Frees the object. A part of another object (a control's Position, a
    // brush's Gradient...) lives and dies with it and refuses.
    Q_INVOKABLE void Free();

    // The object this one is a part of (sub-objects) or its owner
    // (components); nullptr for free-standing objects.
    virtual TPersistent *GetOwner() const { return partOf_; }
    // The platform class name ("TButton").
    QString ClassName() const;

    // Event slots, in declaration order; nullptr when there is none of that
    // name (case is ignored).
    const std::vector<TEventSlotBase *> &events() const { return events_; }
    TEventSlotBase *findEvent(const QString &name) const;
    // Data a form text carries beyond the published properties.
    virtual void DefineProperties(TFiler &filer);

protected:
    // Makes this object a part of `whole`: Free refuses, Assign of the whole
    // copies it.
    void setPartOf(TPersistent *whole) { partOf_ = whole; }
    bool isPart() const { return partOf_ != nullptr; }
    virtual void AssignTo(TPersistent *Dest);
    [[noreturn]] void AssignError(const TPersistent *Source) const;
    // What Free does for objects that may be freed.
    virtual void freeObject();

private:
    friend class TEventSlotBase;
    void registerEvent(TEventSlotBase *slot) { events_.push_back(slot); }

    TPersistent *partOf_ = nullptr;
    std::vector<TEventSlotBase *> events_;
};

class TComponent : public TPersistent {
    Q_OBJECT
    // Form texts carry the name in the object's head.
    Q_PROPERTY(QString Name READ Name WRITE SetName STORED false)
    Q_PROPERTY(qint64 Tag READ Tag WRITE SetTag)
    Q_PROPERTY(toolkit::TComponent *Owner READ Owner STORED false)
    Q_PROPERTY(int ComponentCount READ ComponentCount STORED false)
    Q_PROPERTY(int ComponentIndex READ ComponentIndex WRITE SetComponentIndex STORED false)

public:
    Q_INVOKABLE explicit TComponent(toolkit::TComponent *AOwner = nullptr);
    ~TComponent() override;

    QString Name() const { return name_; }
    // Raises EComponentError "'%s' is not a valid component name" or "A
    // component named %s already exists".
    void SetName(const QString &value);
    qint64 Tag() const { return tag_; }
    void SetTag(qint64 value) { tag_ = value; }
    TComponent *Owner() const { return owner_; }
    TPersistent *GetOwner() const override { return owner_; }

    int ComponentCount() const { return int(components_.size()); }
    // Raises EListError "List index out of bounds (%d)".
    TComponent *Components(int index) const;
    int ComponentIndex() const;
    void SetComponentIndex(int value);

    // The owned component of that name, ignoring case; nullptr when none.
    Q_INVOKABLE toolkit::TComponent *FindComponent(const QString &AName) const;
    Q_INVOKABLE void InsertComponent(toolkit::TComponent *AComponent);
    Q_INVOKABLE void RemoveComponent(toolkit::TComponent *AComponent);
    // Frees every owned component, the last made first.
    Q_INVOKABLE void DestroyComponents();
    // AComponent hears of this one's end, and this one of AComponent's.
    Q_INVOKABLE void FreeNotification(toolkit::TComponent *AComponent);
    Q_INVOKABLE void RemoveFreeNotification(toolkit::TComponent *AComponent);

    // A component was inserted into or removed from this one's owner list
    // (passed on to the owned components that hear such changes), or one
    // this component watches is being destroyed (opRemove).
    virtual void Notification(TComponent *AComponent, TOperation Operation);

    // Form texts: set while the component's properties are being read, and
    // Loaded afterwards.
    bool IsLoading() const { return loading_; }
    void setLoading(bool loading) { loading_ = loading; }
    virtual void Loaded();
    bool IsDestroying() const { return destroying_; }

protected:
    // Each destructor level calls this first, so every level sees the flag.
    void beginDestroy() { destroying_ = true; }
    virtual void ValidateRename(TComponent *AComponent, const QString &CurName, const QString &NewName);
    void freeObject() override;
    // A class whose Notification wants to hear of components inserted into
    // or removed from its owner calls this in its constructor. Only such
    // components (and the owners of such) are told, so that an owner of
    // many plain components adds and removes each in constant time.
    void hearOwnedChanges();

private:
    void insertOwned(TComponent *component);
    void removeOwned(TComponent *component);
    // Before the owned components go, the last made first: Qt's child list
    // is searched from its front for each child that leaves, so they are
    // put there in the order they will leave.
    void orderQtChildrenForTeardown();
    void notifyOwned(TComponent *component, TOperation operation);
    bool hearsOwnedChanges() const { return hearsOwnedChanges_ || hearingOwned_ > 0; }
    void countHearingOwned(int delta);
    // The owned components (at any depth) that watch `removed` stop.
    void forgetWatchesBelow(TComponent *removed);
    void indexName(TComponent *component);
    void unindexName(TComponent *component);

    QString name_;
    qint64 tag_ = 0;
    TComponent *owner_ = nullptr;
    // Owned components; each removes itself when destroyed.
    std::vector<TComponent *> components_;
    // The named ones among them, by their name folded to upper case.
    QHash<QString, TComponent *> namedComponents_;
    // Own Notification hears owned changes; how many owned components hear.
    bool hearsOwnedChanges_ = false;
    int hearingOwned_ = 0;
    // Both directions of free notification.
    std::vector<QPointer<TComponent>> freeNotifies_;
    bool loading_ = false;
    bool destroying_ = false;
    bool qtChildrenOrderedForTeardown_ = false;
};

// Makes an object of a component class (its invokable constructor taking
// the owner); nullptr when the class has none.
TComponent *CreateComponent(const QMetaObject &componentClass, TComponent *owner);

} // namespace toolkit
