/*
 * Keeps an in-memory table as owned Row objects in storage order, plus a view_ of pointers to the
 * rows that pass the filter, stable-sorted by the index keys; the cursor current_ indexes view_,
 * not rows_. Editing copies a row's values into buffer_, and post writes them back or inserts a
 * new Row, then extends or rebuilds the view. While open, the filter and index texts are parsed as
 * soon as they are set; otherwise open parses them, and a failure there closes the dataset again.
 * Change signals go through notify helpers that stay silent while controls are disabled.
 */
#include "platform/dataset.h"

#include "platform/dataset_filter.h"
#include "platform/errors.h"

#include <algorithm>

namespace platform {

// values holds one entry per field in fields_ order, and an invalid QVariant is a null. A row
// starts as Inserted, post turns an Unmodified row Modified, and acceptChanges turns every row
// Unmodified.
struct DataSet::Row {
    std::vector<QVariant> values;
    RowState state = RowState::Inserted;
};

namespace {
// Every error in this file goes out as EDatabaseError through this helper, so no caller continues
// past it.
[[noreturn]] void raise(const QString &text)
{
    throw EDatabaseError(text);
}
} // namespace

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

// ---------------------------------------------------------------- structure

void DataSet::addFieldDef(FieldDef def)
{
    fieldDefs_.push_back(std::move(def));
}

void DataSet::clearFieldDefs()
{
    fieldDefs_.clear();
}

// Returns a pointer into fieldDefs_, so a later addFieldDef or clearFieldDefs may leave it
// dangling.
DataSet::FieldDef *DataSet::findFieldDef(const QString &name)
{
    for (FieldDef &def : fieldDefs_)
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    return nullptr;
}

Field &DataSet::createField(const QString &name, FieldType type, int size)
{
    // Persistent fields are marked false in dynamicFields_, so close keeps them; fields_ and
    // dynamicFields_ always grow and shrink together.
    if (active())
        raise(QStringLiteral("Cannot perform this operation on an open dataset"));
    // The returned reference is to the heap Field owned by the unique_ptr, so adding more fields
    // does not move it.
    fields_.push_back(MakeField(*this, name, type, size));
    dynamicFields_.push_back(false);
    return *fields_.back();
}

Field &DataSet::field(int index) const
{
    // Unlike currentValue and storedValue, which answer a null for a bad index, this raises.
    if (index < 0 || index >= fieldCount())
        raise(QStringLiteral("Field index out of range"));
    return *fields_[static_cast<std::size_t>(index)];
}

Field *DataSet::findField(const QString &name) const
{
    // Linear search that ignores case; of two names that differ only in case, the first field
    // wins.
    for (const auto &candidate : fields_)
        if (candidate->name().compare(name, Qt::CaseInsensitive) == 0)
            return candidate.get();
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name) const
{
    Field *found = findField(name);
    if (!found)
        raise(QStringLiteral("Field '%1' not found").arg(name));
    return *found;
}

int DataSet::fieldIndexOf(const Field *field) const
{
    // Compares addresses, so a field of another dataset or a null pointer gives -1.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].get() == field)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- opening

void DataSet::open()
{
    // Opening an open dataset does nothing; in particular it does not re-read the filter or index.
    if (active())
        return;
    // Fields made by createField take precedence: definitions are used only when there are no
    // fields at all, and each field made from one is marked dynamic so close removes it again.
    if (fields_.empty()) {
        if (fieldDefs_.empty())
            raise(QStringLiteral("Cannot open a dataset without fields"));
        for (const FieldDef &def : fieldDefs_) {
            fields_.push_back(MakeField(*this, def.name, def.type, def.size));
            fields_.back()->setRequired(def.required);
            dynamicFields_.push_back(true);
        }
    }
    // Parsing may raise for an unknown field name, a bad index option or bad filter syntax; close
    // then drops the dynamic fields just made. state_ is still Inactive here, so that close sends
    // no layoutReset.
    try {
        sortKeys_ = parseIndex(indexFieldNames_);
        if (filtered_ && !filterText_.trimmed().isEmpty())
            filterExpression_ = std::make_unique<detail::FilterExpression>(filterText_, *this);
    } catch (...) {
        close();
        throw;
    }
    // Browse is set before rebuildView because recordCount reads active(); with current_ at -1,
    // rebuildView keeps no row and puts the cursor on row 0 if any row passes.
    state_ = State::Browse;
    rebuildView(nullptr);
    current_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyLayout();
}

void DataSet::close()
{
    // Rows and any pending edit or insert are dropped without posting.
    rows_.clear();
    view_.clear();
    buffer_.clear();
    editRow_ = nullptr;
    current_ = -1;
    bof_ = eof_ = true;
    filterExpression_.reset();
    sortKeys_.clear();
    // Walks backwards so each erase leaves the indexes still to visit unchanged; fields
    // [persistent, dynamic, dynamic] erase index 2, then 1.
    for (std::size_t i = fields_.size(); i-- > 0;) {
        if (dynamicFields_[i]) {
            fields_.erase(fields_.begin() + static_cast<std::ptrdiff_t>(i));
            dynamicFields_.erase(dynamicFields_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Read after the clearing but before state_ changes, so closing a closed dataset sends no
    // signal.
    const bool wasActive = active();
    state_ = State::Inactive;
    // The auto-increment counter restarts at 1 on every close.
    nextAutoInc_ = 1;
    if (wasActive)
        notifyLayout();
}

void DataSet::checkActive() const
{
    if (!active())
        raise(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::checkBrowseMode()
{
    // A pending edit or insert is posted before the cursor or the view changes; if post raises,
    // the caller stops and the edit stays pending.
    checkActive();
    if (state_ == State::Edit || state_ == State::Insert)
        post();
}

// ---------------------------------------------------------------- cursor

int DataSet::recordCount() const
{
    return active() ? static_cast<int>(view_.size()) : 0;
}

int DataSet::recNo() const
{
    // current_ is 0-based and is -1 on an empty view, which gives 0.
    return active() ? current_ + 1 : 0;
}

void DataSet::setRecNo(int recNo)
{
    checkBrowseMode();
    if (view_.empty())
        return;
    // Out-of-range numbers are clamped: on 5 rows, 0 goes to row 1 and 9 to row 5.
    current_ = std::clamp(recNo, 1, recordCount()) - 1;
    bof_ = eof_ = false;
    notifyCurrent();
}

void DataSet::first()
{
    checkBrowseMode();
    // After first, bof is always true and eof only when the view is empty.
    current_ = view_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = view_.empty();
    notifyCurrent();
}

void DataSet::last()
{
    checkBrowseMode();
    // On an empty view current_ becomes -1 and both flags are set.
    current_ = static_cast<int>(view_.size()) - 1;
    eof_ = true;
    bof_ = view_.empty();
    notifyCurrent();
}

void DataSet::next()
{
    checkBrowseMode();
    // At the last row the cursor stays put and sets eof without a signal; bof is set too only on
    // an empty view.
    if (current_ + 1 < recordCount()) {
        ++current_;
        bof_ = eof_ = false;
        notifyCurrent();
    } else {
        eof_ = true;
        bof_ = view_.empty();
    }
}

void DataSet::prior()
{
    checkBrowseMode();
    // At the first row the cursor stays put and sets bof without a signal; eof is set too only on
    // an empty view.
    if (current_ > 0) {
        --current_;
        bof_ = eof_ = false;
        notifyCurrent();
    } else {
        bof_ = true;
        eof_ = view_.empty();
    }
}

// ---------------------------------------------------------------- editing

std::size_t DataSet::storagePositionOf(const Row *row) const
{
    // Linear search; returns rows_.size() for a row not stored, which inserting treats as the end.
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].get() == row)
            return i;
    return rows_.size();
}

void DataSet::startInsert(std::size_t storagePosition)
{
    // The buffer starts with one null per field; the Row is created only at post, so cancel has
    // nothing to undo. insertPosition_ is a storage index, and current_ stays where it was.
    buffer_.assign(fields_.size(), QVariant());
    editRow_ = nullptr;
    insertPosition_ = storagePosition;
    state_ = State::Insert;
    notifyCurrent();
}

void DataSet::append()
{
    checkBrowseMode();
    startInsert(rows_.size());
}

void DataSet::insert()
{
    checkBrowseMode();
    // The new row goes before the current row in storage order: a current row stored at rows_[4]
    // gives position 4, and no current row gives the end. Where it shows in the view depends on
    // the filter and index.
    startInsert(current_ >= 0 ? storagePositionOf(view_[static_cast<std::size_t>(current_)]) : rows_.size());
}

void DataSet::edit()
{
    checkActive();
    // Already editing or inserting: the buffer is kept as it is.
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    // An empty view appends instead, even if rows_ still holds rows that the filter hides.
    if (view_.empty()) {
        append();
        return;
    }
    editRow_ = view_[static_cast<std::size_t>(current_)];
    // buffer_ is a copy, so the row itself changes only at post.
    buffer_ = editRow_->values;
    state_ = State::Edit;
}

void DataSet::post()
{
    checkActive();
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    // Only empty AutoInc fields of an insert take the next counter value, and they do so before
    // the required check, so a required AutoInc field passes. A value set by hand is kept and does
    // not move the counter.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        Field &f = *fields_[i];
        if (state_ == State::Insert && f.type() == FieldType::AutoInc && !buffer_[i].isValid())
            buffer_[i] = nextAutoInc_++;
        // Raising here leaves the state and buffer as they were, so the field can be set and post
        // called again; AutoInc numbers already given stay in the buffer.
        if (f.required() && !buffer_[i].isValid())
            raise(QStringLiteral("Field '%1' must have a value").arg(f.displayLabel()));
    }
    // With a filter or index, a new or changed row may land elsewhere or drop out of the view, so
    // the view is rebuilt around it.
    const bool reorders = filterExpression_ || !sortKeys_.empty();
    Row *posted = nullptr;
    if (state_ == State::Insert) {
        auto row = std::make_unique<Row>();
        row->values = std::move(buffer_);
        row->state = RowState::Inserted;
        posted = row.get();
        // min keeps the stored position within rows_ before inserting.
        const std::size_t position = std::min(insertPosition_, rows_.size());
        const bool atEnd = position == rows_.size();
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position), std::move(row));
        // Appending without a filter or index just adds the pointer at the view's end and moves
        // the cursor there; with 3 visible rows current_ becomes 3.
        if (!reorders && atEnd) {
            view_.push_back(posted);
            current_ = static_cast<int>(view_.size()) - 1;
        } else {
            // rebuildView(posted) puts the cursor on the new row if it passes the filter;
            // otherwise the cursor keeps its index, clamped to the view.
            rebuildView(posted);
        }
    } else {
        posted = editRow_;
        posted->values = std::move(buffer_);
        // A row that is still Inserted stays Inserted when edited again.
        if (posted->state == RowState::Unmodified)
            posted->state = RowState::Modified;
        if (reorders)
            rebuildView(posted);
    }
    const bool inserted = state_ == State::Insert;
    state_ = State::Browse;
    buffer_.clear();
    editRow_ = nullptr;
    // Both flags are set only when the view is empty, as when a posted row is filtered out of an
    // otherwise empty view.
    bof_ = eof_ = view_.empty();
    // An insert or reorder can shift rows, so views get a full layoutReset; a plain edit only
    // signals its own row.
    if (inserted || reorders)
        notifyLayout();
    else
        notifyRow(posted);
    notifyCurrent();
}

void DataSet::cancel()
{
    // No row was written while editing, so cancelling only drops the buffer and changes the state.
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    state_ = State::Browse;
    buffer_.clear();
    editRow_ = nullptr;
    notifyCurrent();
}

void DataSet::deleteRecord()
{
    checkActive();
    // Deleting during an insert only cancels the unposted row. During an edit, the edit is dropped
    // before the current row is removed.
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (view_.empty())
        raise(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // The row leaves both the view and storage; erasing its unique_ptr from rows_ destroys it.
    Row *doomed = view_[static_cast<std::size_t>(current_)];
    view_.erase(view_.begin() + current_);
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(storagePositionOf(doomed)));
    bof_ = false;
    eof_ = false;
    // Deleting the last visible row moves the cursor back one and sets eof: deleting row 5 of 5
    // leaves current_ at 3, recNo 4.
    if (current_ >= recordCount()) {
        current_ = recordCount() - 1;
        eof_ = true;
    }
    if (view_.empty())
        bof_ = eof_ = true;
    notifyLayout();
    notifyCurrent();
}

void DataSet::emptyDataSet()
{
    // Drops all rows but keeps the fields and the auto-increment counter.
    checkActive();
    cancel();
    rows_.clear();
    view_.clear();
    current_ = -1;
    bof_ = eof_ = true;
    notifyLayout();
    notifyCurrent();
}

DataSet::RowState DataSet::rowState() const
{
    // During an insert the row being built counts as Inserted, even though it is not yet in rows_.
    if (state_ == State::Insert)
        return RowState::Inserted;
    if (current_ < 0 || !active())
        return RowState::Unmodified;
    return view_[static_cast<std::size_t>(current_)]->state;
}

void DataSet::acceptChanges()
{
    for (auto &row : rows_)
        row->state = RowState::Unmodified;
}

QVariant DataSet::currentValue(int fieldIndex) const
{
    // Out-of-range indexes give a null, not an error.
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    const auto index = static_cast<std::size_t>(fieldIndex);
    // While editing or inserting, every field reads the buffer and so shows unposted changes.
    if (state_ == State::Edit || state_ == State::Insert)
        return buffer_[index];
    if (current_ < 0 || !active())
        return QVariant();
    return view_[static_cast<std::size_t>(current_)]->values[index];
}

void DataSet::setCurrentValue(int fieldIndex, QVariant value)
{
    if (state_ != State::Edit && state_ != State::Insert)
        raise(QStringLiteral("Dataset not in edit or insert mode"));
    const Field &target = field(fieldIndex);
    if (target.readOnly())
        raise(QStringLiteral("Field '%1' cannot be modified").arg(target.displayLabel()));
    // The value is stored exactly as given; no conversion happens here.
    buffer_[static_cast<std::size_t>(fieldIndex)] = std::move(value);
}

// ---------------------------------------------------------------- filter and order

void DataSet::setFilter(const QString &text)
{
    // The new expression is parsed before filterText_ changes, so a bad filter raises and keeps
    // the old text and expression. While closed or unfiltered, the text is only stored.
    if (active() && filtered_) {
        checkBrowseMode();
        auto expression = text.trimmed().isEmpty()
            ? nullptr
            : std::make_unique<detail::FilterExpression>(text, *this);
        filterExpression_ = std::move(expression);
    }
    filterText_ = text;
    if (active() && filtered_) {
        // Rebuilding before first leaves the cursor on the first row of the new view.
        rebuildView(nullptr);
        first();
        notifyLayout();
    }
}

void DataSet::setFiltered(bool filtered)
{
    // While open, the expression is rebuilt from the stored text, or removed when filtering is
    // turned off or the text is blank.
    if (filtered == filtered_)
        return;
    if (active()) {
        checkBrowseMode();
        filterExpression_ = filtered && !filterText_.trimmed().isEmpty()
            ? std::make_unique<detail::FilterExpression>(filterText_, *this)
            : nullptr;
    }
    filtered_ = filtered;
    if (active()) {
        rebuildView(nullptr);
        first();
        notifyLayout();
    }
}

// "Name; Price:d" gives Name ascending, then Price descending. The option is case-insensitive,
// anything but A or D raises, and an empty name such as ":D" or ";;" is skipped. An unknown name
// raises through fieldByName.
std::vector<DataSet::SortKey> DataSet::parseIndex(const QString &names) const
{
    std::vector<SortKey> keys;
    for (const QString &part : names.split(u';', Qt::SkipEmptyParts)) {
        QString name = part.trimmed();
        bool descending = false;
        const int colon = name.indexOf(u':');
        if (colon >= 0) {
            const QString option = name.mid(colon + 1).trimmed().toUpper();
            if (option == u"D")
                descending = true;
            else if (option != u"A")
                raise(QStringLiteral("Invalid index option '%1'").arg(part.trimmed()));
            name = name.left(colon).trimmed();
        }
        if (name.isEmpty())
            continue;
        keys.push_back({fieldByName(name).index(), descending});
    }
    return keys;
}

void DataSet::setIndexFieldNames(const QString &names)
{
    if (active()) {
        // The names are parsed before indexFieldNames_ changes, so a bad index raises and keeps
        // the old order.
        checkBrowseMode();
        sortKeys_ = parseIndex(names);
    }
    indexFieldNames_ = names;
    if (active()) {
        rebuildView(nullptr);
        first();
        notifyLayout();
    }
}

bool DataSet::rowPasses(const Row &row) const
{
    // Without an expression, every row passes.
    return !filterExpression_ || filterExpression_->matches(row.values);
}

// Keys are compared in order and the first unequal one decides. Nulls sort before all values,
// reversed for a descending key, and text uses the locale-aware order. Equal rows give false, so
// stable_sort keeps their storage order.
bool DataSet::rowLess(const Row *a, const Row *b) const
{
    for (const SortKey &key : sortKeys_) {
        const auto index = static_cast<std::size_t>(key.field);
        int order = detail::compareStored(a->values[index], b->values[index], true);
        if (key.descending)
            order = -order;
        if (order != 0)
            return order < 0;
    }
    return false;
}

void DataSet::rebuildView(const Row *keep)
{
    // The row under the cursor is read before view_ is cleared; the bounds check guards against a
    // current_ that no longer fits the view.
    const Row *previous = current_ >= 0 && current_ < recordCount() ? view_[static_cast<std::size_t>(current_)] : nullptr;
    // Without an explicit row to keep, the cursor follows the row it was on.
    if (!keep)
        keep = previous;
    view_.clear();
    view_.reserve(rows_.size());
    for (const auto &row : rows_)
        if (rowPasses(*row))
            view_.push_back(row.get());
    if (!sortKeys_.empty())
        std::stable_sort(view_.begin(), view_.end(),
                         [this](const Row *a, const Row *b) { return rowLess(a, b); });
    const auto found = std::find(view_.begin(), view_.end(), keep);
    if (found != view_.end())
        current_ = static_cast<int>(found - view_.begin());
    else
        current_ = std::min(current_, static_cast<int>(view_.size()) - 1);
    // A view with rows always ends up with a current row, even when current_ started at -1.
    if (current_ < 0 && !view_.empty())
        current_ = 0;
}

// ---------------------------------------------------------------- locate

bool DataSet::locate(const QString &keyFields, const QVariant &values, LocateOptions options)
{
    // Posts a pending edit first. An unknown key field raises through fieldByName, and an empty
    // key list finds nothing.
    checkBrowseMode();
    std::vector<Field *> keys;
    for (const QString &name : keyFields.split(u';', Qt::SkipEmptyParts))
        keys.push_back(&fieldByName(name.trimmed()));
    if (keys.empty())
        return false;
    QVariantList searched;
    if (values.typeId() == QMetaType::QVariantList)
        searched = values.toList();
    else
        searched.append(values);
    // Only as many keys as values are compared: 2 keys with a single value test only the first
    // key, and extra values are ignored.
    const std::size_t compared = std::min(keys.size(), static_cast<std::size_t>(searched.size()));
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;

    auto matches = [&](const Row &row) {
        for (std::size_t k = 0; k < compared; ++k) {
            const Field &key = *keys[k];
            const QVariant stored = row.values[static_cast<std::size_t>(key.index())];
            const QVariant &wanted = searched[static_cast<qsizetype>(k)];
            // A null searched value matches only a null stored value.
            if (!wanted.isValid() || wanted.isNull()) {
                if (stored.isValid())
                    return false;
                continue;
            }
            if (!stored.isValid())
                return false;
            // Text fields compare as strings with the case and partial options. Other types
            // convert the wanted value to the field's stored form and must compare equal exactly.
            if (isTextType(key.type())) {
                const QString text = stored.toString();
                const QString target = wanted.toString();
                if (options.partialKey ? !text.startsWith(target, cs) : text.compare(target, cs) != 0)
                    return false;
                continue;
            }
            QVariant converted;
            try {
                converted = key.toStored(wanted);
            } catch (const rtl::Exception &) {
                return false;  // a value of another kind matches no row
            }
            if (detail::compareStored(stored, converted, false) != 0)
                return false;
        }
        return true;
    };

    // The search runs over the view in index order, so the first match there wins; with no match
    // the cursor does not move.
    for (std::size_t i = 0; i < view_.size(); ++i) {
        if (matches(*view_[i])) {
            current_ = static_cast<int>(i);
            bof_ = eof_ = false;
            notifyCurrent();
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- views

QVariant DataSet::storedValue(int row, int fieldIndex) const
{
    // row is a view index, not a storage index; any index out of range gives a null.
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return QVariant();
    return view_[static_cast<std::size_t>(row)]->values[static_cast<std::size_t>(fieldIndex)];
}

QString DataSet::textAt(int row, int fieldIndex) const
{
    // A bad field index gives an empty string before field() could raise; a bad row reaches textOf
    // as a null.
    if (fieldIndex < 0 || fieldIndex >= fieldCount())
        return QString();
    return field(fieldIndex).textOf(storedValue(row, fieldIndex));
}

void DataSet::disableControls()
{
    // Calls nest, so two disables need two enables.
    ++disabledControls_;
}

void DataSet::enableControls()
{
    // Only the enable that brings the count to zero sends the one layoutReset and currentChanged;
    // extra enables at zero do nothing.
    if (disabledControls_ > 0 && --disabledControls_ == 0) {
        emit layoutReset();
        emit currentChanged();
    }
}

void DataSet::notifyLayout()
{
    if (disabledControls_ == 0)
        emit layoutReset();
}

void DataSet::notifyRow(const Row *row)
{
    if (disabledControls_ != 0)
        return;
    // Signals the row's view index; a row outside the view sends nothing.
    const auto found = std::find(view_.begin(), view_.end(), row);
    if (found != view_.end())
        emit rowChanged(static_cast<int>(found - view_.begin()));
}

void DataSet::notifyCurrent()
{
    if (disabledControls_ == 0)
        emit currentChanged();
}

// ---- the script forms -------------------------------------------------------------------------

bool DataSet::Locate(const QString &KeyFields, const QVariant &KeyValues, const QVariant &Options)
{
    int bits = 0;
    // A list of ordinals sets one bit each: [0, 1] gives bits 1 and 2, which are both options.
    // Clamping to 0..30 keeps the shift within an int.
    if (Options.typeId() == QMetaType::QVariantList) {
        for (const QVariant &element : Options.toList())
            bits |= 1 << std::clamp(element.toInt(), 0, 30);
    } else {
        bits = Options.toInt();
    }
    LocateOptions options;
    options.caseInsensitive = (bits & loCaseInsensitiveBit) != 0;
    options.partialKey = (bits & loPartialKeyBit) != 0;
    return locate(KeyFields, KeyValues, options);
}

// Reads through the field's scriptValue; an unknown name raises.
QVariant DataSet::FieldValues(const QString &FieldName) const { return fieldByName(FieldName).scriptValue(); }

void DataSet::SetFieldValues(const QString &FieldName, const QVariant &Value)
{
    fieldByName(FieldName).setScriptValue(Value);
}

} // namespace platform
