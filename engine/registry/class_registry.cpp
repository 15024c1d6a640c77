// The class registry: names, the registry's entries, lookups and the loading
// of classes that members need.

#include "engine/registry/class_registry.h"

#include "engine/registry/class_refs.h"
#include "engine/registry/errors.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/record_wrapper.h"
#include "engine/registry/registry_owner.h"
#include "rtl/string_routines.h"

#include <QScopeGuard>

#include <algorithm>

// Lists the type kinds accepted by default: the usual scalar, string, set, class, variant, array
// and method kinds.
TTypeKinds DefaultTypeInfoFilter()
{
    using namespace engine;
    return {tkInteger, tkChar,  tkEnumeration, tkFloat,    tkString, tkSet,   tkClass, tkWChar,
            tkLString, tkWString, tkVariant,   tkArray,    tkInt64,  tkUString, tkMethod};
}

// Names match without regard to case. A length mismatch returns false before the text comparison
// runs.
bool SameName(const QString &a, const QString &b)
{
    return a.size() == b.size() && rtl::CompareText(a, b) == 0;
}

TseClass &LateBoundClass()
{
    // The handle table goes after the holder, so the entry can release its
    // handle when the process ends.
    static engine::HandleTable &handles = engine::HandleTable::instance();
    // Function-local statics are destroyed in reverse order of construction. Because the handle
    // table is obtained first, it is destroyed after the holder, and the entry's destructor can
    // still release its handle.
    static TseClasses holder;
    static TseClass &entry = holder.Add(QStringLiteral("LateBoundClass"));
    (void)handles;
    return entry;
}

namespace {
// The host class set through SetScripterLibraryClass. It stays null until that call is made.
const QMetaObject *libraryClass = nullptr;
} // namespace

void SetScripterLibraryClass(const QMetaObject *hostClass) { libraryClass = hostClass; }
const QMetaObject *ScripterLibraryClass() { return libraryClass; }

TseDataDef &TseDataDefs::Add(const QString &name, engine::TseTypeKind dataType, TseArgumentModifier modifier)
{
    // Any pending count or hint text is applied first. This way the new definition is appended
    // after those entries, and a later read of the pending state cannot truncate or overwrite it.
    readPending();
    TseDataDef &def = items_.emplace_back();
    def.Name = name;
    def.DataType = dataType;
    def.Modifier = modifier;
    return def;
}

void TseDataDefs::SetHints(const QString &hints, int argCount)
{
    // Empty or all-blank text is ignored and leaves any earlier pending hints in place.
    if (std::all_of(hints.begin(), hints.end(), [](QChar c) { return c.isSpace(); }))
        return;
    // A text given over an unread one applies on top of it, as it would
    // have had the first been read at once.
    if (!pendingHints_.isNull())
        readPending();
    // The text is only stored here. readHints parses it on the next readPending or
    // SetVarModifiers.
    pendingHints_ = hints;
    pendingArgCount_ = argCount;
}

void TseDataDefs::Resize(int count)
{
    // While nothing exists yet, the count is only recorded, and makePendingDefinitions creates the
    // entries later. Otherwise the resize happens at once, after pending state has been applied.
    if (items_.empty() && pendingHints_.isNull()) {
        pendingCount_ = count;
        return;
    }
    readPending();
    items_.resize(std::size_t(count));
}

std::uint32_t TseDataDefs::ByRefMask() const
{
    // Bit i is set for each moVar argument, and indexes wrap modulo 32. For example, modifiers
    // none, var, var give 0b110 = 6, and argument 32 would share bit 0 with argument 0.
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].Modifier == moVar)
            mask |= 1u << (i % 32);
    return mask;
}

void TseDataDefs::makePendingDefinitions() const
{
    // A pendingCount_ of -1 means no deferred count is waiting.
    if (pendingCount_ < 0)
        return;
    items_.resize(std::size_t(pendingCount_));
    pendingCount_ = -1;
}

void TseDataDefs::readPendingSlow() const
{
    // The count goes first, so that hint parsing can then resize to its own argument count.
    makePendingDefinitions();
    if (!pendingHints_.isNull())
        readHints();
}

