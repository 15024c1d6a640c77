/*
 * Names library classes and keeps the process-wide list of them. LibraryNameOf prefers a
 * LibraryName class-info declared on the class itself, else strips one leading T or t from the
 * host class name; both TseLibraryClass and TseScripterLibrary answer through it.
 * RegisterLibraryClass places each new class by rank, so the engine's named libraries keep a fixed
 * order ahead of all others, and classes of equal rank stay in registration order.
 */
#include "engine/libraries/scripter_library.h"

#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"

#include <algorithm>

QString TseLibraryClass::LibraryName() const
{
    // A default-constructed class has no meta-object and answers an empty name.
    return meta_ ? TseScripterLibrary::LibraryNameOf(*meta_) : QString();
}

TseScripterLibrary::TseScripterLibrary(IScripter &scripter) : owner_(&scripter) {}

TseScripterLibrary::~TseScripterLibrary() = default;

void TseScripterLibrary::Finalize() {}

QString TseScripterLibrary::LibraryNameOf(const QMetaObject &libraryClass)
{
    const int declared = libraryClass.indexOfClassInfo("LibraryName");
    // An inherited declaration names the ancestor's library, not this one.
    if (declared >= libraryClass.classInfoOffset())
        return QString::fromUtf8(libraryClass.classInfo(declared).value());
    // Only one leading letter goes: TTimer gives Timer.
    const QString name = engine::HostClassName(&libraryClass);
    if (name.startsWith(QLatin1Char('T')) || name.startsWith(QLatin1Char('t')))
        return name.mid(1);
    return name;
}

QString TseScripterLibrary::LibraryName() const { return LibraryNameOf(*metaObject()); }

// ---- the list ----------------------------------------------------------------------------

void TseLibraryList::Add(const TseLibraryClass &libraryClass, bool explicitLoad)
{
    items_.push_back(TseLibraryListItem{libraryClass, explicitLoad});
}

void TseLibraryList::Insert(int index, const TseLibraryClass &libraryClass, bool explicitLoad)
{
    // Out-of-range positions are clamped: a negative index inserts first, one past the end
    // appends.
    index = std::clamp(index, 0, Count());
    items_.insert(items_.begin() + index, TseLibraryListItem{libraryClass, explicitLoad});
}

int TseLibraryList::IndexOf(const QMetaObject *libraryClass) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[std::size_t(i)].LibraryClass.Meta() == libraryClass)
            return i;
    return -1;
}

const TseLibraryListItem *TseLibraryList::FindByLibraryName(const QString &name) const
{
    for (const TseLibraryListItem &item : items_)
        if (SameName(item.LibraryClass.LibraryName(), name))
            return &item;
    return nullptr;
}

void TseLibraryList::Remove(const QMetaObject *libraryClass)
{
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->LibraryClass.Meta() == libraryClass) {
            // Returns at once, as the iterator is invalid after erase.
            items_.erase(it);
            return;
        }
    }
}

TseLibraryList &LibraryList()
{
    // Built on first use, so registration from another file's static initializer finds the list
    // ready.
    static TseLibraryList list;
    return list;
}

namespace {

// Where a library stands in the list: the engine's own by their fixed order,
// the others after them.
int listRank(const TseLibraryClass &libraryClass)
{
    static const QStringList engineOrder = {QStringLiteral("General"), QStringLiteral("_DLL_"), QStringLiteral("Math"),
                                            QStringLiteral("MorvaneLib")};
    const QString name = libraryClass.LibraryName();
    // Ranks 0 to 3 for the four engine names, compared with SameName.
    for (int i = 0; i < engineOrder.size(); ++i)
        if (SameName(engineOrder[i], name))
            return i;
    // Every other library shares the rank after the engine's own.
    return int(engineOrder.size());
}

} // namespace

void RegisterLibraryClass(const TseLibraryClass &libraryClass, bool explicitLoad)
{
    TseLibraryList &list = LibraryList();
    // Already listed: nothing changes, not even the explicit-load flag.
    if (list.IndexOf(libraryClass.Meta()) >= 0)
        return;
    const int rank = listRank(libraryClass);
    int index = 0;
    // Goes after every item of lower or equal rank. Example: with General, Math, X listed (ranks
    // 0, 2, 4), registering _DLL_ (rank 1) stops at Math and inserts at index 1.
    while (index < list.Count() && listRank(list.Items(index).LibraryClass) <= rank)
        ++index;
    list.Insert(index, libraryClass, explicitLoad);
}
