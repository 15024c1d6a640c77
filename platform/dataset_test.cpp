/*
 * Exercises the in-memory DataSet through a fixture of five price-list rows. It covers filter
 * expressions and their errors, filtered views that follow edits, cursor ends, row states,
 * required fields, IndexFieldNames sorting, Locate and closing. The later tests reach the same
 * dataset through the meta-object system the way a script would. For that they use invoke, which
 * finds a method by name and argument count and calls it with converted arguments, and a memory
 * ByteStream for loading and saving blobs.
 */
#include "platform/dataset.h"

#include "platform/byte_stream.h"
#include "platform/errors.h"
#include "rtl/conversions.h"
#include "rtl/exception.h"

#include <QDate>
#include <QMetaMethod>
#include <QPointer>

#include <gtest/gtest.h>

using platform::DataSet;
using platform::FieldType;

namespace {

// Five rows of a small price list; row 4 has no note, row 5 neither note
// nor quantity.
class DataSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data.addFieldDef({QStringLiteral("Name"), FieldType::String, 40});
        data.addFieldDef({QStringLiteral("Price"), FieldType::Float});
        data.addFieldDef({QStringLiteral("Qty"), FieldType::Integer});
        data.addFieldDef({QStringLiteral("Active"), FieldType::Boolean});
        data.addFieldDef({QStringLiteral("Note"), FieldType::String, 40});
        data.open();
        addRow(QStringLiteral("Pen"), 1.5, 10, true, QStringLiteral("blue"));
        addRow(QStringLiteral("Ink"), 3.25, 5, true, QStringLiteral("it's black"));
        addRow(QStringLiteral("Paper"), 2.0, 5, false, QStringLiteral("A4"));
        addRow(QStringLiteral("pencil"), 0.75, 1, true, QString());
        addRow(QStringLiteral("Eraser"), 0.5, -1, false, QString());
        // The row just posted is current, so this edit clears Qty on Eraser and leaves it null.
        data.edit();
        data.fieldByName(QStringLiteral("Qty")).clear();
        data.post();
        // Every test starts with the cursor on Pen.
        data.first();
    }

    void addRow(const QString &name, double price, int qty, bool active, const QString &note)
    {
        data.append();
        data.fieldByName(QStringLiteral("Name")).setAsString(name);
        data.fieldByName(QStringLiteral("Price")).setAsFloat(price);
        data.fieldByName(QStringLiteral("Qty")).setAsInteger(qty);
        data.fieldByName(QStringLiteral("Active")).setAsBoolean(active);
        if (!note.isNull())
            data.fieldByName(QStringLiteral("Note")).setAsString(note);
        data.post();
    }

    QStringList names()
    {
        QStringList result;
        // Walks the current visible order, filtered or sorted, and leaves the cursor on the last
        // visible row with eof set.
        for (data.first(); !data.eof(); data.next())
            result << data.fieldByName(QStringLiteral("Name")).asString();
        return result;
    }

    DataSet data;
};

} // namespace

TEST_F(DataSetTest, FilterExpressionsSelectRows)
{
    // Worked cases: 'pen' finds nothing because text comparison respects case while field names do
    // not. 'Qty = Qty' drops Eraser because a comparison with null is false. 'Qty = '5'' converts
    // the text to Qty's integer type. 'NOT LIKE '%e%'' leaves only Ink, and an empty filter keeps
    // all rows.
    const struct {
        const char *filter;
        QStringList expected;
    } cases[] = {
        {"Name = 'Pen'", {"Pen"}},
        {"name='Pen'", {"Pen"}},
        {"Name = 'pen'", {}},
        {"Name <> 'Pen'", {"Ink", "Paper", "pencil", "Eraser"}},
        {"Note IS NULL", {"pencil", "Eraser"}},
        {" NOT Note IS NULL ", {"Pen", "Ink", "Paper"}},
        {"Note IS NOT NULL AND Qty=5", {"Ink", "Paper"}},
        {"Price > 2 AND Qty <= 5", {"Ink"}},
        {"Price >= 2 OR Qty IS NULL", {"Ink", "Paper", "Eraser"}},
        {"(Name = 'Pen' OR Name = 'Paper') AND Active = TRUE", {"Pen"}},
        {"NOT (Active = TRUE)", {"Paper", "Eraser"}},
        {"Note = 'it''s black'", {"Ink"}},
        {"Name LIKE 'P%'", {"Pen", "Paper"}},
        {"Name NOT LIKE '%e%'", {"Ink"}},
        {"Qty = '5'", {"Ink", "Paper"}},
        {"[Qty] < 0", {}},
        {"Qty = Qty", {"Pen", "Ink", "Paper", "pencil"}},
        {"", {"Pen", "Ink", "Paper", "pencil", "Eraser"}},
    };
    // Filtering is on before any filter is set, so each setFilter applies at once and recordCount
    // must equal the number of visible names.
    data.setFiltered(true);
    for (const auto &c : cases) {
        data.setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(names(), c.expected) << c.filter;
        EXPECT_EQ(data.recordCount(), c.expected.size()) << c.filter;
    }
    data.setFiltered(false);
    // With filtering off, recordCount counts all five rows again.
    EXPECT_EQ(data.recordCount(), 5);
}