void TseDataDefs::SetVarModifiers(int count, std::span<const int> varIndexes)
{
    // Pending hints are read only when their argument count differs from `count`. When the counts
    // match, the hints stay pending and still apply later.
    makePendingDefinitions();
    if (pendingArgCount_ != count)
        readPending();
    items_.resize(std::size_t(count));
    for (TseDataDef &def : items_)
        def.Modifier = moNone;
    // Out-of-range indexes are skipped. For example, count 3 with indexes {2, 5} marks only the
    // third definition as moVar, and all others get moNone.
    for (int index : varIndexes)
        if (index >= 0 && index < count)
            items_[std::size_t(index)].Modifier = moVar;
}

void TseDataDefs::readHints() const
{
    const QString text = pendingHints_.trimmed();
    const int argCount = pendingArgCount_;
    // The pending text is cleared before parsing, so readPendingSlow will not parse it a second
    // time.
    pendingHints_ = QString();
    items_.resize(std::size_t(argCount));
    // Each piece has the form "name: type = default". For example, "A: Integer = 5; B" with
    // argCount 2 gives A with type Integer and default "5", and B with only a name. Pieces beyond
    // argCount are ignored, and missing pieces leave definitions unnamed.
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (int i = 0; i < argCount && i < pieces.size(); ++i) {
        QString rest = pieces[i];
        TseDataDef &def = items_[std::size_t(i)];
        // '=' is split off before ':', so a colon inside a default value stays part of the
        // default.
        const int equals = int(rest.indexOf(QLatin1Char('=')));
        if (equals >= 0) {
            def.DefaultValueText = rest.mid(equals + 1).trimmed();
            rest.truncate(equals);
        }
        const int colon = int(rest.indexOf(QLatin1Char(':')));
        if (colon >= 0) {
            def.DataTypeName = rest.mid(colon + 1).trimmed();
            rest.truncate(colon);
        }
        def.Name = rest.trimmed();
    }
}

// ---- search helpers ----------------------------------------------------------------

namespace {

template <class Item>
int indexOfPointer(const std::vector<std::unique_ptr<Item>> &items, const Item *item)
{
    // This is a linear search by identity. It returns -1 when the pointer is not held.
    auto it = std::find_if(items.begin(), items.end(), [item](const auto &p) { return p.get() == item; });
    return it == items.end() ? -1 : int(it - items.begin());
}

template <class Item>
int lastIndexOfName(const std::vector<std::unique_ptr<Item>> &items, const QString &name)
{
    // The length first, here: a registry's classes hold a hundred members
    // and more, and each definition looks its name up among them.
    const qsizetype length = name.size();
    // The search runs from the end, so when names repeat, the most recently added member wins.
    for (int i = int(items.size()) - 1; i >= 0; --i) {
        const QString &itemName = items[std::size_t(i)]->Name();
        if (itemName.size() == length && SameName(itemName, name))
            return i;
    }
    return -1;
}

// The item at `index` when it has that name, else the nearest one of that
// name: index - 1, index + 1, index - 2, index + 2 ... until both ends are
// passed.
template <class Item>
Item *nearestByName(const std::vector<std::unique_ptr<Item>> &items, int index, const QString &name)
{
    // For example, with index 5 and count 8, the order checked is 5, 4, 6, 3, 7, 2, 1, 0.
    const int count = int(items.size());
    auto at = [&](int i) -> Item * {
        if (i < 0 || i >= count)
            return nullptr;
        Item *item = items[std::size_t(i)].get();
        return SameName(item->Name(), name) ? item : nullptr;
    };
    if (Item *item = at(index))
        return item;
    // A stored index can come from a damaged image: start the search inside
    // the list so the distances below neither overflow nor run for billions.
    index = std::clamp(index, -1, count);
    // After clamping, an index of 1000 with count 8 becomes 8, and the search then walks down
    // through 7, 6 and so on to 0.
    for (int distance = 1; index - distance >= 0 || index + distance < count; ++distance) {
        if (Item *item = at(index - distance))
            return item;
        if (Item *item = at(index + distance))
            return item;
    }
    return nullptr;
}

} // namespace

// ---- TseClasses ---------------------------------------------------------------------

