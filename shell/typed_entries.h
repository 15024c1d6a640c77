#pragma once
// Entries a user typed on a screen and has not posted. A screen remembers
// what its inputs hold once it is filled (a record loaded, a page shown, a
// post done); a key, its back button or its window's close that would throw
// other entries away asks first.

#include <QString>
#include <QStringList>

namespace toolkit {
class TFmxObject;
}

namespace shell {

// What the inputs under a control hold: texts of edits and memos (with the
// key a guide keeps in an edit's tag), choices of combo boxes, dates, ticks
// of check boxes and radio buttons. Search boxes hold no entry.
class TTypedEntries {
public:
    // What the inputs hold now becomes what the screen gave them.
    void Remember(const toolkit::TFmxObject &root);
    // Whether they hold something else now (nothing remembered: false).
    bool Changed(const toolkit::TFmxObject &root) const;

private:
    QStringList remembered_;
    bool known_ = false;
};

// A part laid over a screen (a frame) that takes entries of its own: the
// screen asks it before the screen goes.
class TEntryHolder {
public:
    virtual ~TEntryHolder() = default;
    // Entries typed or chosen here and not posted.
    virtual bool HoldsTypedEntries() const = 0;
};

// Whether a visible part of the form (at any depth) holds such entries.
bool VisiblePartHoldsEntries(const toolkit::TFmxObject &form);

// The question: entries not posted would be lost.
inline const QString kDiscardEntriesQuestion =
    QStringLiteral("Your entries are not posted. Discard them?|Girdiğiniz bilgiler gönderilmedi. Silinsin mi?");

// Asks whether entries the user has not posted may be thrown away; No (the
// default button, and Escape) keeps them.
bool MayDiscardTypedEntries();

} // namespace shell