TEST_F(DataSetTest, BadFiltersRaiseAndLeaveTheDataSetUsable)
{
    data.setFiltered(true);
    // Unknown field, missing operand, unclosed bracket and unclosed quote are syntax errors.
    // 'many' parses but does not convert to Qty's integer, so it raises EConvertError instead.
    EXPECT_THROW(data.setFilter(QStringLiteral("Colour = 'red'")), platform::EDatabaseError);
    EXPECT_THROW(data.setFilter(QStringLiteral("Name = ")), platform::EDatabaseError);
    EXPECT_THROW(data.setFilter(QStringLiteral("(Name = 'Pen'")), platform::EDatabaseError);
    EXPECT_THROW(data.setFilter(QStringLiteral("Name = 'Pen")), platform::EDatabaseError);
    EXPECT_THROW(data.setFilter(QStringLiteral("Qty = 'many'")), rtl::EConvertError);
    // After those failures a valid filter still applies; only pencil has Qty 1.
    data.setFilter(QStringLiteral("Qty = 1"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("pencil")});
}

TEST_F(DataSetTest, FilteredRowsFollowEditsAndNewRows)
{
    // The filter text is set before filtering is switched on, the reverse of the first test's
    // order.
    data.setFilter(QStringLiteral("Active = TRUE"));
    data.setFiltered(true);
    EXPECT_EQ(data.recordCount(), 3);
    data.edit();  // on Pen
    data.fieldByName(QStringLiteral("Active")).setAsBoolean(false);
    data.post();
    // Posting Active false on Pen takes it out of the visible rows at once.
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ink"), QStringLiteral("pencil")}));
    // Posted new rows are checked against the filter: active Glue appears at the end, inactive
    // Tape does not.
    addRow(QStringLiteral("Glue"), 1, 1, true, QString());
    addRow(QStringLiteral("Tape"), 1, 1, false, QString());
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Ink"), QStringLiteral("pencil"), QStringLiteral("Glue")}));
}

TEST_F(DataSetTest, CursorReportsBothEndsAndWalksEveryRowOnce)
{
    data.first();
    EXPECT_TRUE(data.bof());
    EXPECT_FALSE(data.eof());
    EXPECT_EQ(data.recNo(), 1);
    // prior on the first row does not move; it only keeps bof set.
    data.prior();
    EXPECT_TRUE(data.bof());
    EXPECT_EQ(data.recNo(), 1);
    // last sets eof while the cursor stays on the final row, and next from there does not move
    // further.
    data.last();
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Eraser"));
    data.next();
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.recNo(), 5);
    data.setRecNo(3);
    EXPECT_EQ(data.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Paper"));

    // An emptied dataset has both bof and eof set, reads its fields as null and has no row for
    // deleteRecord.
    data.emptyDataSet();
    EXPECT_TRUE(data.bof());
    EXPECT_TRUE(data.eof());
    EXPECT_TRUE(data.fieldByName(QStringLiteral("Name")).isNull());
    EXPECT_THROW(data.deleteRecord(), platform::EDatabaseError);
}

