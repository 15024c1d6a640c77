/*
 * Resolves QObject members by name at run time through the meta-object system, and renders a
 * class's methods, properties or binder fields as listing lines. Lookups skip the members QObject
 * itself declares, compare names without regard to letter case, and take the first match in
 * meta-object order. A missing name raises an rtl::Exception whose text is the half of a bilingual
 * string that PickLangText returns, followed by the name in brackets. The listings collect Member
 * pairs, and listing() formats them as text or JSON, rewrites the platform prefix, drops repeated
 * lines and sorts only the text form.
 */
#include "host/app/mv_rtti.h"

#include "host/app/host_errors.h"
#include "engine/registry/host_type_info.h"
#include "services/lang_texts.h"
#include "toolkit/property_path.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace host {

// ---- TmvValue ------------------------------------------------------------------------------

QString TmvValue::ToString() const { return SourceValue.ToString(); }
int TmvValue::ToInteger() const { return SourceValue.AsInteger(); }
QString TmvValue::AsString() const { return SourceValue.AsString(); }
bool TmvValue::AsBoolean() const { return SourceValue.AsBoolean(); }
qint64 TmvValue::AsInt64() const { return SourceValue.AsInt64(); }
int TmvValue::AsInteger() const { return SourceValue.AsInteger(); }

// Only a variant whose meta type is flagged as a pointer to a QObject passes. An integer held in
// SourceValue raises EInvalidCast here instead of returning null.
QObject *TmvValue::AsObject() const
{
    const QVariant &value = SourceValue.value;
    if (!value.metaType().flags().testFlag(QMetaType::PointerToQObject))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return value.value<QObject *>();
}

// ---- lookups -------------------------------------------------------------------------------

