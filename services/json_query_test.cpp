/*
 * Tests TMvJSONQuery and the free export and copy helpers declared with it. The cases cover
 * several paths: loading through the serializer, loading through the JSON property with its own
 * typing, and what row-by-row loading leaves behind when the text breaks. They also cover locating
 * rows, date normalisation on Post and export. The BothSettings fixture runs selected tests once
 * under English and once under Turkish default format settings. Each test builds its own query, so
 * no state passes between tests except the process-wide format settings, which are set and put
 * back around each run.
 */
#include "services/json_query.h"

#include "services/dataset_serialize/serialize_config.h"

#include "rtl/date_time.h"
#include "rtl/exception.h"
#include "rtl/format_settings.h"

#include <gtest/gtest.h>

using namespace services;
using platform::FieldType;

namespace {

// Walks every row from the first and collects the field's text, leaving the cursor at the end. A
// null shows as "<null>" so it can be told apart from an empty string or the text "null".
QStringList column(TMvJSONQuery &query, const QString &name)
{
    QStringList values;
    for (query.first(); !query.eof(); query.next())
        values << (query.fieldByName(name).isNull() ? QStringLiteral("<null>") : query.fieldByName(name).asString());
    return values;
}

// Wraps the text in a one-line list and passes its address, so SetJSON copies it and rebuilds the
// dataset through UpdateDataset.
void setJSON(TMvJSONQuery &query, const QString &text)
{
    const QStringList lines{text};
    query.SetJSON(&lines);
}

// A true parameter selects the Turkish settings. The previous default is saved in SetUp and
// restored in TearDown so later tests start from the settings they expect.
class BothSettings : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        saved = rtl::defaultFormatSettings();
        rtl::setDefaultFormatSettings(GetParam() ? rtl::turkishFormatSettings() : rtl::englishFormatSettings());
    }
    void TearDown() override { rtl::setDefaultFormatSettings(saved); }
    rtl::FormatSettings saved;
};

} // namespace

TEST(JSONQueryTest, LoadFromJSONTextAddsRowsAndIgnoresOtherText)
{
    TMvJSONQuery query;
    EXPECT_EQ(query.JSON(), QStringList{QStringLiteral("[]")});
    // This does not start with "{" or "[" after trimming, so it is ignored and the dataset stays
    // closed.
    query.LoadFromJSONText(QStringLiteral("  Login olmanız gerekir"));
    EXPECT_FALSE(query.active());
    // The surrounding spaces are trimmed and the single object loads as one row.
    query.LoadFromJSONText(QStringLiteral(R"( {"Item_Code":"A","Item_Price":5} )"));
    // The second load adds to the first row. Its price is a string, yet the field made from the
    // number 5 keeps its Float type.
    query.LoadFromJSONText(QStringLiteral(R"([{"Item_Code":"B","Item_Price":"7"}])"));
    EXPECT_EQ(column(query, QStringLiteral("Item_Code")), (QStringList{"A", "B"}));
    EXPECT_EQ(query.fieldByName(QStringLiteral("Item_Price")).type(), FieldType::Float);
    try {
        // This starts with "[" so it goes to the serializer, which refuses it. FAIL is reached
        // only if nothing was thrown.
        query.LoadFromJSONText(QStringLiteral("[{broken"));
        FAIL();
    } catch (const EDataSetSerializeException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("JSON not defined"));
    }
}

// Elements are loaded as the array that holds them: rows, nested arrays,
// nothing at all (the dataset stays closed), or a refusal.
TEST(JSONQueryTest, LoadFromJSONElementsLoadsThemAsAnArray)
{
    // Each text is wrapped in brackets. "[{...}]" becomes a nested array whose elements become
    // rows (3). Empty, blank or "[]" elements give no rows and leave the dataset closed.
    const struct {
        const char *elements;
        int rows;  // -1: closed
    } cases[] = {
        {R"({"A":1},{"A":2})", 2}, {R"([{"A":1},{"A":2},{"A":3}])", 3}, {"", -1}, {"  ", -1}, {"[]", -1},
    };
    for (const auto &c : cases) {
        TMvJSONQuery query;
        query.LoadFromJSONElements(QString::fromUtf8(c.elements));
        EXPECT_EQ(query.active() ? query.recordCount() : -1, c.rows) << c.elements;
    }
    TMvJSONQuery query;
    // The trailing comma makes "[{"A":1},]", which is not JSON, so it throws before anything
    // opens.
    EXPECT_THROW(query.LoadFromJSONElements(QStringLiteral("{\"A\":1},")), EDataSetSerializeException);
    EXPECT_FALSE(query.active());
}

