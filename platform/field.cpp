/*
 * Reads and writes one column of the dataset's current row. Every getter fetches the stored value
 * by position from the DataSet and converts it from the type group's canonical form: QString,
 * qint64, double, bool or QByteArray. Every setter passes its input through toStored into that
 * form and then hands it to the DataSet. Text conversions use the rtl routines, which raise
 * EConvertError. Conversions between unrelated groups raise EDatabaseError. BlobField adds stream
 * loading and saving, and MakeField picks the class from the type.
 */
#include "platform/field.h"

#include "platform/byte_stream.h"
#include "platform/dataset.h"
#include "platform/errors.h"
#include "platform/number_range.h"
#include "rtl/conversions.h"

#include <cmath>

namespace platform {

namespace {

// Only "True" or "False" are accepted, in any case and with surrounding blanks. Any other text,
// such as "yes", returns false and leaves value unchanged.
bool parseBoolean(const QString &text, bool &value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
        value = true;
        return true;
    }
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
        value = false;
        return true;
    }
    return false;
}

[[noreturn]] void raiseBadBoolean(const QString &text)
{
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

// A Date field keeps only the day part of a serial and a Time field keeps only the time of day.
// For example, the test's 9 March 14:13:14.500 stored in a Date field reads back as 9 March. Other
// types keep the whole serial.
double dateOfType(FieldType type, double value)
{
    if (type == FieldType::Date)
        return rtl::DateOf(value);
    if (type == FieldType::Time)
        return rtl::TimeOf(value);
    return value;
}

} // namespace

qint64 Field::wholeNumberOf(double value) const
{
    // roundedInt64 yields nothing when the value does not fit. For example, 1e300 raises, while
    // 2.5 gives 3 as the tests check.
    if (const auto whole = roundedInt64(value))
        return *whole;
    throw rtl::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(rtl::FloatToStr(value)));
}

Field::Field(DataSet &dataSet, QString name, FieldType type, int size)
    : dataSet_(&dataSet), name_(std::move(name)), type_(type), size_(size)
{
}

Field::~Field() = default;

int Field::index() const
{
    // The position is asked from the dataset on every call rather than cached, so it follows the
    // field's current place among the fields.
    return dataSet_->fieldIndexOf(this);
}

bool Field::isNull() const
{
    return !value().isValid();
}

QVariant Field::value() const
{
    // This reads the dataset's current row, so the result changes when the dataset moves.
    return dataSet_->currentValue(index());
}

QString Field::textOf(const QVariant &stored) const
{
    // Null becomes the empty string. The group checks run before the switch, so only Boolean, the
    // date-time kinds and blobs reach the specific cases below.
    if (!stored.isValid())
        return QString();
    if (isTextType(type_))
        return stored.toString();
    if (isWholeNumberType(type_))
        return rtl::IntToStr(stored.toLongLong());
    if (isRealType(type_))
        return rtl::FloatToStr(stored.toDouble());
    switch (type_) {
    case FieldType::Boolean:
        return stored.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Date:
        return rtl::DateToStr(stored.toDouble());
    case FieldType::Time:
        return rtl::TimeToStr(stored.toDouble());
    case FieldType::DateTime:
    case FieldType::TimeStamp:
        return rtl::DateTimeToStr(stored.toDouble());
    default:
        break;
    }
    if (isBlobType(type_))
        return QString::fromUtf8(stored.toByteArray());
    return stored.toString();
}

QString Field::asString() const
{
    return textOf(value());
}

QString Field::displayText() const
{
    return onGetText ? onGetText(*this) : asString();
}

qint64 Field::asLargeInt() const
{
    // Null reads as 0. Text is parsed and raises EConvertError on "abc". Blobs raise
    // EDatabaseError. Reals and date serials are rounded to the nearest whole number through
    // wholeNumberOf.
    const QVariant stored = value();
    if (!stored.isValid())
        return 0;
    if (isTextType(type_))
        return rtl::StrToInt64(stored.toString());
    if (isWholeNumberType(type_))
        return stored.toLongLong();
    if (type_ == FieldType::Boolean)
        return stored.toBool() ? 1 : 0;
    if (isBlobType(type_))
        throw EDatabaseError(QStringLiteral("Invalid type conversion for field '%1'").arg(name_));
    return wholeNumberOf(stored.toDouble());
}

double Field::asFloat() const
{
    // This uses the same order as asLargeInt. Null gives 0, Boolean gives 1 or 0, and blobs raise.
    // Reals and date serials are returned unchanged.
    const QVariant stored = value();
    if (!stored.isValid())
        return 0;
    if (isTextType(type_))
        return rtl::StrToFloat(stored.toString());
    if (isWholeNumberType(type_))
        return static_cast<double>(stored.toLongLong());
    if (type_ == FieldType::Boolean)
        return stored.toBool() ? 1 : 0;
    if (isBlobType(type_))
        throw EDatabaseError(QStringLiteral("Invalid type conversion for field '%1'").arg(name_));
    return stored.toDouble();
}

