#include "engine/compiler/labels.h"

#include "rtl/string_routines.h"

TLabelSpec &TLabelList::FindOrCreate(const QString &name)
{
    const QString key = rtl::UpperCase(name);
    if (TLabelSpec *label = byName_.value(key))
        return *label;
    auto label = std::make_unique<TLabelSpec>();
    label->Name = name;
    TLabelSpec &result = *label;
    labels_.push_back(std::move(label));
    byName_.insert(key, &result);
    return result;
}

TLabelSpec *TLabelList::Find(const QString &name) const { return byName_.value(rtl::UpperCase(name)); }

void TLabelList::Clear()
{
    byName_.clear();
    labels_.clear();
}