// The rows of an array go into an empty dataset as they are read: a text
// that turns out not to be JSON after some rows leaves the dataset as it
// was, and a row that fails in a text that is JSON stops the rows there,
// as when the whole text is read first (a dataset with rows already is).
// The same for an array given as the one element of elements (a file's
// array handed to MvDataSetFromJSON), whose rows are read one by one too.
TEST(JSONQueryTest, RowsReadOneByOneEndAsIfTheTextWereReadFirst)
{
    // Each of the three texts below is tried for the four combinations of loading path and
    // starting with one row.
    for (const bool asElements : {false, true})
    for (const bool hadRows : {false, true}) {
        SCOPED_TRACE(testing::Message() << "elements " << asElements << ", had rows " << hadRows);
        const auto messageOf = [asElements](TMvJSONQuery &query, const char *text) {
            try {
                if (asElements)
                    query.LoadFromJSONElements(QString::fromUtf8(text));
                else
                    query.LoadFromJSONText(QString::fromUtf8(text));
            } catch (const rtl::Exception &e) {
                return e.message();
            }
            return QStringLiteral("(no error)");
        };
        const auto start = [&](TMvJSONQuery &query) {
            if (hadRows)
                query.LoadFromJSONText(QStringLiteral(R"([{"A":0,"B":"x"}])"));
        };
        // The rows the dataset held before each load: one when start added a row, else none.
        const int before = hadRows ? 1 : 0;
        TMvJSONQuery broken;
        start(broken);
        // The text is cut inside the third element. Although two rows were read, none of them
        // remain, and a dataset that started empty stays closed with no fields.
        EXPECT_EQ(messageOf(broken, R"([{"A":1,"B":"x"},{"A":2,"B":"y"},{"A":)"), QStringLiteral("JSON not defined"));
        EXPECT_EQ(broken.active(), hadRows);
        EXPECT_EQ(broken.fieldCount(), hadRows ? 2 : 0);
        EXPECT_EQ(broken.active() ? broken.recordCount() : 0, before);

        TMvJSONQuery failing;
        start(failing);
        // The element 7 is not an object, so loading stops after the first row and keeps it,
        // giving one more row than before.
        EXPECT_EQ(messageOf(failing, R"([{"A":1,"B":"x"},7,{"A":3,"B":"z"}])"), QStringLiteral("[] Invalid field count"));
        ASSERT_TRUE(failing.active());
        EXPECT_EQ(failing.recordCount(), before + 1);

        TMvJSONQuery both;
        start(both);
        // A non-object followed by cut text: the syntax error is what is reported, and no new row
        // survives.
        EXPECT_EQ(messageOf(both, R"([{"A":1,"B":"x"},7,{"A":3,)"), QStringLiteral("JSON not defined"));
        EXPECT_EQ(both.active() ? both.recordCount() : 0, before);
    }
}