TseClasses::TseClasses(IRegistryOwner *owner)
    : owner_(owner), recordWrappers_(std::make_unique<engine::TRecordWrappers>())
{
}

TseClasses::~TseClasses()
{
    // Wrappers first: their handles go before anything else of the registry.
    recordWrappers_.reset();
    // Later entries first, so descendants unlink before their ancestors go.
    while (!classes_.empty())
        classes_.pop_back();
}

// Without an owner, resolution is never deferred.
bool TseClasses::DeferObjectResolution() const { return owner_ && owner_->GetDeferObjectResolution(); }

const QHash<QString, TseClass *> &TseClasses::nameIndex() const
{
    // The name index is a lazy cache keyed by lowercased name. Remove and SetName mark it invalid,
    // and it is rebuilt here on the next lookup.
    if (!nameIndexValid_) {
        nameIndex_.clear();
        // From the last to the first, so the first entry of a name stays.
        for (auto it = classes_.rbegin(); it != classes_.rend(); ++it)
            nameIndex_.insert(rtl::LowerCase((*it)->Name()), it->get());
        nameIndexValid_ = true;
    }
    return nameIndex_;
}

int TseClasses::IndexOf(const QString &name) const
{
    // This goes through ClassByName, so it can invoke OnClassNotFound and register a class as a
    // side effect.
    TseClass *entry = ClassByName(name);
    return entry ? IndexOf(entry) : -1;
}

int TseClasses::IndexOf(const TseClass *entry) const { return indexOfPointer(classes_, entry); }

TseClass *TseClasses::findByName(const QString &name) const { return nameIndex().value(rtl::LowerCase(name)); }

TseClass *TseClasses::ClassByName(const QString &name) const
{
    if (TseClass *entry = findByName(name))
        return entry;
    // resolving_ holds the names whose handler is currently running. A lookup of the same name
    // from inside the handler therefore returns null instead of recursing. The scope guard pops
    // the name again, including when the handler throws.
    if (!OnClassNotFound || name.isEmpty() || resolving_.contains(name, Qt::CaseInsensitive))
        return nullptr;
    resolving_.append(name);
    const auto done = qScopeGuard([this] { resolving_.removeLast(); });
    // A lookup only reads the registry, unless the host defines the class now.
    return OnClassNotFound(const_cast<TseClasses &>(*this), name) ? findByName(name) : nullptr;
}

TseClass *TseClasses::ClassNear(int index, const QString &name) const { return nearestByName(classes_, index, name); }

TseClass *TseClasses::ClassByHostClass(const QMetaObject *hostClass) const
{
    // A null host class gives null without consulting the handler.
    return hostClass ? ClassByName(engine::HostClassName(hostClass)) : nullptr;
}

TseClass &TseClasses::Add(const QString &name)
{
    // Duplicate names are allowed. The cached index keeps the first entry of a name, which matches
    // the order nameIndex rebuilds in.
    TseClass &entry = *classes_.emplace_back(std::make_unique<TseClass>(*this, name));
    ++generation_;
    if (nameIndexValid_ && !nameIndex_.contains(rtl::LowerCase(name)))
        nameIndex_.insert(rtl::LowerCase(name), &entry);
    return entry;
}

TseClass &TseClasses::FindOrAdd(const QString &name)
{
    // This uses findByName rather than ClassByName, so OnClassNotFound is not asked before a new
    // entry is added.
    TseClass *entry = findByName(name);
    return entry ? *entry : Add(name);
}

void TseClasses::Remove(TseClass *entry)
{
    const int index = IndexOf(entry);
    // A pointer that the registry does not hold is ignored.
    if (index < 0)
        return;
    // `gone` keeps the class alive until return. This lets the other classes and the default
    // instances compare their pointers against it before its destructor runs.
    std::unique_ptr<TseClass> gone = std::move(classes_[std::size_t(index)]);
    classes_.erase(classes_.begin() + index);
    nameIndexValid_ = false;
    ++generation_;
    NoteLayoutRemoval();
    for (const auto &other : classes_)
        other->forgetClass(gone.get());
    // The scripter's default instances of the class go with it.
    if (owner_)
        owner_->DefaultInstances().RemoveByClass(gone.get());
}

