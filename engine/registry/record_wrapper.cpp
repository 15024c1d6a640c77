/*
 * Keeps record wrappers in a map keyed by their own address. Create stores each new wrapper there,
 * Free erases it, and destroying the collection destroys every wrapper still in it. Each wrapper
 * releases its handle-table entry when it is destroyed.
 */
#include "engine/registry/record_wrapper.h"

#include "engine/registry/handles.h"
#include "engine/registry/host_type_info.h"

namespace engine {

TGenericRecordWrapper::TGenericRecordWrapper(TRecordWrappers &owner, QVariant record)
    : owner_(&owner), record_(std::move(record))
{
}

// Both Free and the owner's destructor end here, so the handle entry goes with the wrapper either
// way.
TGenericRecordWrapper::~TGenericRecordWrapper() { HandleTable::instance().release(this); }

QString TGenericRecordWrapper::RecordTypeName() const { return HostTypeName(record_.metaType()); }

TGenericRecordWrapper *TGenericRecordWrapper::FromValue(const Value &value)
{
    return VariantToObjectRef(value).as<TGenericRecordWrapper>(HandleKind::RecordWrapper);
}

TRecordWrappers::~TRecordWrappers() = default;

TGenericRecordWrapper &TRecordWrappers::Create(const QVariant &record)
{
    auto wrapper = std::make_unique<TGenericRecordWrapper>(*this, record);
    // A copy of its own, never shared with the record it came from.
    wrapper->Rec();
    // The reference is taken before the unique_ptr moves into the map; after that, only the map
    // owns the wrapper.
    TGenericRecordWrapper &made = *wrapper;
    wrappers_.emplace(&made, std::move(wrapper));
    return made;
}

Value TRecordWrappers::CreateValue(const QVariant &record)
{
    return ObjectToVariant(&Create(record), HandleKind::RecordWrapper);
}

Value TRecordWrappers::CreateEmptyValue(QMetaType recordType) { return CreateValue(QVariant(recordType)); }

void TRecordWrappers::Free(TGenericRecordWrapper *wrapper) { wrappers_.erase(wrapper); }

} // namespace engine