TEST_P(BothSettings, JSONPropertyTypesFieldsItself)
{
    TMvJSONQuery query;
    // The key holds an escaped quote. The second object lacks that key and gives Z the same null,
    // while N arrives as a string.
    setJSON(query, QStringLiteral(R"([{"N":1.5,"S":"x","B":true,"Z":null,"My\"Name":"q"},)"
                                  R"({"N":"2","S":"y","B":false,"Z":null}])"));
    ASSERT_TRUE(query.active());
    EXPECT_EQ(query.fieldByName(QStringLiteral("N")).type(), FieldType::Float);
    EXPECT_EQ(query.fieldByName(QStringLiteral("B")).type(), FieldType::Boolean);
    EXPECT_EQ(query.fieldByName(QStringLiteral("Z")).type(), FieldType::String);
    // The field is created as MyName, so the lower-case lookup finds it.
    ASSERT_TRUE(query.IfFieldExists(QStringLiteral("myname")));  // quotes removed, case ignored
    query.first();
    EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("N")).asFloat(), 1.5);
    // A JSON null becomes the text "null" in a String field, not a null value.
    EXPECT_EQ(column(query, QStringLiteral("Z")), (QStringList{"null", "null"}));
    // The second row has no MyName member, so its value is null.
    EXPECT_EQ(column(query, QStringLiteral("MyName")), (QStringList{"q", "<null>"}));
    query.last();
    EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("N")).asFloat(), 2);
}

TEST(JSONQueryTest, JSONPropertyTypeRules)
{
    TMvJSONQuery query;
    // A field typed by its first value refuses a later value of another kind. A string or a
    // boolean followed by a number both throw.
    EXPECT_THROW(setJSON(query, QStringLiteral(R"([{"V":"text"},{"V":3}])")), EDataTypeCoersion);
    EXPECT_THROW(setJSON(query, QStringLiteral(R"([{"V":true},{"V":3}])")), EDataTypeCoersion);
    // Arrays and objects as member values have no field type.
    EXPECT_THROW(setJSON(query, QStringLiteral(R"([{"V":[1]}])")), EDataTypeUnsupported);
    EXPECT_THROW(setJSON(query, QStringLiteral(R"([{"V":{"a":1}}])")), EDataTypeUnsupported);

    setJSON(query, QStringLiteral("[]"));
    EXPECT_FALSE(query.active());
    EXPECT_EQ(query.fieldCount(), 0);
    setJSON(query, QStringLiteral("not json"));
    EXPECT_FALSE(query.active());

    // A walk that ends at a non-object keeps the fields seen so far.
    setJSON(query, QStringLiteral(R"([{"A":"1"},5,{"A":"2","B":"late"}])"));
    // The walk stops at 5, so B from the later object never becomes a field.
    EXPECT_EQ(query.fieldCount(), 1);
    // The object after 5 still becomes a row, holding only A.
    EXPECT_EQ(column(query, QStringLiteral("A")), (QStringList{"1", "2"}));

    // Setting none empties the text and leaves rows and fields.
    query.SetJSON(nullptr);
    EXPECT_TRUE(query.JSON().isEmpty());
    // The rows from the previous text are still there.
    EXPECT_EQ(query.recordCount(), 2);
}

TEST(JSONQueryTest, KeyLocateAndFound)
{
    TMvJSONQuery query;
    // A query that never loaded is not found and GetFound does not open it.
    EXPECT_FALSE(query.GetFound());
    EXPECT_FALSE(query.active());
    query.LoadFromJSONText(QStringLiteral(R"([{"Code":"AB-1","Name":"Kalem"},{"Code":"CD-2","Name":"Silgi"}])"));
    query.last();
    // GetFound moves back from the last row to the first.
    EXPECT_TRUE(query.GetFound());
    EXPECT_EQ(query.recNo(), 1);
    // "sil" matches the start of "Silgi" with case ignored, moving to row 2.
    EXPECT_TRUE(query.KeyLocate(QStringLiteral("Name"), QStringLiteral("sil")));
    EXPECT_EQ(query.recNo(), 2);
    // "AB-1;Kalem" is taken as one value and is not the start of "AB-1", so no row matches.
    EXPECT_FALSE(query.KeyLocate(QStringLiteral("Code;Name"), QStringLiteral("AB-1;Kalem")));
    // "cd" matches the start of the first key field's "CD-2".
    EXPECT_TRUE(query.KeyLocate(QStringLiteral("Code;Name"), QStringLiteral("cd")));
    query.emptyDataSet();
    // Open but empty: the move to the first row finds nothing.
    EXPECT_FALSE(query.GetFound());
}