int TseClasses::ImplicitClassCount() const
{
    return int(std::count_if(classes_.begin(), classes_.end(), [](const auto &entry) { return entry->IsImplicit(); }));
}

bool TseClasses::TestCheckLoaded(const QMetaObject *hostClass, TseClass *&currentClass, const QString &className)
{
    // An empty className falls back to the host class's own name.
    const QString name = className.isEmpty() ? engine::HostClassName(hostClass) : className;
    TseClass *entry = ClassByName(name);
    // When a registered class already carries a ClassRef, it is reused and the result is false. In
    // every other case the class is defined now and the result is true.
    if (entry && entry->ClassRef) {
        currentClass = entry;
        return false;
    }
    currentClass = AutoLoadClassUsingRTTI ? DefineClass(hostClass, TDefineClassOptions(), name)
                                          : DefineClass(hostClass, name);
    return true;
}

// ---- TseClass: life and lookups ----------------------------------------------------------

TseClass::TseClass(TseClasses &owner, QString name)
    : LibContext(owner.LibraryNameUnderRegistration), owner_(&owner), name_(std::move(name))
{
}

TseClass::~TseClass()
{
    // Descendants keep raw ancestor pointers, so these are cleared here to keep them from pointing
    // at a destroyed class.
    UnlinkFromAncestor();
    for (TseClass *descendant : descendants_)
        descendant->ancestor_ = nullptr;
    engine::HandleTable::instance().release(this);
}

// This is a linear search through the owner's list, and it returns -1 if the class has been
// detached.
int TseClass::Index() const { return owner_->IndexOf(this); }

void TseClass::SetName(const QString &name)
{
    // A rename invalidates the owner's name index and bumps its generation. An identical name
    // changes neither.
    if (name == name_)
        return;
    name_ = name;
    owner_->nameIndexValid_ = false;
    ++owner_->generation_;
}

// Every pointer to the removed class is cleared: the ancestor link, descendant entries, property
// virtual classes and method result classes.
void TseClass::forgetClass(const TseClass *gone)
{
    if (ancestor_ == gone)
        ancestor_ = nullptr;
    std::erase(descendants_, gone);
    for (const auto &property : properties_)
        if (property->VirtualClass == gone)
            property->VirtualClass = nullptr;
    for (const auto &method : methods_)
        if (method->ResultVirtualClass == gone)
            method->ResultVirtualClass = nullptr;
}

int TseClass::IndexOfProperty(const QString &name) const { return lastIndexOfName(properties_, name); }

TseProperty *TseClass::PropertyByName(const QString &name) const
{
    const int index = IndexOfProperty(name);
    return index < 0 ? nullptr : properties_[std::size_t(index)].get();
}

TseProperty *TseClass::ClassPropertyByName(const QString &name) const
{
    // Only members flagged IsClassProp are considered, and the last match wins, as in the other
    // lookups.
    for (int i = PropertyCount() - 1; i >= 0; --i) {
        TseProperty &property = *properties_[std::size_t(i)];
        if (property.IsClassProp && SameName(property.Name(), name))
            return &property;
    }
    return nullptr;
}

int TseClass::IndexOfMethod(const QString &name) const { return lastIndexOfName(methods_, name); }

TseMethod *TseClass::MethodByName(const QString &name) const
{
    const int index = IndexOfMethod(name);
    return index < 0 ? nullptr : methods_[std::size_t(index)].get();
}

TseMethod *TseClass::ClassMethodByName(const QString &name) const
{
    for (int i = MethodCount() - 1; i >= 0; --i) {
        TseMethod &method = *methods_[std::size_t(i)];
        if (method.IsClassMethod && SameName(method.Name(), name))
            return &method;
    }
    return nullptr;
}

TseProperty *TseClass::PropertyNear(int index, const QString &name) const
{
    return nearestByName(properties_, index, name);
}

TseMethod *TseClass::MethodNear(int index, const QString &name) const { return nearestByName(methods_, index, name); }

TseClass *TseClass::CastFromString(const QString &className)
{
    // The walk goes from this class up through its ancestors. For a chain C -> B -> A, asking C
    // for "a" returns A, and an unrelated name returns null.
    for (TseClass *entry = this; entry; entry = entry->ancestor_)
        if (SameName(entry->Name(), className))
            return entry;
    return nullptr;
}

