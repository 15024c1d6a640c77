#pragma once
// Record wrappers: how scripts hold records of the host.
//
// A record (a Q_GADGET value type) reaches a script as an object value that
// refers to a TGenericRecordWrapper holding a copy of the record, so two
// wrappers made from the same record are independent. A script frees a
// wrapper with "Free"; every wrapper a scripter's scripts made that is still
// alive goes with the scripter (its registry's TRecordWrappers), so a script
// that reads record properties in a loop and never frees them does not make
// the process grow for longer than the scripter lives.

#include "engine/registry/value.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <unordered_map>

namespace engine {

class TRecordWrappers;

class TGenericRecordWrapper {
    Q_GADGET

public:
    TGenericRecordWrapper(TRecordWrappers &owner, QVariant record);
    ~TGenericRecordWrapper();
    TGenericRecordWrapper(const TGenericRecordWrapper &) = delete;
    TGenericRecordWrapper &operator=(const TGenericRecordWrapper &) = delete;

    QMetaType RecordType() const { return record_.metaType(); }
    // The script name of the record type.
    QString RecordTypeName() const;
    const QVariant &RecordValue() const { return record_; }
    // The record data, for reading and writing in place.
    void *Rec() { return record_.data(); }
    const void *Rec() const { return record_.constData(); }
    TRecordWrappers &Owner() const { return *owner_; }

    // The wrapper an object value refers to; nullptr for anything else.
    static TGenericRecordWrapper *FromValue(const Value &value);

private:
    TRecordWrappers *owner_;
    QVariant record_;
};

class TRecordWrappers {
public:
    TRecordWrappers() = default;
    ~TRecordWrappers();
    TRecordWrappers(const TRecordWrappers &) = delete;
    TRecordWrappers &operator=(const TRecordWrappers &) = delete;

    // A new wrapper holding a copy of the record.
    TGenericRecordWrapper &Create(const QVariant &record);
    // The same as an object value.
    Value CreateValue(const QVariant &record);
    // A new wrapper holding a zero-initialised record of the type.
    Value CreateEmptyValue(QMetaType recordType);
    // Frees a wrapper made here; its object values read as nil from now on.
    void Free(TGenericRecordWrapper *wrapper);
    int Count() const { return int(wrappers_.size()); }

private:
    std::unordered_map<const TGenericRecordWrapper *, std::unique_ptr<TGenericRecordWrapper>> wrappers_;
};

} // namespace engine