TEST_P(BothSettings, PostWithDateSQLNormalisesOnlyDates)
{
    // The moment used below is 2024-03-09 14:13:14 with no milliseconds.
    const rtl::DateTime moment = rtl::EncodeDate(2024, 3, 9) + rtl::EncodeTime(14, 13, 14, 0);
    TMvJSONQuery query;
    query.createField(QStringLiteral("Start_Date"), FieldType::String, 40);
    query.createField(QStringLiteral("Local_Date"), FieldType::String, 40);
    query.createField(QStringLiteral("DateExpl"), FieldType::String, 40);
    // CANDIDATE contains "DATE", as Update_Note does. Both are checked but hold no date, so they
    // must stay as they are.
    query.createField(QStringLiteral("CANDIDATE"), FieldType::String, 40);
    query.createField(QStringLiteral("Update_Note"), FieldType::String, 40);
    query.createField(QStringLiteral("Stamp"), FieldType::DateTime);
    query.createField(QStringLiteral("Name"), FieldType::String, 40);
    query.open();
    query.append();
    query.fieldByName(QStringLiteral("Start_Date")).setAsString(QStringLiteral("2024-03-09 14:13:14.000"));
    // The locale's own text of the moment reads back as a date under both settings and is
    // rewritten in SQL form.
    query.fieldByName(QStringLiteral("Local_Date")).setAsString(rtl::DateTimeToStr(moment));
    query.fieldByName(QStringLiteral("DateExpl")).setAsString(QStringLiteral("2024-03-09 14:13:14.000"));
    query.fieldByName(QStringLiteral("CANDIDATE")).setAsString(QStringLiteral("Ayşe-Nur"));
    query.fieldByName(QStringLiteral("Update_Note")).setAsString(QStringLiteral("no date here"));
    // 789 ms are added so that Post has milliseconds to drop; 296 expects the bare moment.
    query.fieldByName(QStringLiteral("Stamp")).setAsDateTime(moment + rtl::EncodeTime(0, 0, 0, 789));
    // Name has no "DATE" in it, so its date-like text is left alone.
    query.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("2024-03-09"));
    query.Post(true);

    EXPECT_EQ(query.fieldByName(QStringLiteral("Start_Date")).asString(), QStringLiteral("2024-03-09 14:13:14"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("Local_Date")).asString(), QStringLiteral("2024-03-09 14:13:14"));
    // DateExpl matches the "DATEEXPL" exclusion with case ignored, so its milliseconds stay.
    EXPECT_EQ(query.fieldByName(QStringLiteral("DateExpl")).asString(), QStringLiteral("2024-03-09 14:13:14.000"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("CANDIDATE")).asString(), QStringLiteral("Ayşe-Nur"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("Update_Note")).asString(), QStringLiteral("no date here"));
    EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("Stamp")).asDateTime(), moment);
    EXPECT_EQ(query.fieldByName(QStringLiteral("Name")).asString(), QStringLiteral("2024-03-09"));

    // Without the switch nothing changes.
    query.edit();
    query.fieldByName(QStringLiteral("Start_Date")).setAsString(QStringLiteral("2024-03-09"));
    // With the switch on, "2024-03-09" would have gained " 00:00:00", as the next test shows.
    query.Post(false);
    EXPECT_EQ(query.fieldByName(QStringLiteral("Start_Date")).asString(), QStringLiteral("2024-03-09"));
}