namespace {

// Members QObject itself declares are not script-visible.
int firstMethod() { return QObject::staticMetaObject.methodCount(); }
// Starting at QObject's own count hides objectName, so a search for "objectName" on any class
// returns -1.
int firstProperty() { return QObject::staticMetaObject.propertyCount(); }

bool sameName(const QByteArray &memberName, const QString &name)
{
    // The meta name is decoded as Latin-1 and compared without regard to case, so "DESCRIBE"
    // matches a method declared as "Describe".
    return QString::fromLatin1(memberName).compare(name, Qt::CaseInsensitive) == 0;
}

int methodIndex(const QMetaObject &meta, const QString &name)
{
    // Signals are passed over, but slots and invokables count. With overloads, the lowest index
    // wins, which is the one declared first.
    for (int i = firstMethod(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        if (method.methodType() != QMetaMethod::Signal && sameName(method.name(), name))
            return i;
    }
    return -1;
}

int propertyIndex(const QMetaObject &meta, const QString &name)
{
    for (int i = firstProperty(); i < meta.propertyCount(); ++i)
        if (sameName(meta.property(i).name(), name))
            return i;
    return -1;
}

[[noreturn]] void notFound(const char *bilingual, const QString &name)
{
    // The bracketed name follows the chosen half directly, giving for example "Property Not Found
    // [Depth]".
    throw rtl::Exception(services::PickLangText(QString::fromUtf8(bilingual)) + u'[' + name + u']');
}

QMetaProperty namedProperty(const QObject *object, const QString &name)
{
    // A null object counts as not found, so notFound throws before the object is dereferenced on
    // the return line.
    const int index = object ? propertyIndex(*object->metaObject(), name) : -1;
    if (index < 0)
        notFound("Property Not Found | Property Bulunamadı ", name);
    return object->metaObject()->property(index);
}

} // namespace

bool HasMethodNamed(const QObject *object, const QString &name)
{
    // A null object yields false rather than a lookup.
    return object && methodIndex(*object->metaObject(), name) >= 0;
}

bool HasPropertyNamed(const QObject *object, const QString &name)
{
    return object && propertyIndex(*object->metaObject(), name) >= 0;
}

QVariant InvokeMethodNamed(QObject *object, const QString &name, const QVariantList &args)
{
    if (!HasMethodNamed(object, name))
        notFound("Method Not Found | Metot Bulunamadı ", name);
    // The index is looked up a second time. HasMethodNamed has just shown it is not -1.
    const QMetaMethod method = object->metaObject()->method(methodIndex(*object->metaObject(), name));
    // The argument count must match exactly, because default parameters are not filled in.
    // QMetaMethod::invoke accepts at most ten generic arguments, which is why any call with more
    // than ten is refused.
    if (args.size() != method.parameterCount() || args.size() > 10)
        throw rtl::Exception(QStringLiteral("Method '%1' expects %2 arguments").arg(name).arg(method.parameterCount()));

    // The converted values own the data that the generic arguments point at, so they must live
    // until invoke returns. Unused slots stay as default QGenericArguments.
    std::array<QVariant, 10> converted;
    std::array<QGenericArgument, 10> generic;
    for (int i = 0; i < args.size(); ++i) {
        converted[std::size_t(i)] = args[i];
        // Each argument is converted to the overload that was found, not matched against the
        // others. The string "5" becomes the int 5 for Describe(int). A value that cannot be
        // converted raises EInvalidCast.
        if (!converted[std::size_t(i)].convert(method.parameterMetaType(i)))
            throw EInvalidCast(QStringLiteral("Invalid class typecast"));
        generic[std::size_t(i)] = QGenericArgument(method.parameterMetaType(i).name(), converted[std::size_t(i)].data());
    }
    QVariant result;
    QGenericReturnArgument returned;
    // Only a non-void return gets a buffer. For a procedure, result stays an invalid QVariant.
    if (method.returnMetaType().isValid() && method.returnMetaType().id() != QMetaType::Void) {
        result = QVariant(method.returnMetaType());
        returned = QGenericReturnArgument(method.typeName(), result.data());
    }
    // A direct connection runs the method synchronously on the calling thread, so the result
    // buffer is filled before invoke returns.
    const bool invoked = method.invoke(object, Qt::DirectConnection, returned, generic[0], generic[1], generic[2],
                                       generic[3], generic[4], generic[5], generic[6], generic[7], generic[8],
                                       generic[9]);
    if (!invoked)
        throw rtl::Exception(QStringLiteral("Method '%1' could not be invoked").arg(name));
    return result;
}

QVariant GetPropertyNamed(const QObject *object, const QString &name)
{
    // namedProperty throws for an absent name or a null object before any read is attempted.
    return namedProperty(object, name).read(object);
}

void SetPropertyNamed(QObject *object, const QString &name, const QVariant &value)
{
    // A false result from WritePropertyValue is reported as EInvalidCast, not as a missing
    // property.
    if (!toolkit::WritePropertyValue(object, namedProperty(object, name), value))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
}

void RaisePropertyNotFound(const QString &name) { notFound("Property Not Found | Property Bulunamadı ", name); }

// ---- listings ------------------------------------------------------------------------------

namespace {

// name is the key shown before "|" or under "R". declaration is the Pascal-style text shown after
// "|" or under "D".
struct Member {
    QString name;
    QString declaration;
};

QStringList listing(const std::vector<Member> &members, bool asJSON)
{
    // The regular expression is built once per process. It matches "fmx" in any letter case
    // anywhere in the finished line, in the name and the declaration alike.
    static const QRegularExpression platformPrefix(QStringLiteral("fmx"), QRegularExpression::CaseInsensitiveOption);
    QStringList lines;
    for (const Member &member : members) {
        QString line;
        if (asJSON) {
            const nlohmann::ordered_json object = {{"R", member.name.toStdString()},
                                                   {"D", member.declaration.toStdString()}};
            line = QString::fromStdString(object.dump());
            // The comma goes on every JSON line after the first one kept, so the lines joined in
            // order form the body of a JSON array.
            if (!lines.isEmpty())
                line.prepend(u',');
        } else {
            line = member.name + u'|' + member.declaration;
        }
        line.replace(platformPrefix, QStringLiteral("KS"));
        // Repeats are dropped after the prefix rewrite, so members that differ only there collapse
        // into one line. Overloads survive because their declarations differ.
        if (!lines.contains(line))
            lines.append(line);
    }
    // JSON lines keep meta-object order, because sorting would move the comma-prefixed lines ahead
    // of the first one.
    if (!asJSON)
        lines.sort();
    return lines;
}

// An invalid meta type is shown as "void".
QString typeText(QMetaType type) { return type.isValid() ? QString::fromLatin1(type.name()) : QStringLiteral("void"); }

// Builds a Pascal-style header. For example, Describe(int) returning QString becomes "function
// Describe(value: int): QString", and a void method with no parameters becomes "procedure Name"
// with no parentheses.
QString methodDeclaration(const QMetaMethod &method)
{
    QStringList parameters;
    // names.value(i) yields an empty name when the meta-object records fewer names than
    // parameters.
    const QList<QByteArray> names = method.parameterNames();
    for (int i = 0; i < method.parameterCount(); ++i)
        parameters.append(QString::fromLatin1(names.value(i)) + QStringLiteral(": ") +
                          typeText(method.parameterMetaType(i)));
    // This uses the same void test as InvokeMethodNamed, so "function" here means a result that
    // can be read back.
    const bool function = method.returnMetaType().isValid() && method.returnMetaType().id() != QMetaType::Void;
    QString text = (function ? QStringLiteral("function ") : QStringLiteral("procedure ")) +
                   QString::fromLatin1(method.name());
    if (!parameters.isEmpty())
        text += u'(' + parameters.join(QStringLiteral("; ")) + u')';
    if (function)
        text += QStringLiteral(": ") + typeText(method.returnMetaType());
    return text;
}

std::vector<Member> propertyMembers(const QMetaObject &meta)
{
    std::vector<Member> members;
    // Each property becomes "property Level: int", for example, with QObject's own properties
    // skipped.
    for (int i = firstProperty(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QString name = QString::fromLatin1(property.name());
        members.push_back(Member{name, QStringLiteral("property ") + name + QStringLiteral(": ") +
                                           typeText(property.metaType())});
    }
    return members;
}

// The plain fields the binder gave the class and its ancestors, the class's
// own first.
std::vector<Member> fieldMembers(const QMetaObject &meta)
{
    std::vector<Member> members;
    // The walk goes from the class up through its ancestors and stops before QObject, so the
    // class's own fields come first. Levels without extras are skipped.
    for (const QMetaObject *level = &meta; level && level != &QObject::staticMetaObject;
         level = level->superClass()) {
        const engine::THostClassExtras *extras = engine::HostClassExtras(level);
        if (!extras)
            continue;
        for (const auto &field : extras->Fields)
            members.push_back(Member{field->Name, field->Name + QStringLiteral(": ") + typeText(field->Type)});
    }
    return members;
}

} // namespace

QStringList ListMethodsText(const QMetaObject &metaClass, bool asJSON)
{
    std::vector<Member> members;
    // Signals are left out to match methodIndex, so the listing shows the same methods that
    // HasMethodNamed can find.
    for (int i = firstMethod(); i < metaClass.methodCount(); ++i) {
        const QMetaMethod method = metaClass.method(i);
        if (method.methodType() != QMetaMethod::Signal)
            members.push_back(Member{QString::fromLatin1(method.name()), methodDeclaration(method)});
    }
    return listing(members, asJSON);
}

QStringList ListPropertiesText(const QMetaObject &metaClass, bool asJSON)
{
    return listing(propertyMembers(metaClass), asJSON);
}

QStringList ListFieldsText(const QMetaObject &metaClass, bool asJSON)
{
    return listing(fieldMembers(metaClass), asJSON);
}

} // namespace host