TEST_F(DataSetTest, EditingKeepsRowStatesAndCancelRestores)
{
    // Rows added in SetUp stay Inserted until acceptChanges marks them Unmodified.
    EXPECT_EQ(data.rowState(), DataSet::RowState::Inserted);
    data.acceptChanges();
    EXPECT_EQ(data.rowState(), DataSet::RowState::Unmodified);

    data.edit();
    data.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("Quill"));
    data.cancel();
    EXPECT_EQ(data.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Pen"));
    EXPECT_EQ(data.rowState(), DataSet::RowState::Unmodified);

    data.edit();
    data.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("Quill"));
    // Posting through the move returns the state to Browse and marks Pen Modified.
    data.next();  // moving posts the edit
    EXPECT_EQ(data.state(), DataSet::State::Browse);
    data.first();
    EXPECT_EQ(data.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Quill"));
    EXPECT_EQ(data.rowState(), DataSet::RowState::Modified);

    // The new row goes before Pen, so after post it is record 1 and Inserted.
    data.insert();  // before the current row
    data.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("Ruler"));
    data.post();
    EXPECT_EQ(data.recNo(), 1);
    EXPECT_EQ(data.rowState(), DataSet::RowState::Inserted);
    EXPECT_EQ(names().first(), QStringLiteral("Ruler"));

    data.last();
    // Six rows less Eraser leaves five, with the cursor on the new last row, pencil, and eof set.
    data.deleteRecord();
    EXPECT_TRUE(data.eof());
    EXPECT_EQ(data.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("pencil"));
    EXPECT_EQ(data.recordCount(), 5);
}

TEST_F(DataSetTest, WritingOutsideEditAndMissingRequiredValuesRaise)
{
    // In Browse state a field write raises, and so does asking for an unknown field name.
    EXPECT_THROW(data.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("x")),
                 platform::EDatabaseError);
    EXPECT_THROW(data.fieldByName(QStringLiteral("Colour")), platform::EDatabaseError);

    DataSet required;
    // The fourth value makes Code required, so post raises while Code is null and the dataset
    // stays in Insert until a value is given.
    required.addFieldDef({QStringLiteral("Code"), FieldType::String, 10, true});
    required.open();
    required.edit();  // an empty dataset appends
    EXPECT_EQ(required.state(), DataSet::State::Insert);
    EXPECT_THROW(required.post(), platform::EDatabaseError);
    EXPECT_EQ(required.state(), DataSet::State::Insert);
    required.fieldByName(QStringLiteral("Code")).setAsString(QStringLiteral("A1"));
    required.post();
    EXPECT_EQ(required.recordCount(), 1);
}

TEST_F(DataSetTest, IndexFieldNamesSortWithDirections)
{
    // Keys are separated by ';' with an optional :A or :D. Ink and Paper tie on Qty 5 and are
    // ordered by Name. Null Qty, Eraser, comes last when descending and first when ascending.
    data.setIndexFieldNames(QStringLiteral("Qty:D;Name"));
    EXPECT_EQ(names(), (QStringList{"Pen", "Ink", "Paper", "pencil", "Eraser"}));
    data.setIndexFieldNames(QStringLiteral("Qty:A;Name:D"));
    EXPECT_EQ(names(), (QStringList{"Eraser", "pencil", "Paper", "Ink", "Pen"}));
    data.setIndexFieldNames(QStringLiteral("Price"));
    // Price alone orders 0.5, 0.75, 1.5, 2.0, 3.25.
    EXPECT_EQ(names(), (QStringList{"Eraser", "pencil", "Pen", "Paper", "Ink"}));

    // A posted row takes its place in the order.
    addRow(QStringLiteral("Clip"), 1.0, 3, true, QString());
    EXPECT_EQ(data.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("Clip"));
    EXPECT_EQ(data.recNo(), 3);

    // An unknown direction letter and an unknown field both raise.
    EXPECT_THROW(data.setIndexFieldNames(QStringLiteral("Price:X")), platform::EDatabaseError);
    EXPECT_THROW(data.setIndexFieldNames(QStringLiteral("Weight")), platform::EDatabaseError);
}

TEST_F(DataSetTest, LocateFindsRowsByKeysAndOptions)
{
    // The test relies on these options allowing case-insensitive partial keys, so PENC finds
    // pencil at record 4. Without them the same search fails and leaves the cursor on record 4.
    const platform::LocateOptions loose{true, true};
    EXPECT_TRUE(data.locate(QStringLiteral("Name"), QStringLiteral("PENC"), loose));
    EXPECT_EQ(data.recNo(), 4);
    EXPECT_FALSE(data.locate(QStringLiteral("Name"), QStringLiteral("PENC")));
    EXPECT_EQ(data.recNo(), 4);  // the cursor stays where it was
    // Several keys take a QVariantList of values in key order; Qty 5 with Active false is Paper,
    // record 3.
    EXPECT_TRUE(data.locate(QStringLiteral("Qty;Active"), QVariantList{5, false}));
    EXPECT_EQ(data.recNo(), 3);
    // The text converts to Price's type, so '3.25' finds Ink.
    EXPECT_TRUE(data.locate(QStringLiteral("Price"), QStringLiteral("3.25")));
    EXPECT_EQ(data.recNo(), 2);
    // A null value finds the row whose key is null, Eraser.
    EXPECT_TRUE(data.locate(QStringLiteral("Qty"), QVariant()));
    EXPECT_EQ(data.recNo(), 5);
    // One value for two keys is compared with the first key only.
    EXPECT_FALSE(data.locate(QStringLiteral("Name;Note"), QStringLiteral("Pen;blue"), loose));
    EXPECT_TRUE(data.locate(QStringLiteral("Name;Note"), QStringLiteral("Ink"), loose));
    EXPECT_EQ(data.recNo(), 2);
}

