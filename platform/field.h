#pragma once
// One column of a DataSet, and the access to its value in the current row.
// Values are stored in one canonical form per type group (QString for text,
// qint64 for whole numbers, double for real numbers and dates, bool, and
// QByteArray for blobs) and converted on access with the run-time library's
// rules and the process format settings, as the platform's fields do.
//
// Scripts see a field as TField (blob fields as TBlobField) with the
// platform's member names; a field the dataset drops (dynamic fields when it
// closes) is gone for scripts too.

#include "platform/field_type.h"
#include "rtl/date_time.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform {

class DataSet;

class Field : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TField")
    Q_PROPERTY(QString FieldName READ name)
    Q_PROPERTY(platform::Field::TFieldType DataType READ DataType)
    Q_PROPERTY(int Size READ size)
    Q_PROPERTY(bool IsNull READ isNull)
    Q_PROPERTY(QString AsString READ asString WRITE setAsString)
    Q_PROPERTY(int AsInteger READ asInteger WRITE setAsInteger)
    Q_PROPERTY(qint64 AsLargeInt READ asLargeInt WRITE setAsLargeInt)
    Q_PROPERTY(double AsFloat READ asFloat WRITE setAsFloat)
    Q_PROPERTY(QDateTime AsDateTime READ asQDateTime WRITE setAsQDateTime)
    Q_PROPERTY(bool AsBoolean READ asBoolean WRITE setAsBoolean)
    Q_PROPERTY(QVariant Value READ scriptValue WRITE setScriptValue)
    Q_PROPERTY(QString DisplayText READ displayText)
    Q_PROPERTY(QString DisplayLabel READ displayLabel WRITE setDisplayLabel)
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
    Q_PROPERTY(bool ReadOnly READ readOnly WRITE setReadOnly)
    Q_PROPERTY(bool Required READ required WRITE setRequired)
    Q_PROPERTY(int Index READ index)

public:
    // The platform's field type numbers, as scripts compare DataType.
    enum TFieldType {
        ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate, ftTime,
        ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
        ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference,
        ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd,
        ftFixedWideChar, ftWideMemo, ftOraTimeStamp, ftOraInterval, ftLongWord, ftShortint, ftByte, ftExtended,
        ftConnection, ftParams, ftStream, ftTimeStampOffset, ftObject, ftSingle
    };
    Q_ENUM(TFieldType)

    Field(DataSet &dataSet, QString name, FieldType type, int size);
    ~Field() override;

    DataSet &dataSet() const { return *dataSet_; }
    const QString &name() const { return name_; }
    FieldType type() const { return type_; }
    // Position among the dataset's fields.
    int index() const;

    int size() const { return size_; }
    void setSize(int size) { size_ = size; }
    int precision() const { return precision_; }
    void setPrecision(int precision) { precision_ = precision; }
    bool visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool required() const { return required_; }
    void setRequired(bool required) { required_ = required; }
    // Part of the row's key (what the JSON import locates changed rows by).
    bool inKey() const { return inKey_; }
    void setInKey(bool inKey) { inKey_ = inKey; }
    // The field name when none was set.
    QString displayLabel() const { return displayLabel_.isEmpty() ? name_ : displayLabel_; }
    void setDisplayLabel(const QString &label) { displayLabel_ = label; }
    const QString &origin() const { return origin_; }
    void setOrigin(const QString &origin) { origin_ = origin; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment) { alignment_ = alignment; }
    AutoRefresh autoGenerateValue() const { return autoGenerateValue_; }
    void setAutoGenerateValue(AutoRefresh kind) { autoGenerateValue_ = kind; }

    // Optional text handlers: what the field shows, and how text typed into it
    // is stored.
    std::function<QString(const Field &)> onGetText;
    std::function<void(Field &, const QString &)> onSetText;

    bool isNull() const;
    // The stored value (an invalid QVariant for null).
    QVariant value() const;
    QString asString() const;
    qint64 asLargeInt() const;
    int asInteger() const { return static_cast<int>(asLargeInt()); }
    double asFloat() const;
    bool asBoolean() const;
    rtl::DateTime asDateTime() const;
    QByteArray asBytes() const;
    // onGetText's text when there is a handler, else asString().
    QString displayText() const;

    // Writing needs the dataset in edit or insert state. Text that does not
    // convert raises the run-time library's EConvertError; the empty text
    // clears a field that is not text.
    void clear();
    void setValue(const QVariant &value);
    void setAsString(const QString &text);
    void setAsLargeInt(qint64 value);
    void setAsInteger(int value) { setAsLargeInt(value); }
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void setAsDateTime(rtl::DateTime value);
    void setAsBytes(const QByteArray &bytes);

    // ---- the script forms ----
    TFieldType DataType() const;
    // Dates and times as moments, not as day serials; null as Null.
    QVariant scriptValue() const;
    void setScriptValue(const QVariant &value);
    QDateTime asQDateTime() const;
    void setAsQDateTime(const QDateTime &value);
    Q_INVOKABLE void Clear() { clear(); }

    // A stored value of this field (of any row) as asString() gives it.
    QString textOf(const QVariant &stored) const;
    // Text and numbers converted to this field's stored form (raises when
    // they do not convert); null stays null.
    QVariant toStored(const QVariant &value) const;

private:
    void store(QVariant stored);
    // The nearest whole number; raises EConvertError when it does not fit.
    qint64 wholeNumberOf(double value) const;

    DataSet *dataSet_;
    QString name_;
    FieldType type_;
    int size_;
    int precision_ = 0;
    bool visible_ = true;
    bool readOnly_ = false;
    bool required_ = false;
    bool inKey_ = false;
    QString displayLabel_;
    QString origin_;
    Alignment alignment_ = Alignment::LeftJustify;
    AutoRefresh autoGenerateValue_ = AutoRefresh::None;
};

// Blob fields (blob, graphic, stream...) as scripts reach them: loading and
// saving their bytes through streams.
class BlobField : public Field {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TBlobField")
    Q_PROPERTY(int BlobSize READ BlobSize)

public:
    using Field::Field;

    int BlobSize() const { return int(asBytes().size()); }
    // The whole of Stream (a TStream) from its start; the dataset must be
    // editing. Raises EDatabaseError when Stream is no stream.
    Q_INVOKABLE void LoadFromStream(QObject *Stream);
    // Writes the bytes at Stream's position.
    Q_INVOKABLE void SaveToStream(QObject *Stream) const;
};

// A field of the class that suits its type.
std::unique_ptr<Field> MakeField(DataSet &dataSet, const QString &name, FieldType type, int size);

} // namespace platform
