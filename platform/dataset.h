#pragma once
// An in-memory table: typed fields, rows with nulls, a cursor over the rows
// that pass the filter in index order, Append/Insert/Edit/Post/Cancel/Delete
// with row states, Locate, and change signals for views (DataSetModel).
//
// Fields come either from field definitions when the dataset opens (dynamic
// fields, dropped again on close) or are created beforehand with createField
// (persistent fields). Closing drops the rows, as the platform's memory table
// does. Moving the cursor while editing posts the edit first.
//
// Scripts see it as TDataSet with the platform's member names (Open, First,
// Eof, FieldByName...), which call the members below.

#include "platform/field.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace platform {

namespace detail {
class FilterExpression;
}

struct LocateOptions {
    bool caseInsensitive = false;
    // The row's text need only start with the searched text.
    bool partialKey = false;
};

class DataSet : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TDataSet")
    Q_PROPERTY(bool Active READ active WRITE setActive)
    Q_PROPERTY(bool Eof READ eof)
    Q_PROPERTY(bool Bof READ bof)
    Q_PROPERTY(int RecordCount READ recordCount)
    Q_PROPERTY(int RecNo READ recNo WRITE setRecNo)
    Q_PROPERTY(int FieldCount READ fieldCount)
    Q_PROPERTY(QString Filter READ filter WRITE setFilter)
    Q_PROPERTY(bool Filtered READ filtered WRITE setFiltered)
    Q_PROPERTY(QString IndexFieldNames READ indexFieldNames WRITE setIndexFieldNames)
    Q_PROPERTY(platform::DataSet::TDataSetState State READ dataSetState)