bool TseClass::IsDefaultInstance() const
{
    // Without a registry owner there are no default instances, so the result is false.
    IRegistryOwner *owner = owner_->Owner();
    if (!owner)
        return false;
    TseObjects &instances = owner->DefaultInstances();
    for (int i = 0; i < instances.Count(); ++i)
        if (instances.Items(i).seClass == this)
            return true;
    return false;
}

// ---- TseClass: raw members ------------------------------------------------------------------

TseProperty &TseClass::AddProperty(const QString &name)
{
    // No duplicate check is made here. Name lookups later return the last member added under a
    // name.
    ++membersVersion_;
    return *properties_.emplace_back(std::make_unique<TseProperty>(*this, name));
}

TseMethod &TseClass::AddMethod(const QString &name)
{
    ++membersVersion_;
    return *methods_.emplace_back(std::make_unique<TseMethod>(*this, name));
}

TseProperty &TseClass::newProperty(const QString &name)
{
    // Unlike AddProperty, this tags the member with the library currently being registered.
    TseProperty &property = AddProperty(name);
    property.LibContext = owner_->LibraryNameUnderRegistration;
    return property;
}

TseMethod &TseClass::newMethod(const QString &name)
{
    TseMethod &method = AddMethod(name);
    method.LibContext = owner_->LibraryNameUnderRegistration;
    return method;
}

bool TseClass::RemoveProperty(const QString &name)
{
    const int index = IndexOfProperty(name);
    if (index < 0)
        return false;
    // The default property is cleared along with the property, so it never points at a destroyed
    // entry.
    if (defaultProperty_ == properties_[std::size_t(index)].get())
        defaultProperty_ = nullptr;
    properties_.erase(properties_.begin() + index);
    noteMemberRemoval();
    return true;
}

bool TseClass::RemoveMethod(const QString &name)
{
    const int index = IndexOfMethod(name);
    if (index < 0)
        return false;
    methods_.erase(methods_.begin() + index);
    noteMemberRemoval();
    return true;
}

bool TseClass::RemoveMember(const TseProperty *property)
{
    const auto it = std::find_if(properties_.begin(), properties_.end(),
                                 [property](const auto &held) { return held.get() == property; });
    if (it == properties_.end())
        return false;
    if (defaultProperty_ == property)
        defaultProperty_ = nullptr;
    properties_.erase(it);
    noteMemberRemoval();
    return true;
}

bool TseClass::RemoveMember(const TseMethod *method)
{
    const auto it =
        std::find_if(methods_.begin(), methods_.end(), [method](const auto &held) { return held.get() == method; });
    if (it == methods_.end())
        return false;
    methods_.erase(it);
    noteMemberRemoval();
    return true;
}

void TseClass::noteMemberRemoval()
{
    // Both counters are bumped and the owner is told. Removal differs from addition, which only
    // bumps membersVersion_.
    ++membersVersion_;
    ++memberRemovals_;
    owner_->NoteMemberRemoval();
}

void TseClass::ClearMembers()
{
    noteMemberRemoval();
    defaultProperty_ = nullptr;
    properties_.clear();
    methods_.clear();
}

// ---- TseObject / TseObjects ----------------------------------------------------------------

TseObject::~TseObject() { QObject::disconnect(destroyed_); }

void TseObject::SetInstance(void *instance, engine::HandleKind kind)
{
    // The previous destroyed-connection is dropped first, so an old object's destruction cannot
    // null the new instance.
    QObject::disconnect(destroyed_);
    Instance = instance;
    Kind = kind;
    // Only QtObject instances are tracked. Destroying the object sets Instance to null, while
    // other kinds are stored as they are.
    if (kind == engine::HandleKind::QtObject && instance)
        destroyed_ = QObject::connect(static_cast<QObject *>(instance), &QObject::destroyed,
                                      [this] { Instance = nullptr; });
}

void TseObject::SetClass(TseClasses &classes, const QMetaObject *hostClass)
{
    const QString name = engine::HostClassName(hostClass);
    TseClass *entry = classes.ClassByName(name);
    // An unknown host class name raises a definition error that names the class.
    if (!entry)
        seDefinitionError(QStringLiteral("Undefined default instance class '%1'").arg(name));
    seClass = entry;
}

