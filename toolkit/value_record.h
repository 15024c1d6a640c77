#pragma once
// TValue: the platform's typed value record, holding any value (a control's
// Data). Scripts read it through its As... methods.

#include <QMetaType>
#include <QObject>
#include <QVariant>

namespace toolkit {

struct TValue {
    Q_GADGET

public:
    QVariant value;

    TValue() = default;
    explicit TValue(QVariant v) : value(std::move(v)) {}
    static TValue FromVariant(const QVariant &value) { return TValue(value); }

    Q_INVOKABLE bool IsEmpty() const { return !value.isValid() || value.isNull(); }
    // Raises EInvalidCast "Invalid class typecast" when the value is not of
    // that kind (a number for AsInteger, and so on).
    Q_INVOKABLE QString AsString() const;
    Q_INVOKABLE int AsInteger() const;
    Q_INVOKABLE qint64 AsInt64() const;
    Q_INVOKABLE double AsExtended() const;
    Q_INVOKABLE bool AsBoolean() const;
    Q_INVOKABLE QVariant AsVariant() const { return value; }
    // Text of any value; "(empty)" when there is none.
    Q_INVOKABLE QString ToString() const;

    bool operator==(const TValue &other) const { return value == other.value; }
};

} // namespace toolkit