bool Field::asBoolean() const
{
    // Null is false. Text must parse as True or False or it raises EConvertError. Numbers count as
    // true when they are non-zero. Date-time and blob fields raise EDatabaseError.
    const QVariant stored = value();
    if (!stored.isValid())
        return false;
    if (type_ == FieldType::Boolean)
        return stored.toBool();
    if (isTextType(type_)) {
        bool result = false;
        if (!parseBoolean(stored.toString(), result))
            raiseBadBoolean(stored.toString());
        return result;
    }
    if (isWholeNumberType(type_))
        return stored.toLongLong() != 0;
    if (isRealType(type_))
        return stored.toDouble() != 0;
    throw EDatabaseError(QStringLiteral("Invalid type conversion for field '%1'").arg(name_));
}

rtl::DateTime Field::asDateTime() const
{
    const QVariant stored = value();
    // Reals and whole numbers are taken as day serials. Boolean and blob fields raise
    // EDatabaseError.
    if (!stored.isValid())
        return 0;
    if (isTextType(type_))
        return rtl::StrToDateTime(stored.toString());
    if (isDateTimeType(type_) || isRealType(type_))
        return stored.toDouble();
    if (isWholeNumberType(type_))
        return static_cast<double>(stored.toLongLong());
    throw EDatabaseError(QStringLiteral("Invalid type conversion for field '%1'").arg(name_));
}

QByteArray Field::asBytes() const
{
    const QVariant stored = value();
    if (!stored.isValid())
        return QByteArray();
    if (isBlobType(type_))
        return stored.toByteArray();
    // A field that is not a blob gives the UTF-8 bytes of its asString text.
    return asString().toUtf8();
}

QVariant Field::toStored(const QVariant &value) const
{
    // Both an invalid QVariant and a null one of any type become null, which clears the field.
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int kind = value.typeId();
    const bool isText = kind == QMetaType::QString;
    const bool isBool = kind == QMetaType::Bool;
    const bool isBytes = kind == QMetaType::QByteArray;
    const bool isDouble = kind == QMetaType::Double || kind == QMetaType::Float;

    // Text fields accept any source. Doubles are formatted with the current format settings, so
    // 2.25 becomes "2,25" under Turkish settings. Bytes are read as UTF-8.
    if (isTextType(type_)) {
        if (isText)
            return value.toString();
        if (isBool)
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (isDouble)
            return rtl::FloatToStr(value.toDouble());
        if (isBytes)
            return QString::fromUtf8(value.toByteArray());
        return value.toString();
    }
    if (isBlobType(type_))
        return isBytes ? value.toByteArray() : value.toString().toUtf8();
    // This check follows the text and blob branches, so only the other groups turn empty text into
    // null. A text field keeps "" as a non-null value.
    if (isText && value.toString().isEmpty())
        return QVariant();
    if (isWholeNumberType(type_)) {
        if (isText)
            return rtl::StrToInt64(value.toString());
        if (isBool)
            return qint64(value.toBool() ? 1 : 0);
        // Doubles are rounded, and values outside the qint64 range raise EConvertError.
        if (isDouble)
            return wholeNumberOf(value.toDouble());
        return value.toLongLong();
    }
    if (type_ == FieldType::Boolean) {
        if (isText) {
            bool result = false;
            if (!parseBoolean(value.toString(), result))
                raiseBadBoolean(value.toString());
            return result;
        }
        if (isDouble)
            return value.toDouble() != 0;
        return value.toLongLong() != 0;
    }
    if (isRealType(type_)) {
        if (isText)
            return rtl::StrToFloat(value.toString());
        if (isBool)
            return value.toBool() ? 1.0 : 0.0;
        return value.toDouble();
    }
    // Text is parsed according to the field's own kind (date, time or date-time). Numbers are
    // truncated by dateOfType, so an integer 3 stored in a Date field is day 3.
    if (isDateTimeType(type_)) {
        if (isText) {
            const QString text = value.toString();
            if (type_ == FieldType::Date)
                return rtl::StrToDate(text);
            if (type_ == FieldType::Time)
                return rtl::StrToTime(text);
            return rtl::StrToDateTime(text);
        }
        return dateOfType(type_, value.toDouble());
    }
    // This is reached by Unknown and by any type outside the groups above.
    throw EDatabaseError(QStringLiteral("Field '%1' is of an unknown type").arg(name_));
}

void Field::store(QVariant stored)
{
    // The dataset receives the converted value for this field's position in the current row. Per
    // the header, the dataset must be in edit or insert state.
    dataSet_->setCurrentValue(index(), std::move(stored));
}

void Field::clear()
{
    store(QVariant());
}

void Field::setValue(const QVariant &value)
{
    store(toStored(value));
}

