/*
 * Keeps the table of classes that form texts may name. It maps lower-cased names to meta-objects
 * and keeps a reverse map back to the name to write. The table is built on first access with the
 * toolkit's streamable classes. RegisterClass then adds or replaces entries, GetClass and
 * FindClass look names up in any case, and StreamClassName gives the name written out. A class
 * without an entry falls back to its script name.
 */
#include "toolkit/streaming/class_table.h"

#include "toolkit/component.h"
#include "toolkit/controls/ani_indicator.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/controls/timer.h"
#include "toolkit/errors.h"
#include "toolkit/forms/form.h"

#include <QHash>
#include <QMetaClassInfo>

namespace toolkit {

namespace {

// byLowerName serves lookups in any case, and nameOf keeps the exact spelling used when writing a
// class out.
struct ClassTable {
    QHash<QString, const QMetaObject *> byLowerName;
    QHash<const QMetaObject *, QString> nameOf;
};

QString scriptNameOf(const QMetaObject *meta)
{
    // A ScriptName class info counts only when the class declares it itself, with an index at or
    // past classInfoOffset. Otherwise the C++ class name without its namespace is used, so
    // "toolkit::TButton" gives "TButton".
    const int info = meta->indexOfClassInfo("ScriptName");
    if (info >= meta->classInfoOffset())
        return QString::fromUtf8(meta->classInfo(info).value());
    const QString name = QString::fromLatin1(meta->className());
    return name.mid(name.lastIndexOf(u':') + 1);
}

void add(ClassTable &table, const QMetaObject *meta, const QString &name)
{
    const QString key = (name.isEmpty() ? scriptNameOf(meta) : name);
    // A second class added under the same lower-cased name replaces the first one in lookups.
    table.byLowerName.insert(key.toLower(), meta);
    table.nameOf.insert(meta, key);
}

ClassTable &table()
{
    // A function-local static is initialised once, on first use, and C++ makes that initialisation
    // thread-safe.
    static ClassTable classes = [] {
        ClassTable built;
        for (const QMetaObject *meta :
             {&TForm::staticMetaObject, &TControl::staticMetaObject, &TLayout::staticMetaObject,
              &TScaledLayout::staticMetaObject, &TPanel::staticMetaObject, &TLabel::staticMetaObject,
              &TText::staticMetaObject, &TButton::staticMetaObject, &TSpeedButton::staticMetaObject,
              &TEdit::staticMetaObject, &TMemo::staticMetaObject, &TCheckBox::staticMetaObject,
              &TRadioButton::staticMetaObject, &TSwitch::staticMetaObject, &TImage::staticMetaObject,
              &TImageControl::staticMetaObject, &TScrollBox::staticMetaObject, &TVertScrollBox::staticMetaObject,
              &THorzScrollBox::staticMetaObject, &TTrackBar::staticMetaObject, &TProgressBar::staticMetaObject,
              &TAniIndicator::staticMetaObject, &TTimer::staticMetaObject, &TStyleBook::staticMetaObject,
              &TRectangle::staticMetaObject, &TRoundRect::staticMetaObject, &TCircle::staticMetaObject,
              &TEllipse::staticMetaObject, &TLine::staticMetaObject})
            add(built, meta, QString());
        // Form texts name the path shape as the platform does.
        add(built, &TPathShape::staticMetaObject, QStringLiteral("TPath"));
        return built;
    }();
    return classes;
}

} // namespace

void RegisterClass(const QMetaObject *componentClass, const QString &name)
{
    // A null class or one that does not inherit TComponent is refused with EFilerError before the
    // table is touched.
    if (!componentClass || !componentClass->inherits(&TComponent::staticMetaObject))
        throw EFilerError(QStringLiteral("Only component classes can be registered"));
    add(table(), componentClass, name);
}

void RegisterClasses(std::initializer_list<const QMetaObject *> componentClasses)
{
    for (const QMetaObject *meta : componentClasses)
        RegisterClass(meta);
}

// An unknown name gives nullptr, because QHash::value returns a default-constructed value.
const QMetaObject *GetClass(const QString &name) { return table().byLowerName.value(name.toLower()); }

const QMetaObject *FindClass(const QString &name)
{
    const QMetaObject *found = GetClass(name);
    if (!found)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return found;
}

QString StreamClassName(const QMetaObject *componentClass)
{
    const auto &names = table().nameOf;
    auto it = names.constFind(componentClass);
    // A class that was never registered still gets a name, its script name.
    return it != names.constEnd() ? it.value() : scriptNameOf(componentClass);
}

} // namespace toolkit