TEST_F(DataSetTest, ClosingDropsRowsAndDynamicFieldsButKeepsCreatedOnes)
{
    // Closing drops the rows and the fields made from field defs, and cursor moves on a closed
    // dataset raise.
    data.close();
    EXPECT_EQ(data.fieldCount(), 0);
    EXPECT_EQ(data.recordCount(), 0);
    EXPECT_THROW(data.first(), platform::EDatabaseError);

    DataSet persistent;
    // Fields made with createField survive close. AutoInc numbers the posted rows, so the second
    // row gets 2.
    persistent.createField(QStringLiteral("Id"), FieldType::AutoInc);
    persistent.createField(QStringLiteral("Text"), FieldType::Memo);
    persistent.open();
    persistent.append();
    persistent.post();
    persistent.append();
    persistent.post();
    EXPECT_EQ(persistent.fieldByName(QStringLiteral("Id")).asInteger(), 2);
    persistent.close();
    EXPECT_EQ(persistent.fieldCount(), 2);
    persistent.open();
    // Reopening brings back the same fields but no rows.
    EXPECT_TRUE(persistent.isEmpty());
    // createField raises while the dataset is open.
    EXPECT_THROW(persistent.createField(QStringLiteral("X"), FieldType::String), platform::EDatabaseError);
}

// ---- what scripts reach through the meta-object system --------------------------------------

namespace {

// A byte stream as the layers above provide one.
class MemoryByteStream : public QObject, public platform::ByteStream {
    Q_OBJECT
    Q_INTERFACES(platform::ByteStream)
public:
    // writeAll appends, so saving into a stream keeps whatever it already held.
    QByteArray readWhole() override { return bytes; }
    void writeAll(const QByteArray &more) override { bytes += more; }
    QByteArray bytes;
};

// Calls a method the way a script engine would. It matches on name and parameter count only, so
// the first match wins. Each argument is converted to the parameter's type unless the parameter
// takes a QVariant, and QMetaObject::metacall makes the call.
QVariant invoke(QObject *target, const char *method, std::initializer_list<QVariant> args = {})
{
    const QMetaObject *meta = target->metaObject();
    for (int i = meta->methodOffset() - 1; i < meta->methodCount(); ++i) {
        if (i < 0)
            continue;
        const QMetaMethod m = meta->method(i);
        if (m.name() != method || m.parameterCount() != int(args.size()))
            continue;
        // The result is built with the method's return type, or left invalid for void methods, so
        // argv[0] gives the call storage to write into.
        QVariant result(m.returnMetaType().id() == QMetaType::Void ? QMetaType() : m.returnMetaType(), nullptr);
        std::vector<QVariant> values(args);
        // argv holds the return slot followed by up to seven arguments.
        void *argv[8] = {result.isValid() ? result.data() : nullptr};
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (m.parameterMetaType(int(k)).id() == QMetaType::QVariant) {
                argv[k + 1] = &values[k];
                continue;
            }
            values[k].convert(m.parameterMetaType(int(k)));
            argv[k + 1] = values[k].data();
        }
        // Exceptions from the called method pass straight out, which the EXPECT_THROW checks below
        // depend on.
        QMetaObject::metacall(target, QMetaObject::InvokeMetaMethod, i, argv);
        return result;
    }
    // No matching method is a test failure and yields an invalid variant.
    ADD_FAILURE() << "no method " << method;
    return {};
}

} // namespace