void Field::setAsString(const QString &text)
{
    store(toStored(QVariant(text)));
}

void Field::setAsLargeInt(qint64 value)
{
    // A text field receives the decimal digits directly. Date-time and real fields receive the
    // number as a double. Other fields go through toStored with the qint64 itself.
    if (isTextType(type_))
        store(rtl::IntToStr(value));
    else if (isDateTimeType(type_) || isRealType(type_))
        store(toStored(QVariant(static_cast<double>(value))));
    else
        store(toStored(QVariant(value)));
}

void Field::setAsFloat(double value)
{
    store(toStored(QVariant(value)));
}

void Field::setAsBoolean(bool value)
{
    store(toStored(QVariant(value)));
}

void Field::setAsDateTime(rtl::DateTime value)
{
    // A text field receives the date-time text rather than the plain number that toStored would
    // format. The test checks this with DateTimeToStr.
    if (isTextType(type_))
        store(rtl::DateTimeToStr(value));
    else
        store(toStored(QVariant(value)));
}

void Field::setAsBytes(const QByteArray &bytes)
{
    store(toStored(QVariant(bytes)));
}

// ---- the script forms -------------------------------------------------------------------------

Field::TFieldType Field::DataType() const
{
    // The switch has no default, so a new FieldType without a case here falls to ftUnknown after
    // it.
    switch (type_) {
    case FieldType::Unknown: return ftUnknown;
    case FieldType::String: return ftString;
    case FieldType::WideString: return ftWideString;
    case FieldType::FixedChar: return ftFixedChar;
    case FieldType::FixedWideChar: return ftFixedWideChar;
    case FieldType::Memo: return ftMemo;
    case FieldType::WideMemo: return ftWideMemo;
    case FieldType::Guid: return ftGuid;
    case FieldType::SmallInt: return ftSmallint;
    case FieldType::Integer: return ftInteger;
    case FieldType::Word: return ftWord;
    case FieldType::LongWord: return ftLongWord;
    case FieldType::ShortInt: return ftShortint;
    case FieldType::Byte: return ftByte;
    case FieldType::LargeInt: return ftLargeint;
    case FieldType::AutoInc: return ftAutoInc;
    case FieldType::Float: return ftFloat;
    case FieldType::Single: return ftSingle;
    case FieldType::Extended: return ftExtended;
    case FieldType::Currency: return ftCurrency;
    case FieldType::BCD: return ftBCD;
    case FieldType::FMTBcd: return ftFMTBcd;
    case FieldType::Boolean: return ftBoolean;
    case FieldType::Date: return ftDate;
    case FieldType::Time: return ftTime;
    case FieldType::DateTime: return ftDateTime;
    case FieldType::TimeStamp: return ftTimeStamp;
    case FieldType::Blob: return ftBlob;
    case FieldType::Graphic: return ftGraphic;
    case FieldType::OraBlob: return ftOraBlob;
    case FieldType::Stream: return ftStream;
    }
    return ftUnknown;
}

QVariant Field::scriptValue() const
{
    // A non-null date-time field is returned as a QDateTime. Null, and every other type, is
    // returned as the stored QVariant, with null as an invalid QVariant.
    if (isDateTimeType(type_) && !isNull())
        return asQDateTime();
    return value();
}

void Field::setScriptValue(const QVariant &value)
{
    // Only a QDateTime is converted through the day-serial form. Any other value goes through
    // setValue and toStored.
    if (value.typeId() == QMetaType::QDateTime)
        setAsQDateTime(value.toDateTime());
    else
        setValue(value);
}

QDateTime Field::asQDateTime() const { return rtl::QDateTimeFromDateTime(asDateTime()); }

void Field::setAsQDateTime(const QDateTime &value) { setAsDateTime(rtl::DateTimeFromQDateTime(value)); }

namespace {
ByteStream &streamOf(QObject *stream)
{
    // qobject_cast accepts only ByteStream objects and returns null for anything else, including a
    // null pointer. That case raises here.
    auto *bytes = qobject_cast<ByteStream *>(stream);
    if (!bytes)
        throw EDatabaseError(QStringLiteral("A stream is needed"));
    return *bytes;
}
} // namespace

void BlobField::LoadFromStream(QObject *Stream) { setAsBytes(streamOf(Stream).readWhole()); }

void BlobField::SaveToStream(QObject *Stream) const { streamOf(Stream).writeAll(asBytes()); }

std::unique_ptr<Field> MakeField(DataSet &dataSet, const QString &name, FieldType type, int size)
{
    // All four blob types (Blob, Graphic, OraBlob, Stream) get BlobField and its stream methods.
    // Every other type gets a plain Field.
    if (isBlobType(type))
        return std::make_unique<BlobField>(dataSet, name, type, size);
    return std::make_unique<Field>(dataSet, name, type, size);
}

} // namespace platform
