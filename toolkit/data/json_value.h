#pragma once
// The JSON values scripts build and parse: TJSONValue and its kinds (string,
// number, true, false, null, object, array) and the name/value pairs of an
// object. A value belongs to the object, pair or array it was added to and
// is freed with it; freeing such a part on its own is refused, so nothing
// is freed twice. Objects keep their members in the order they were added
// or read, and texts are written by nlohmann's ordered JSON.
//
// ToString writes compact JSON as it is; ToJSON writes the same with every
// character outside ASCII as a \u escape. Value is a scalar's text (a
// string unquoted, a number as it was read or in the invariant notation,
// "true", "false", "null") and empty for objects and arrays. An object may
// hold a name twice, as the texts it reads may.

#include "rtl/exception.h"
#include "toolkit/component.h"

#include <memory>
#include <vector>

namespace toolkit {

// Arrays and objects nested deeper than this do not parse: the limit the
// program's other JSON readers keep, as every JSON text from outside may be
// hostile.
inline constexpr int kMaxJsonValueDepth = 512;

RTL_DECLARE_EXCEPTION(EJSONException, rtl::Exception)
RTL_DECLARE_EXCEPTION(EJSONParseException, EJSONException)

class TJSONAncestor : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(bool Null READ IsNull)

public:
    Q_INVOKABLE QString ToString() const;
    Q_INVOKABLE QString ToJSON() const;
    virtual bool IsNull() const { return false; }

    // The JSON text, with characters outside ASCII escaped or not.
    virtual QString text(bool asciiOnly) const = 0;

protected:
    friend class TJSONObject;
    friend class TJSONArray;
    friend class TJSONPair;
    // Makes this value a part of `whole` (or free-standing again).
    void adoptBy(TPersistent *whole) { setPartOf(whole); }
    bool isOwned() const { return isPart(); }
};

class TJSONValue : public TJSONAncestor {
    Q_OBJECT

public:
    Q_INVOKABLE virtual QString Value() const { return QString(); }

    // nil for text that is not JSON; with RaiseExc, EJSONParseException
    // naming the line and column instead. The caller frees the value.
    static TJSONValue *ParseJSONValue(const QString &Data);
    static TJSONValue *ParseJSONValue(const QString &Data, bool UseBool, bool RaiseExc);
    static std::unique_ptr<TJSONValue> parse(const QString &text, bool raiseError);
};

class TJSONString : public TJSONValue {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TJSONString(const QString &AValue = QString()) : value_(AValue) {}
    QString Value() const override { return value_; }
    QString text(bool asciiOnly) const override;

private:
    QString value_;
};

class TJSONNumber : public TJSONValue {
    Q_OBJECT
    Q_PROPERTY(int AsInt READ AsInt)
    Q_PROPERTY(qint64 AsInt64 READ AsInt64)
    Q_PROPERTY(double AsDouble READ AsDouble)

public:
    // Written as FloatToStr writes it, with "." (whole numbers without a
    // fraction).
    Q_INVOKABLE explicit TJSONNumber(double ANumber);
    explicit TJSONNumber(qint64 ANumber) : text_(QString::number(ANumber)) {}
    // A number as a JSON text gave it.
    static std::unique_ptr<TJSONNumber> fromText(const QString &text);

    QString Value() const override { return text_; }
    // Raise EConvertError when the number does not fit.
    int AsInt() const;
    qint64 AsInt64() const;
    double AsDouble() const;
    QString text(bool) const override { return text_; }

private:
    TJSONNumber() = default;
    QString text_;
};

class TJSONBool : public TJSONValue {
    Q_OBJECT
    Q_PROPERTY(bool AsBoolean READ AsBoolean)

public:
    Q_INVOKABLE explicit TJSONBool(bool AValue) : value_(AValue) {}
    bool AsBoolean() const { return value_; }
    QString Value() const override { return value_ ? QStringLiteral("true") : QStringLiteral("false"); }
    QString text(bool) const override { return Value(); }

private:
    bool value_;
};