void TseObject::Assign(const TseObject &source)
{
    Name = source.Name;
    seClass = source.seClass;
    // Going through SetInstance gives this object its own destroyed-connection instead of the
    // source's.
    SetInstance(source.Instance, source.Kind);
}

TseObject &TseObjects::Add(const QString &name, QObject *instance, TseClass *entry)
{
    return Add(name, instance, entry, engine::HandleKind::QtObject);
}

TseObject &TseObjects::Add(const QString &name, void *instance, TseClass *entry, engine::HandleKind kind)
{
    auto object = std::make_unique<TseObject>();
    object->Name = name;
    object->SetInstance(instance, kind);
    object->seClass = entry;
    return *objects_.emplace_back(std::move(object));
}

void RaiseInvalidDefaultInstance() { seDefinitionError(QStringLiteral("Invalid veVaruzo default instance")); }

TseObject &TseObjects::Add(QObject *instance, const QString &name, const QString &className)
{
    // A null instance is reported as an invalid default instance before its meta-object is read.
    if (!instance)
        RaiseInvalidDefaultInstance();
    const QMetaObject *hostClass = instance->metaObject();
    const QString instanceName = name.isEmpty() ? engine::HostClassName(hostClass) : name;
    // If an instance of that name already exists, it is returned and the new pointer is not
    // stored.
    const int existing = IndexOf(instanceName);
    if (existing >= 0)
        return Items(existing);
    TseClass *entry = nullptr;
    // Without a class registry, the instance is stored with no class.
    if (classes_) {
        if (classes_->AutoLoadClassUsingRTTI)
            entry = classes_->DefineClass(hostClass, TDefineClassOptions(), QString());
        else
            entry = classes_->DefineClass(hostClass, className);
    }
    return Add(instanceName, instance, entry, engine::HandleKind::QtObject);
}

int TseObjects::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameName(objects_[std::size_t(i)]->Name, name))
            return i;
    return -1;
}

int TseObjects::FindInstanceByMethodName(const QString &methodName, TseMethod *&method) const
{
    // The search runs from the newest instance, so a later default instance hides an earlier one
    // that has the same method. On a miss, `method` is set to null and -1 is returned.
    for (int i = Count() - 1; i >= 0; --i) {
        TseClass *entry = objects_[std::size_t(i)]->seClass;
        if (TseMethod *found = entry ? entry->MethodByName(methodName) : nullptr) {
            method = found;
            return i;
        }
    }
    method = nullptr;
    return -1;
}

int TseObjects::FindInstanceByPropertyName(const QString &propertyName, TseProperty *&property) const
{
    // This works like FindInstanceByMethodName, but matches properties instead.
    for (int i = Count() - 1; i >= 0; --i) {
        TseClass *entry = objects_[std::size_t(i)]->seClass;
        if (TseProperty *found = entry ? entry->PropertyByName(propertyName) : nullptr) {
            property = found;
            return i;
        }
    }
    property = nullptr;
    return -1;
}

int TseObjects::FindInstanceByClassName(const QString &className) const
{
    // Instances without a class are skipped.
    for (int i = Count() - 1; i >= 0; --i) {
        const TseClass *entry = objects_[std::size_t(i)]->seClass;
        if (entry && SameName(entry->Name(), className))
            return i;
    }
    return -1;
}

void TseObjects::RemoveByClass(const TseClass *entry)
{
    // The registry is told about a layout removal only when something was actually erased.
    if (std::erase_if(objects_, [entry](const auto &object) { return object->seClass == entry; }) > 0)
        noteRemoval();
}

bool TseObjects::Remove(const QString &name)
{
    const int index = IndexOf(name);
    if (index < 0)
        return false;
    objects_.erase(objects_.begin() + index);
    noteRemoval();
    return true;
}

void TseObjects::Clear()
{
    // Clearing an empty list does not report a removal.
    if (!objects_.empty())
        noteRemoval();
    objects_.clear();
}

void TseObjects::noteRemoval()
{
    // Without a registry there is nothing to notify.
    if (classes_)
        classes_->NoteLayoutRemoval();
}
