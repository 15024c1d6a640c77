/*
 * Takes a snapshot of every input under a form as "name=value" texts and later compares a fresh
 * snapshot with it, so a screen can tell whether its entries changed since it was filled. entryOf
 * turns one control into its text, collect walks the object tree depth-first, and entriesUnder
 * gathers the list that Remember stores and Changed compares. Changed stays false until Remember
 * has run once. VisiblePartHoldsEntries asks visible TEntryHolder parts instead, and
 * MayDiscardTypedEntries puts the discard question to the platform dialogs.
 */
#include "shell/typed_entries.h"

#include "host/binding/control_kinds.h"
#include "host/binding/control_values.h"
#include "platform/dialogs.h"
#include "services/lang_texts.h"
#include "toolkit/control.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/memo.h"

#include <optional>

namespace shell {

namespace {

// The value an input shows, in one text; nullopt for what takes no entry.
std::optional<QString> entryOf(const toolkit::TControl &control)
{
    // Search boxes are excluded before their input kind is looked at, so they never count as an
    // entry.
    if (qobject_cast<const toolkit::TSearchBox *>(&control))
        return std::nullopt;
    switch (host::InputKindOf(&control)) {
    case host::TInputKind::Edit:
    case host::TInputKind::Memo:
        // The tag text is joined with a 0x1f separator, so a changed tag counts as a change even
        // when the visible text is the same: "abc" with tag "k1" gives "abc\x1fk1".
        return host::ControlText(control) + u'\x1f' + host::ControlTagText(control);
    case host::TInputKind::DateEdit:
    case host::TInputKind::DatePicker: {
        const std::optional<rtl::DateTime> date = host::ControlDate(control);
        // An empty date gives an empty text, not nullopt, so clearing a date also counts as a
        // change.
        return date ? QString::number(*date, 'f', 6) : QString();
    }
    case host::TInputKind::ComboBox:
        return QString::number(host::ControlItemIndex(control));
    case host::TInputKind::None:
        break;
    }
    // These casts apply only when the control reports no input kind.
    if (const auto *edit = qobject_cast<const toolkit::TCustomEdit *>(&control))
        return edit->Text() + u'\x1f' + edit->TagString();
    if (const auto *memo = qobject_cast<const toolkit::TCustomMemo *>(&control))
        return memo->Text();
    if (const auto *combo = qobject_cast<const toolkit::TCustomComboBox *>(&control))
        return QString::number(combo->ItemIndex());
    if (const auto *date = qobject_cast<const toolkit::TCustomDateTimeEdit *>(&control))
        return date->Text();
    if (const auto *box = qobject_cast<const toolkit::TCheckBox *>(&control))
        return box->IsChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto *toggle = qobject_cast<const toolkit::TSwitch *>(&control))
        return toggle->IsChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return std::nullopt;
}

void collect(const toolkit::TFmxObject &parent, QStringList &entries)
{
    // Every child is descended into, controls or not, in child order. The lists are compared
    // element by element, so this order must stay the same between Remember and Changed.
    for (const toolkit::TFmxObject *child : parent.children()) {
        if (const auto *control = qobject_cast<const toolkit::TControl *>(child))
            if (const std::optional<QString> entry = entryOf(*control))
                entries << control->Name() + u'=' + *entry;
        collect(*child, entries);
    }
}

QStringList entriesUnder(const toolkit::TFmxObject &root)
{
    QStringList entries;
    collect(root, entries);
    return entries;
}

} // namespace

void TTypedEntries::Remember(const toolkit::TFmxObject &root)
{
    remembered_ = entriesUnder(root);
    known_ = true;
}

bool TTypedEntries::Changed(const toolkit::TFmxObject &root) const
{
    // The current entries are only gathered once something has been remembered.
    return known_ && entriesUnder(root) != remembered_;
}

bool VisiblePartHoldsEntries(const toolkit::TFmxObject &form)
{
    for (const toolkit::TFmxObject *child : form.children()) {
        const auto *control = qobject_cast<const toolkit::TControl *>(child);
        // A hidden control is skipped together with everything under it.
        if (!control || !control->Visible())
            continue;
        // A holder that reports no entries is still searched below.
        if (const auto *holder = dynamic_cast<const TEntryHolder *>(control); holder && holder->HoldsTypedEntries())
            return true;
        if (VisiblePartHoldsEntries(*control))
            return true;
    }
    return false;
}

bool MayDiscardTypedEntries()
{
    return platform::dialogs().askYesNo(services::PickLangText(kDiscardEntriesQuestion));
}

} // namespace shell
