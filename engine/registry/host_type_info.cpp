/*
 * Reads a host class's meta-object into a THostClassInfo once and caches it for the process,
 * beside a separate catalogue of binder-added extras. The constructor collects properties and
 * sorts a copy by name. It then describes the constructors and the class's own methods other than
 * signals, folding moc's default-argument copies into the full method. Finally it appends the
 * parent's candidates other than constructors, fetched through the same cache. Name lookups go
 * through rtl::LowerCase and walk from the class up through its ancestors.
 */
#include "engine/registry/host_type_info.h"

#include "rtl/string_routines.h"

#include <QObject>

#include <algorithm>
#include <unordered_map>

namespace engine {

QString HostClassName(const QMetaObject *hostClass)
{
    if (!hostClass)
        return QString();
    // Only a name the class gives itself: a derived class has its own name.
    const int info = hostClass->indexOfClassInfo("ScriptName");
    // indexOfClassInfo also finds inherited entries. Only an index at or past classInfoOffset
    // belongs to the class itself, and -1 fails this test as well.
    if (info >= hostClass->classInfoOffset())
        return QString::fromUtf8(hostClass->classInfo(info).value());
    const QString name = QString::fromLatin1(hostClass->className());
    const qsizetype scope = name.lastIndexOf(QLatin1StringView("::"));
    // Example: app::ui::Panel gives Panel.
    return scope < 0 ? name : name.mid(scope + 2);
}

QString HostTypeName(QMetaType type)
{
    if (!type.isValid())
        return QString();
    const QMetaType::TypeFlags flags = type.flags();
    // Only QObject pointers and gadgets have a meta-object that names a host class.
    if (flags.testFlag(QMetaType::PointerToQObject) || flags.testFlag(QMetaType::IsGadget))
        return HostClassName(type.metaObject());
    return QString();
}

const QMetaObject *HostParentClass(const QMetaObject *hostClass)
{
    const QMetaObject *parent = hostClass ? hostClass->superClass() : nullptr;
    // A gadget with no base already gets nullptr from superClass.
    return parent == &QObject::staticMetaObject ? nullptr : parent;
}

namespace {

TMemberVisibility visibilityOf(const QMetaMethod &method)
{
    switch (method.access()) {
    case QMetaMethod::Private:
        return mvPrivate;
    case QMetaMethod::Protected:
        return mvProtected;
    default:
        return mvPublic;
    }
}

std::shared_ptr<THostMethod> describeMethod(const QMetaMethod &method, bool constructor, int constructorIndex)
{
    auto described = std::make_shared<THostMethod>();
    described->Name = constructor ? QStringLiteral("Create") : QString::fromLatin1(method.name());
    described->Class = method.enclosingMetaObject();
    described->Visibility = visibilityOf(method);
    described->IsConstructor = constructor;
    described->ParamCount = method.parameterCount();
    const QList<QByteArray> names = method.parameterNames();
    for (int i = 0; i < described->ParamCount; ++i) {
        // moc keeps "T&" parameters without a type of their own; the caller's
        // storage is passed, so the method can write to it.
        const QByteArray typeName = method.parameterTypeName(i);
        // A non-const reference such as "int&" is passed by reference, and its type is looked up
        // by name without the "&".
        const bool byRef = typeName.endsWith('&') && !typeName.startsWith("const ");
        described->ParamByRef.push_back(byRef);
        described->ParamTypes.push_back(byRef ? QMetaType::fromName(typeName.chopped(1))
                                              : method.parameterMetaType(i));
        described->ParamNames.push_back(QString::fromUtf8(names.value(i)));
    }
    // Constructors have an invalid result type.
    described->ResultType = constructor ? QMetaType() : method.returnMetaType();
    described->Meta = method;
    described->ConstructorIndex = constructorIndex;
    return described;
}

// Cloned marks moc's copies of a method with trailing default parameters removed.
bool isCopyForDefaults(const QMetaMethod &method) { return (method.attributes() & QMetaMethod::Cloned) != 0; }

} // namespace

THostClassInfo::THostClassInfo(const QMetaObject *hostClass)
    : Class(hostClass), ScriptName(HostClassName(hostClass)), Parent(HostParentClass(hostClass)),
      IsGadget(!hostClass->inherits(&QObject::staticMetaObject))
{
    // Properties: QObject's own (objectName) are not script-visible.
    const int firstProperty = IsGadget ? 0 : QObject::staticMetaObject.propertyCount();
    for (int i = firstProperty; i < hostClass->propertyCount(); ++i) {
        const QMetaProperty meta = hostClass->property(i);
        THostProperty property{QString::fromLatin1(meta.name()), meta, meta.metaType()};
        Properties.push_back(property);
        // Indices from propertyOffset on are declared by this class; earlier ones are inherited.
        if (i >= hostClass->propertyOffset())
            DeclaredProperties.push_back(property);
    }
    PublishedProperties = Properties;
    // stable_sort keeps declaration order among names that CompareText treats as equal.
    std::stable_sort(PublishedProperties.begin(), PublishedProperties.end(),
                     [](const THostProperty &a, const THostProperty &b) { return rtl::CompareText(a.Name, b.Name) < 0; });

    // Callable members; moc lists a method with default arguments once per
    // shorter parameter list, right after the full one.
    std::shared_ptr<THostMethod> lastFull;
    auto addCallable = [this, &lastFull](std::shared_ptr<THostMethod> method, bool copy) {
        // Every entry, including the copies, becomes a candidate under its lowercased name.
        candidates_[rtl::LowerCase(method->Name)].push_back(method);
        if (!copy) {
            DeclaredMethods.push_back(method);
            lastFull = std::move(method);
        } else if (lastFull && SameName(lastFull->Name, method->Name)) {
            // Copies follow the full method in shrinking order, so the last one sets the count.
            // Example: f(a, b = 0, c = 0) yields f(a, b) and then f(a), so DefaultCount ends at 3
            // - 1 = 2. DeclaredMethods shares this object and sees the update.
            lastFull->DefaultCount = lastFull->ParamCount - method->ParamCount;
        }
    };
    for (int i = 0; i < hostClass->constructorCount(); ++i) {
        const QMetaMethod meta = hostClass->constructor(i);
        addCallable(describeMethod(meta, true, i), isCopyForDefaults(meta));
    }
    // Starting at methodOffset takes only the methods the class declares, including private and
    // protected ones.
    for (int i = hostClass->methodOffset(); i < hostClass->methodCount(); ++i) {
        const QMetaMethod meta = hostClass->method(i);
        if (meta.methodType() == QMetaMethod::Signal)
            continue;
        addCallable(describeMethod(meta, false, -1), isCopyForDefaults(meta));
    }

    // Inherited candidates follow the class's own. Constructors are not
    // inherited: a parent's constructor would make a parent.
    if (Parent) {
        // The parent's entry already holds its ancestors' candidates, so the order becomes class,
        // parent, grandparent.
        const THostClassInfo &parent = HostClassInfo(Parent);
        for (auto it = parent.candidates_.begin(); it != parent.candidates_.end(); ++it)
            for (const auto &method : it.value())
                if (!method->IsConstructor)
                    candidates_[it.key()].push_back(method);
    }
}

const std::vector<std::shared_ptr<const THostMethod>> &THostClassInfo::Candidates(const QString &name) const
{
    // Returned for unknown names so that callers always receive a reference.
    static const std::vector<std::shared_ptr<const THostMethod>> none;
    auto it = candidates_.constFind(rtl::LowerCase(name));
    return it == candidates_.constEnd() ? none : it.value();
}

namespace {

// Main thread only, like the rest of the engine.
std::unordered_map<const QMetaObject *, std::unique_ptr<THostClassInfo>> &infoCache()
{
    static std::unordered_map<const QMetaObject *, std::unique_ptr<THostClassInfo>> cache;
    return cache;
}

std::unordered_map<const QMetaObject *, THostClassExtras> &extrasCatalogue()
{
    static std::unordered_map<const QMetaObject *, THostClassExtras> catalogue;
    return catalogue;
}

} // namespace

const THostClassInfo &HostClassInfo(const QMetaObject *hostClass)
{
    auto &cache = infoCache();
    auto it = cache.find(hostClass);
    if (it != cache.end())
        return *it->second;
    auto info = std::make_unique<THostClassInfo>(hostClass);
    // Entries are never removed and are owned through unique_ptr, so returned references stay
    // valid across rehashing.
    return *cache.emplace(hostClass, std::move(info)).first->second;
}

const THostClassExtras *HostClassExtras(const QMetaObject *hostClass)
{
    auto &catalogue = extrasCatalogue();
    auto it = catalogue.find(hostClass);
    return it == catalogue.end() ? nullptr : &it->second;
}

// operator[] creates an empty entry on first use, after which HostClassExtras returns non-null for
// that class.
THostClassExtras &MutableHostClassExtras(const QMetaObject *hostClass) { return extrasCatalogue()[hostClass]; }

} // namespace engine