public:
    // The platform's state numbers (dsInactive 0, dsBrowse 1, dsEdit 2,
    // dsInsert 3).
    enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };
    Q_ENUM(TDataSetState)
    // Bits of Locate's options as a script's set gives them
    // ([loCaseInsensitive, loPartialKey]).
    static constexpr int loCaseInsensitiveBit = 1 << 0, loPartialKeyBit = 1 << 1;

    enum class State { Inactive, Browse, Edit, Insert };
    // What happened to a row since it was loaded or changes were accepted.
    enum class RowState { Unmodified, Inserted, Modified };

    struct FieldDef {
        QString name;
        FieldType type = FieldType::Unknown;
        int size = 0;
        bool required = false;
    };

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // ---- structure
    const std::vector<FieldDef> &fieldDefs() const { return fieldDefs_; }
    void addFieldDef(FieldDef def);
    void clearFieldDefs();
    // Name comparison ignores letter case.
    FieldDef *findFieldDef(const QString &name);
    // A persistent field; the dataset must be closed.
    Field &createField(const QString &name, FieldType type, int size = 0);
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field &field(int index) const;
    Field *findField(const QString &name) const;
    // Raises EDatabaseError "Field 'X' not found".
    Field &fieldByName(const QString &name) const;
    int fieldIndexOf(const Field *field) const;

    // ---- opening
    // Raises EDatabaseError when there are neither fields nor definitions.
    void open();
    void close();
    bool active() const { return state_ != State::Inactive; }
    void setActive(bool active) { active ? open() : close(); }
    State state() const { return state_; }

    // ---- cursor (over the rows that pass the filter, in index order)
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    // 1-based; 0 when there is no current row.
    int recNo() const;
    void setRecNo(int recNo);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }

    // ---- editing
    void append();
    void insert();
    // Edit on an empty dataset appends, as the platform's datasets do.
    void edit();
    // Raises EDatabaseError "Field 'X' must have a value" for an empty
    // required field.
    void post();
    void cancel();
    void deleteRecord();
    // Removes every row; the dataset stays open.
    void emptyDataSet();
    RowState rowState() const;
    void acceptChanges();

    // ---- filter and order
    const QString &filter() const { return filterText_; }
    void setFilter(const QString &text);
    bool filtered() const { return filtered_; }
    void setFiltered(bool filtered);
    // "Name;Price:D": sort by these fields, ":A" ascending (the default) or
    // ":D" descending.
    const QString &indexFieldNames() const { return indexFieldNames_; }
    void setIndexFieldNames(const QString &names);

    // Keys are separated by ";". With several keys `values` is a list with one
    // value per key; a single value is compared with the first key only.
    bool locate(const QString &keyFields, const QVariant &values, LocateOptions options = {});

    // ---- rows other than the current one (views)
    QVariant storedValue(int row, int fieldIndex) const;
    QString textAt(int row, int fieldIndex) const;

    // While controls are disabled no change signal is sent; enabling sends
    // one layoutReset.
    void disableControls();
    void enableControls();

    // ---- the script forms
    Q_INVOKABLE void Open() { open(); }
    Q_INVOKABLE void Close() { close(); }
    Q_INVOKABLE void First() { first(); }
    Q_INVOKABLE void Next() { next(); }
    Q_INVOKABLE void Prior() { prior(); }
    Q_INVOKABLE void Last() { last(); }
    Q_INVOKABLE void Append() { append(); }
    Q_INVOKABLE void Insert() { insert(); }
    Q_INVOKABLE void Edit() { edit(); }
    Q_INVOKABLE void Post() { post(); }
    Q_INVOKABLE void Cancel() { cancel(); }
    Q_INVOKABLE void Delete() { deleteRecord(); }
    Q_INVOKABLE bool IsEmpty() const { return isEmpty(); }
    Q_INVOKABLE void DisableControls() { disableControls(); }
    Q_INVOKABLE void EnableControls() { enableControls(); }
    // Raises EDatabaseError "Field 'X' not found".
    Q_INVOKABLE platform::Field *FieldByName(const QString &FieldName) const { return &fieldByName(FieldName); }
    // nil when there is none.
    Q_INVOKABLE platform::Field *FindField(const QString &FieldName) const { return findField(FieldName); }
    // Options: a script's set, as its bits (above) or as the list of its
    // elements' ordinals.
    Q_INVOKABLE bool Locate(const QString &KeyFields, const QVariant &KeyValues, const QVariant &Options);
    TDataSetState dataSetState() const { return TDataSetState(int(state_)); }
    // Fields[Index] (indexed, through the binder); raises EDatabaseError.
    Field *Fields(int Index) const { return &field(Index); }
    // FieldValues[Name] (the default property, through the binder).
    QVariant FieldValues(const QString &FieldName) const;
    void SetFieldValues(const QString &FieldName, const QVariant &Value);

    // Used by Field: the value of the current row (the edit buffer while
    // editing).
    QVariant currentValue(int fieldIndex) const;
    void setCurrentValue(int fieldIndex, QVariant value);

signals:
    // Opened, closed, restructured, refiltered, reordered or rows removed.
    void layoutReset();
    // The values of the visible row `row` changed, or a row was added there.
    void rowChanged(int row);
    void currentChanged();

private:
    struct Row;
    struct SortKey {
        int field;
        bool descending;
    };

    void checkActive() const;
    void checkBrowseMode();
    void startInsert(std::size_t storagePosition);
    void rebuildView(const Row *keep);
    bool rowPasses(const Row &row) const;
    bool rowLess(const Row *a, const Row *b) const;
    std::vector<SortKey> parseIndex(const QString &names) const;
    std::size_t storagePositionOf(const Row *row) const;
    void notifyLayout();
    void notifyRow(const Row *row);
    void notifyCurrent();

    std::vector<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<bool> dynamicFields_;
    std::vector<std::unique_ptr<Row>> rows_;
    std::vector<Row *> view_;
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    State state_ = State::Inactive;
    std::vector<QVariant> buffer_;
    Row *editRow_ = nullptr;
    std::size_t insertPosition_ = 0;
    QString filterText_;
    bool filtered_ = false;
    std::unique_ptr<detail::FilterExpression> filterExpression_;
    QString indexFieldNames_;
    std::vector<SortKey> sortKeys_;
    int disabledControls_ = 0;
    qint64 nextAutoInc_ = 1;
};

} // namespace platform
