/*
 * Sorts input controls by their script class name, compared with case ignored through
 * engine::HostClassName of each meta-object. InputKindOf walks a fixed table in order and takes
 * the first class that the control or one of its ancestors has. The state, show and layout checks
 * match only the control's own class against fixed lists. The naming helpers the form binding uses
 * work on plain substrings: numeric edits by their filter characters, GUID and audit fields by
 * name.
 */
#include "host/binding/control_kinds.h"

#include "engine/registry/host_type_info.h"
#include "host/controls/skin/skin_edit.h"
#include "host/controls/wrappers/text_wrappers.h"

#include <QObject>

#include <array>
#include <utility>

namespace host {

namespace {

// The first entry whose class the control has or derives from decides its kind, so a subclass
// entry must come before the entry of its ancestor or it will never be reached.
constexpr std::array<std::pair<TInputKind, const char *>, 8> kKindClasses{{
    {TInputKind::Edit, "TSkinFMXEdit"},
    {TInputKind::Memo, "TSkinFMXMemo"},
    {TInputKind::Memo, "TCustomMemo"},
    {TInputKind::DateEdit, "TSkinFMXDateEdit"},
    {TInputKind::DatePicker, "TUxDateTimePicker"},
    {TInputKind::DatePicker, "TDateEdit"},
    {TInputKind::ComboBox, "TUxComboBox"},
    {TInputKind::ComboBox, "TCustomComboBox"},
}};

// Date edit, date-time edit, edit, memo, combo box; TMemo and TComboBox are
// the stand-ins' own classes.
constexpr std::array<const char *, 7> kStateClasses{
    "TSkinFMXDateEdit", "TUxDateTimeEdit", "TSkinFMXEdit", "TSkinFMXMemo", "TMemo", "TUxComboBox", "TComboBox",
};
// The state list without its two combo box classes, so showing all inputs leaves combo boxes as
// they are.
constexpr std::array<const char *, 5> kShowClasses{
    "TSkinFMXDateEdit", "TUxDateTimeEdit", "TSkinFMXEdit", "TSkinFMXMemo", "TMemo",
};

// Matched by substring through NameOccursIn, so a field named "DATE" or "REC" also counts as an
// audit field, because both occur inside this text once it is upper-cased.
const QString kAuditFields = QStringLiteral("REC_DATE, REC_UPDATE, REC_UPUSERNAME, REC_UPUSERID, REC_CHANGED");

// Only the object's own class is compared; unlike InheritsScriptClass, a subclass of a listed
// class does not match.
template <std::size_t N>
bool isExactly(const QObject *object, const std::array<const char *, N> &names)
{
    if (!object)
        return false;
    // ScriptClassOf dereferences its argument, so the null test above has to come first.
    const QString own = ScriptClassOf(object);
    for (const char *name : names)
        if (own.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// The object must not be null; the meta-object is read without a check.
QString ScriptClassOf(const QObject *object) { return engine::HostClassName(object->metaObject()); }

bool InheritsScriptClass(const QObject *object, const QString &scriptClass)
{
    if (!object)
        return false;
    // Climbs from the object's own class through superClass until it reaches nullptr, so a match
    // on any ancestor counts.
    for (const QMetaObject *meta = object->metaObject(); meta; meta = meta->superClass())
        if (engine::HostClassName(meta).compare(scriptClass, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TInputKind InputKindOf(const QObject *component)
{
    for (const auto &[kind, scriptClass] : kKindClasses)
        if (InheritsScriptClass(component, QLatin1String(scriptClass)))
            return kind;
    return TInputKind::None;
}

bool IsStateInputClass(const QObject *object) { return isExactly(object, kStateClasses); }

bool IsShowInputClass(const QObject *object) { return isExactly(object, kShowClasses); }

bool IsInputLayout(const QObject *object)
{
    return isExactly(object, std::array<const char *, 2>{"TLayout", "TMvLayout"});
}

void ForEachVisibleLinkedLabel(toolkit::TComponent &form,
                               const std::function<void(controls::TMvLabel &, toolkit::TControl &)> &use)
{
    for (int index = 0; index < form.ComponentCount(); ++index) {
        toolkit::TComponent *component = form.Components(index);
        if (ScriptClassOf(component) != QLatin1String("TMvLabel"))
            continue;
        auto *label = static_cast<controls::TMvLabel *>(component);
        if (label->Visible() && label->BtFocusControl())
            use(*label, *label->BtFocusControl());
    }
}

bool IsNumericEdit(const controls::TSkinFMXEdit &edit)
{
    // The ten digits must appear as one run in this order: a filter of "0123456789." counts, while
    // "1234567890" does not.
    return edit.FilterChar().contains(QLatin1String("0123456789"));
}

// Case matters here, so a name such as "Item_guid" is not taken as a GUID name.
bool IsGuidName(const QString &name) { return name.contains(QLatin1String("_GUID")); }

bool IsAuditField(const QString &fieldName) { return NameOccursIn(fieldName, kAuditFields); }

bool NameOccursIn(const QString &name, const QString &namesText)
{
    // The empty test is needed because every QString contains the empty string, which would make
    // an empty name match any list.
    return !name.isEmpty() && namesText.toUpper().contains(name.toUpper());
}

} // namespace host