// Under a short date with month names the locale's text of a date does not
// read back: SQL text must stay SQL text, and empty dates stay empty.
TEST(JSONQueryTest, PostWithDateSQLKeepsDatesUnderAShortDateWithMonthNames)
{
    const rtl::FormatSettings saved = rtl::defaultFormatSettings();
    rtl::FormatSettings monthNames = rtl::englishFormatSettings();
    // With "d mmm yyyy" the locale text of a date holds a month name, so SQL text must not be sent
    // through it.
    monthNames.shortDateFormat = QStringLiteral("d mmm yyyy");
    monthNames.dateSeparator = u' ';
    rtl::setDefaultFormatSettings(monthNames);
    struct Case {
        const char *field;
        QVariant value;  // invalid: null
        const char *expected;
    };
    const Case cases[] = {
        {"Due_Date", QStringLiteral("2024-03-09 14:13:14.000"), "2024-03-09 14:13:14"},
        {"Start_Date", QStringLiteral("2024-03-09"), "2024-03-09 00:00:00"},
        {"Empty_Date", QStringLiteral(""), ""},
        {"Null_Date", QVariant(), "<null>"},
    };
    TMvJSONQuery query;
    for (const Case &c : cases)
        query.createField(QString::fromLatin1(c.field), FieldType::String, 40);
    query.open();
    query.append();
    for (const Case &c : cases)
        query.fieldByName(QString::fromLatin1(c.field)).setValue(c.value);
    query.Post(true);
    for (const Case &c : cases)
        EXPECT_EQ(column(query, QString::fromLatin1(c.field)), QStringList{QString::fromUtf8(c.expected)}) << c.field;
    rtl::setDefaultFormatSettings(saved);
}

TEST(JSONQueryTest, GetJSONStringIsIndentedByFour)
{
    TMvJSONQuery query;
    EXPECT_EQ(query.GetJSONString(), QStringLiteral("[]"));
    query.LoadFromJSONText(QStringLiteral(R"([{"A":"x","N":2}])"));
    // Each level is indented four spaces, and keys are followed by ": ".
    EXPECT_EQ(query.GetJSONString(), QStringLiteral("[\n    {\n        \"A\": \"x\",\n        \"N\": 2\n    }\n]"));
    // The compact export has no spaces, and N stays a number.
    EXPECT_EQ(DataSetToJSONText(query, false, true, true, true), QStringLiteral(R"([{"A":"x","N":2}])"));
}

TEST(JSONQueryTest, CopyDataSetFieldsCopiesSameNamedFields)
{
    TMvJSONQuery source;
    // Every source field gets size 10 whatever its type. LoadFromJSONText then adds the row into
    // these existing fields.
    for (const auto &[name, type] : {std::pair{"Id", FieldType::Integer}, std::pair{"Price", FieldType::Float},
                                     std::pair{"Name", FieldType::String}, std::pair{"Flag", FieldType::Boolean},
                                     std::pair{"Only", FieldType::String}})
        source.createField(QString::fromLatin1(name), type, 10);
    source.open();
    source.LoadFromJSONText(QStringLiteral(R"([{"Id":5,"Price":null,"Name":null,"Flag":true,"Only":"x"}])"));
    TMvJSONQuery target;
    // An auto-increment target is skipped, so Id stays null (366).
    target.createField(QStringLiteral("Id"), FieldType::AutoInc);
    target.createField(QStringLiteral("Price"), FieldType::Float);
    target.createField(QStringLiteral("Name"), FieldType::String, 10);
    target.createField(QStringLiteral("Flag"), FieldType::String, 10);
    target.open();
    target.append();
    target.fieldByName(QStringLiteral("Name")).setAsString(QStringLiteral("old"));
    // Price null becomes 0. Name null overwrites "old" with null. Boolean true goes into a string
    // as "True". Only has no target field and is ignored.
    CopyDataSetFields(source, target);
    EXPECT_TRUE(target.fieldByName(QStringLiteral("Id")).isNull());
    EXPECT_FALSE(target.fieldByName(QStringLiteral("Price")).isNull());
    EXPECT_EQ(target.fieldByName(QStringLiteral("Price")).asFloat(), 0);
    EXPECT_TRUE(target.fieldByName(QStringLiteral("Name")).isNull());
    EXPECT_EQ(target.fieldByName(QStringLiteral("Flag")).asString(), QStringLiteral("True"));
    // Posting shows the target row is still in insert state after the copy.
    target.post();

    TMvJSONQuery closed;
    // The target is closed, so nothing is copied and it stays closed.
    CopyDataSetFields(source, closed);  // nothing happens
    EXPECT_FALSE(closed.active());
}

// The parameter names the instances "English" and "Turkish" in test reports.
INSTANTIATE_TEST_SUITE_P(BothLanguages, BothSettings, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Turkish" : "English"; });