TEST_F(DataSetTest, ScriptMembersReachTheDataSetAndItsFields)
{
    // The dataset publishes class info ScriptName as TDataSet and capitalised properties such as
    // RecordCount, State, Eof and RecNo.
    EXPECT_STREQ(data.metaObject()->classInfo(data.metaObject()->indexOfClassInfo("ScriptName")).value(), "TDataSet");
    EXPECT_EQ(data.property("RecordCount").toInt(), 5);
    EXPECT_EQ(data.property("State").toInt(), int(DataSet::dsBrowse));
    invoke(&data, "Last");
    EXPECT_TRUE(data.property("Eof").toBool());
    EXPECT_EQ(data.property("RecNo").toInt(), 5);
    // [loCaseInsensitive, loPartialKey] as a script's set gives it.
    EXPECT_TRUE(invoke(&data, "Locate", {QStringLiteral("Name"), QStringLiteral("PENC"), 3}).toBool());
    EXPECT_EQ(data.property("RecNo").toInt(), 4);
    // The value 1 carries only one of the two options, and the partial search for PENC fails.
    EXPECT_FALSE(invoke(&data, "Locate", {QStringLiteral("Name"), QStringLiteral("PENC"), 1}).toBool());

    // FieldByName returns a Field pointer in the variant. The cursor is still on pencil, so Price
    // reads 0.75.
    auto *price = invoke(&data, "FieldByName", {QStringLiteral("Price")}).value<platform::Field *>();
    ASSERT_NE(price, nullptr);
    EXPECT_STREQ(price->metaObject()->classInfo(price->metaObject()->indexOfClassInfo("ScriptName")).value(), "TField");
    EXPECT_EQ(price->property("DataType").toInt(), int(platform::Field::ftFloat));
    EXPECT_EQ(price->property("AsFloat").toDouble(), 0.75);
    EXPECT_EQ(data.FieldValues(QStringLiteral("Name")).toString(), QStringLiteral("pencil"));
    // FindField returns null for an unknown name where FieldByName raises; Fields raises for an
    // index past the five fields.
    EXPECT_EQ(invoke(&data, "FindField", {QStringLiteral("none")}).value<platform::Field *>(), nullptr);
    EXPECT_THROW(invoke(&data, "FieldByName", {QStringLiteral("none")}), platform::EDatabaseError);
    EXPECT_THROW(data.Fields(9), platform::EDatabaseError);

    // A dynamic field goes when the dataset closes.
    QPointer<platform::Field> name = data.Fields(0);
    invoke(&data, "Close");
    // The QPointer turns null because the field object is deleted when the dataset closes.
    EXPECT_TRUE(name.isNull());
}

TEST(DataSetScript, DatesTravelAsMomentsAndBlobsThroughStreams)
{
    DataSet data;
    data.addFieldDef({QStringLiteral("When"), FieldType::DateTime});
    data.addFieldDef({QStringLiteral("Picture"), FieldType::Blob});
    data.open();
    data.Append();
    platform::Field &when = data.fieldByName(QStringLiteral("When"));
    // A null DateTime field gives scripts an invalid QVariant.
    EXPECT_EQ(when.scriptValue(), QVariant());
    const QDateTime moment(QDate(2024, 3, 9), QTime(14, 13, 14));
    // Value set from a QDateTime is stored as the run-time library's date-time number, which
    // asDateTime then returns.
    when.setProperty("Value", moment);
    EXPECT_EQ(when.property("AsDateTime").toDateTime(), moment);
    EXPECT_EQ(when.property("Value").toDateTime(), moment);
    EXPECT_DOUBLE_EQ(when.asDateTime(), rtl::DateTimeFromQDateTime(moment));

    auto *picture = qobject_cast<platform::BlobField *>(&data.fieldByName(QStringLiteral("Picture")));
    ASSERT_NE(picture, nullptr);
    MemoryByteStream in;
    // The explicit length 6 keeps the embedded zero bytes that a plain C string would cut off.
    in.bytes = QByteArray("\x89PNG\0\1", 6);
    picture->LoadFromStream(&in);
    EXPECT_EQ(picture->BlobSize(), 6);
    data.Post();
    MemoryByteStream out;
    out.bytes = "head";
    // Saving appends the six blob bytes after the four bytes the stream already held.
    picture->SaveToStream(&out);
    EXPECT_EQ(out.bytes, QByteArray("head\x89PNG\0\1", 10));
    QObject notAStream;
    // An object that is not a ByteStream raises, and casting a non-blob field to BlobField yields
    // null.
    EXPECT_THROW(picture->SaveToStream(&notAStream), platform::EDatabaseError);
    EXPECT_EQ(qobject_cast<platform::BlobField *>(&data.fieldByName(QStringLiteral("When"))), nullptr);
}

#include "dataset_test.moc"
