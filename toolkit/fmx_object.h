#pragma once
// TFmxObject: the visual tree. A parent frees its children; a child removes
// itself from its parent when it goes. Owner and parent are separate: either
// may be freed first, and each side unlinks itself from the other, so nothing
// is freed twice.

#include "toolkit/align.h"
#include "toolkit/component.h"

#include <QPointer>
#include <QSizeF>
#include <QVariant>

#include <vector>

class QWidget;

namespace toolkit {

class TControl;

class TFmxObject : public TComponent {
    Q_OBJECT
    Q_PROPERTY(toolkit::TFmxObject *Parent READ Parent WRITE SetParent STORED false)
    Q_PROPERTY(int ChildrenCount READ ChildrenCount STORED false)
    Q_PROPERTY(QString TagString READ TagString WRITE SetTagString)
    Q_PROPERTY(float TagFloat READ TagFloat WRITE SetTagFloat)
    Q_PROPERTY(QObject *TagObject READ TagObject WRITE SetTagObject STORED false)
    Q_PROPERTY(QVariant Data READ Data WRITE SetData STORED false)

public:
    Q_INVOKABLE explicit TFmxObject(toolkit::TComponent *AOwner = nullptr);
    ~TFmxObject() override;

    TFmxObject *Parent() const { return parent_; }
    // nullptr removes the object from its parent.
    void SetParent(TFmxObject *value);
    int ChildrenCount() const { return int(children_.size()); }
    // Raises EListError "List index out of bounds (%d)".
    TFmxObject *Children(int index) const;
    const std::vector<TFmxObject *> &children() const { return children_; }
    // The index among the parent's children; -1 without a parent.
    int Index() const;

    QString TagString() const { return tagString_; }
    void SetTagString(const QString &value) { tagString_ = value; }
    float TagFloat() const { return tagFloat_; }
    void SetTagFloat(float value) { tagFloat_ = value; }
    // Not owned; reads nil once the object is gone.
    QObject *TagObject() const { return tagObject_.data(); }
    void SetTagObject(QObject *value) { tagObject_ = value; }
    QVariant Data() const { return data_; }
    void SetData(const QVariant &value) { data_ = value; }

    // Adds AObject as the last child (taking it from its old parent).
    // Raises EInvalidOperation when AObject is this object or one of its
    // parents.
    Q_INVOKABLE void AddObject(toolkit::TFmxObject *AObject);
    Q_INVOKABLE void InsertObject(int Index, toolkit::TFmxObject *AObject);
    Q_INVOKABLE void RemoveObject(toolkit::TFmxObject *AObject);
    // Frees every child.
    Q_INVOKABLE void DeleteChildren();
    // Last among its siblings (drawn on top) or first.
    Q_INVOKABLE void BringToFront();
    Q_INVOKABLE void SendToBack();
    Q_INVOKABLE bool IsChild(toolkit::TFmxObject *AObject) const;

    // ---- for the visual layer ----
    // The widget the views of child controls go into; nullptr while this
    // object has none (non-visual objects, views not made yet).
    virtual QWidget *childViewContainer() { return nullptr; }
    // The rectangle, in the container widget's pixels, that a child
    // control's view takes.
    virtual QRectF childViewRect(const TControl *child) const;
    // Alignment of the children (controls and forms). Children added or
    // changed one after another are aligned together: the alignment asked
    // for is done once control is back in the event loop, or as soon as
    // somebody reads the geometry of an aligned child (settleAlignment).
    void Realign();
    // Does the alignment asked for and not done yet (none while updating).
    void settleAlignment();
    bool alignmentPending() const { return realignPending_ && !aligning_ && !isUpdating(); }
    bool isAligning() const { return aligning_; }
    virtual bool isUpdating() const { return false; }
    // A control below this object got or lost the focus (a form keeps
    // track); passed up by default.
    virtual void childFocusChanged(TControl *control, bool focused);
    // Keys reach the form before the focused control; the form answers by
    // changing key and keyChar (0 and #0: handled). Passed up by default.
    virtual void previewKey(bool down, quint16 &key, QChar &keyChar, TShiftState shift);

protected:
    // The object where an added child really goes (a scroll box puts them
    // into its content).
    virtual TFmxObject *childTarget(TFmxObject *) { return this; }
    virtual void DoAddObject(TFmxObject *AObject, int index);
    virtual void DoRemoveObject(TFmxObject *AObject);
    // After the parent changed (the child's side).
    virtual void ParentChanged() {}
    // After the child list changed (the parent's side).
    virtual void ChildrenChanged() {}
    // The child order changed (z order).
    virtual void ChildOrderChanged() {}
    // What alignment works on: the local size and the padding. Objects that
    // do not align children answer an empty size.
    virtual QSizeF alignSize() const { return QSizeF(); }
    virtual TSideValues alignPadding() const { return {}; }
    // Asked to realign while updating: done by the object's EndUpdate.
    bool realignPending_ = false;

private:
    void checkNotAncestor(const TFmxObject *child) const;
    void unlinkChild(TFmxObject *child);

    TFmxObject *parent_ = nullptr;
    std::vector<TFmxObject *> children_;
    QString tagString_;
    float tagFloat_ = 0;
    QPointer<QObject> tagObject_;
    QVariant data_;
    bool aligning_ = false;
    // A turn of the event loop will settle the alignment.
    bool realignScheduled_ = false;
    void alignChildrenNow();
    void scheduleRealign();
    QSizeF lastAlignSize_;
};

} // namespace toolkit
