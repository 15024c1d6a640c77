#include "engine/libraries/scripter_library.h"

#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"

QString TseLibraryClass::LibraryName() const
{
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
            items_.erase(it);
            return;
        }
    }
}

TseLibraryList &LibraryList()
{
    static TseLibraryList list;
    return list;
}

void RegisterLibraryClass(const TseLibraryClass &libraryClass, bool explicitLoad)
{
    LibraryList().Add(libraryClass, explicitLoad);
}
