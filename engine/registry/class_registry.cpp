#include "engine/registry/class_registry.h"

#include "rtl/string_routines.h"

#include <algorithm>

bool SameName(const QString &a, const QString &b)
{
    return a.size() == b.size() && rtl::CompareText(a, b) == 0;
}

namespace {

template <class Item>
int indexOfPointer(const std::vector<std::unique_ptr<Item>> &items, const Item *item)
{
    auto it = std::find_if(items.begin(), items.end(), [item](const auto &p) { return p.get() == item; });
    return it == items.end() ? -1 : int(it - items.begin());
}

template <class Item>
int lastIndexOfName(const std::vector<std::unique_ptr<Item>> &items, const QString &name)
{
    for (int i = int(items.size()) - 1; i >= 0; --i)
        if (SameName(items[std::size_t(i)]->Name(), name))
            return i;
    return -1;
}

} // namespace

int TseProperty::Index() const { return indexOfPointer(owner_->properties_, this); }
int TseMethod::Index() const { return indexOfPointer(owner_->methods_, this); }

int TseClass::Index() const { return owner_->IndexOf(this); }

int TseClass::IndexOfProperty(const QString &name) const { return lastIndexOfName(properties_, name); }

TseProperty *TseClass::PropertyByName(const QString &name) const
{
    const int index = IndexOfProperty(name);
    return index < 0 ? nullptr : properties_[std::size_t(index)].get();
}

TseProperty &TseClass::AddProperty(const QString &name)
{
    return *properties_.emplace_back(std::make_unique<TseProperty>(*this, name));
}

bool TseClass::RemoveProperty(const QString &name)
{
    const int index = IndexOfProperty(name);
    if (index < 0)
        return false;
    properties_.erase(properties_.begin() + index);
    return true;
}

int TseClass::IndexOfMethod(const QString &name) const { return lastIndexOfName(methods_, name); }

TseMethod *TseClass::MethodByName(const QString &name) const
{
    const int index = IndexOfMethod(name);
    return index < 0 ? nullptr : methods_[std::size_t(index)].get();
}

TseMethod &TseClass::AddMethod(const QString &name)
{
    return *methods_.emplace_back(std::make_unique<TseMethod>(*this, name));
}

void TseClass::ClearMembers()
{
    properties_.clear();
    methods_.clear();
}

int TseClasses::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameName(classes_[std::size_t(i)]->Name(), name))
            return i;
    return -1;
}

int TseClasses::IndexOf(const TseClass *entry) const { return indexOfPointer(classes_, entry); }

TseClass *TseClasses::ClassByName(const QString &name) const
{
    const int index = IndexOf(name);
    return index < 0 ? nullptr : classes_[std::size_t(index)].get();
}

TseClass &TseClasses::Add(const QString &name)
{
    return *classes_.emplace_back(std::make_unique<TseClass>(*this, name));
}

void TseClasses::Remove(TseClass *entry)
{
    const int index = IndexOf(entry);
    if (index >= 0)
        classes_.erase(classes_.begin() + index);
}

TseObject &TseObjects::Add(const QString &name, void *instance, TseClass *entry, engine::HandleKind kind)
{
    auto object = std::make_unique<TseObject>();
    object->Name = name;
    object->Instance = instance;
    object->Kind = kind;
    object->seClass = entry;
    return *objects_.emplace_back(std::move(object));
}

int TseObjects::IndexOf(const QString &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameName(objects_[std::size_t(i)]->Name, name))
            return i;
    return -1;
}

void TseObjects::RemoveByClass(const TseClass *entry)
{
    std::erase_if(objects_, [entry](const auto &object) { return object->seClass == entry; });
}