class TJSONTrue : public TJSONBool {
    Q_OBJECT

public:
    Q_INVOKABLE TJSONTrue() : TJSONBool(true) {}
};

class TJSONFalse : public TJSONBool {
    Q_OBJECT

public:
    Q_INVOKABLE TJSONFalse() : TJSONBool(false) {}
};

class TJSONNull : public TJSONValue {
    Q_OBJECT

public:
    Q_INVOKABLE TJSONNull() = default;
    bool IsNull() const override { return true; }
    QString Value() const override { return QStringLiteral("null"); }
    QString text(bool) const override { return Value(); }
};

class TJSONPair : public TJSONAncestor {
    Q_OBJECT
    Q_PROPERTY(toolkit::TJSONString *JsonString READ JsonString)
    Q_PROPERTY(toolkit::TJSONValue *JsonValue READ JsonValue)

public:
    // Takes AValue (nil stands for a JSON null). Raises EJSONException when
    // AValue already belongs to another object, pair or array.
    Q_INVOKABLE TJSONPair(const QString &AName, toolkit::TJSONValue *AValue);
    ~TJSONPair() override;

    TJSONString *JsonString() const { return name_.get(); }
    TJSONValue *JsonValue() const { return value_.get(); }
    QString name() const { return name_->Value(); }
    QString text(bool asciiOnly) const override;

private:
    friend class TJSONObject;
    std::unique_ptr<TJSONString> name_;
    std::unique_ptr<TJSONValue> value_;
};

class TJSONObject : public TJSONValue {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    Q_INVOKABLE TJSONObject() = default;
    ~TJSONObject() override;

    int Count() const { return int(pairs_.size()); }
    // Pairs[Index] (indexed, through the binder); raises EListError "List
    // index out of bounds (%d)".
    TJSONPair *Pairs(int Index) const;
    // The pair or value of that name (the first when a text repeats it);
    // nil when there is none. Names compare exactly.
    Q_INVOKABLE toolkit::TJSONPair *Get(const QString &Name) const;
    Q_INVOKABLE toolkit::TJSONValue *GetValue(const QString &Name) const;
    // Each takes its value; see TJSONPair for values that belong elsewhere.
    TJSONObject *AddPair(TJSONPair *Pair);
    TJSONObject *AddPair(const QString &Str, TJSONValue *Val);
    TJSONObject *AddPair(const QString &Str, const QString &Val);
    void adopt(std::unique_ptr<TJSONPair> pair);
    // Takes the pair out; the caller frees it. nil when there is none.
    Q_INVOKABLE toolkit::TJSONPair *RemovePair(const QString &PairName);

    QString text(bool asciiOnly) const override;

private:
    std::vector<std::unique_ptr<TJSONPair>> pairs_;
};

class TJSONArray : public TJSONValue {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)

public:
    Q_INVOKABLE TJSONArray() = default;
    ~TJSONArray() override;

    int Count() const { return int(items_.size()); }
    // Items[Index] (indexed and default, through the binder); raises
    // EListError "List index out of bounds (%d)".
    TJSONValue *Items(int Index) const;
    Q_INVOKABLE toolkit::TJSONValue *Get(int Index) const { return Items(Index); }
    // Takes the value (nil adds a JSON null).
    Q_INVOKABLE toolkit::TJSONArray *AddElement(toolkit::TJSONValue *Element);
    TJSONArray *Add(const QString &Element);
    TJSONArray *Add(double Element);
    TJSONArray *Add(bool Element);
    void adopt(std::unique_ptr<TJSONValue> element);
    // Takes the value out; the caller frees it.
    Q_INVOKABLE toolkit::TJSONValue *Remove(int Index);

    QString text(bool asciiOnly) const override;

private:
    std::vector<std::unique_ptr<TJSONValue>> items_;
};

} // namespace toolkit
