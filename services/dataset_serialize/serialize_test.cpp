/*
 * Google Test cases that pin down the serializer's behavior. They cover field inference from the
 * first object, text and number round trips under different locales, row-state and merge imports,
 * one-field plain-value arrays, structure save and load, validation, exact error messages, config
 * defaults and name helpers. Most tests import parsed JSON into a dataset, then compare the
 * exported text or the field values. Tests that change the default format settings put the saved
 * settings back at the end.
 */
#include "services/dataset_serialize/serialize_export.h"
#include "services/dataset_serialize/serialize_import.h"
#include "services/json_query.h"

#include "rtl/exception.h"
#include "rtl/format_settings.h"

#include <gtest/gtest.h>

#include <functional>

using namespace services;
using platform::FieldType;

namespace {

Json parse(const char *text)
{
    return Json::parse(text);
}

// Exports all rows with child and value records on and Base64 blobs. With value records on, a
// one-field dataset exports plain values instead of objects.
QString exported(platform::DataSet &data)
{
    return jsonText(TDataSetSerialize(data, false, true, true, true).ToJSONArray());
}

// A field "B" of a type a one-field export has no plain value for, and one row.
void addOneByteRow(platform::DataSet &data)
{
    data.createField(QStringLiteral("B"), FieldType::Byte);
    data.open();
    data.append();
    // The integer setter stores the value, but a one-field export with value records later raises
    // for the Byte type.
    data.field(0).setAsInteger(1);
    data.post();
}

} // namespace

// The second object's Extra member defines no field, and its missing Note member exports as null.
// Price 3 sits in the Float field and exports as 3.
TEST(SerializeImportTest, FirstObjectDefinesTheFieldsAndLaterMembersAreIgnored)
{
    TMvJSONQuery data;
    TJSONSerialize(parse(R"([{"Code":"A1","Price":2.5,"Done":true,"Note":null},
                             {"Code":"B2","Price":3,"Extra":"dropped","Done":false}])"))
        .ToDataSet(data);
    ASSERT_EQ(data.fieldCount(), 4);
    EXPECT_EQ(data.field(0).type(), FieldType::String);
    // 4096 is kDefaultStringSize, used for a short first text.
    EXPECT_EQ(data.field(0).size(), 4096);
    EXPECT_EQ(data.field(1).type(), FieldType::Float);
    EXPECT_EQ(data.field(2).type(), FieldType::Boolean);
    // Note's first value was null, yet its field is a String.
    EXPECT_EQ(data.field(3).type(), FieldType::String);
    EXPECT_FALSE(data.IfFieldExists(QStringLiteral("Extra")));
    EXPECT_EQ(data.recordCount(), 2);
    EXPECT_EQ(data.recNo(), 1);  // the cursor goes back to the first row
    EXPECT_EQ(exported(data),
              QStringLiteral(R"([{"Code":"A1","Price":2.5,"Done":true,"Note":null},)"
                             R"({"Code":"B2","Price":3,"Done":false,"Note":null}])"));
}

TEST(SerializeImportTest, LongFirstTextStaysTextBothWays)
{
    // 5000 'x' characters plus one more character make 5001, past 4096, so the field becomes a
    // WideMemo sized to the whole text. The export without plain values must equal the input
    // exactly.
    const std::string longText(5000, 'x');
    Json rows = Json::array({Json{{"Body", longText + "\u015F"}}});
    TMvJSONQuery data;
    TJSONSerialize(rows).ToDataSet(data);
    EXPECT_EQ(data.field(0).type(), FieldType::WideMemo);
    EXPECT_EQ(data.field(0).size(), 5001);
    EXPECT_EQ(data.field(0).asString(), QString::fromStdString(longText) + QStringLiteral("ş"));
    EXPECT_TRUE(TDataSetSerialize(data, false, true, false, true).ToJSONArray() == rows);
}

TEST(SerializeImportTest, TextComesInAsWrittenAndGoesOutUnchanged)
{
    // A text read for editing is posted back as it is: an escape kept here
    // would gain a backslash on every save.
    const Json rows = parse(R"([{"T":"say \"hi\""},{"T":"line\nnext"},{"T":"a\\/b \\\"q\\\""},)"
                            R"({"T":"it's \u015Fi\u015Fli"},{"T":"a\/b"},{"T":12}])");
    TMvJSONQuery data;
    TJSONSerialize(rows).ToDataSet(data);
    QStringList texts;
    for (data.first(); !data.eof(); data.next())
        texts << data.field(0).asString();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("say \"hi\""), QStringLiteral("line\nnext"),
                                  QStringLiteral(R"(a\/b \"q\")"), QStringLiteral("it's \u015Fi\u015Fli"),
                                  QStringLiteral("a/b"), QStringLiteral("12")}));

    // The only change on the way out is row 6: the number 12 was stored in a text field, so it
    // returns as the string "12".
    Json expected = rows;
    expected[5]["T"] = "12";
    EXPECT_EQ(TDataSetSerialize(data, false, true, false, true).ToJSONArray(), expected);
}

TEST(SerializeImportTest, NumbersInTextFallBackToThePointAndRaiseWhenStillBad)
{
    const rtl::FormatSettings saved = rtl::defaultFormatSettings();
    rtl::setDefaultFormatSettings(rtl::turkishFormatSettings());
    TMvJSONQuery data;
    // Each text is read by the first of these that accepts it: the locale, the import separator,
    // the other decimal mark.
    TJSONSerialize(parse(R"([{"N":1.25},{"N":"2,5"},{"N":"3.75"}])")).ToDataSet(data);
    QList<double> values;
    for (data.first(); !data.eof(); data.next())
        values << data.field(0).asFloat();
    EXPECT_EQ(values, (QList<double>{1.25, 2.5, 3.75}));
    // data already has its field N, so prepareFields leaves it alone; the row's append is never
    // posted once the conversion raises.
    EXPECT_THROW(TJSONSerialize(parse(R"([{"N":"many"}])")).ToDataSet(data), rtl::EConvertError);
    // A failing row stays in its insert state.
    EXPECT_EQ(data.state(), platform::DataSet::State::Insert);
    rtl::setDefaultFormatSettings(saved);
}

TEST(SerializeImportTest, EitherDecimalMarkReadsUnderEitherLocale)
{
    const rtl::FormatSettings saved = rtl::defaultFormatSettings();
    for (const bool turkish : {false, true}) {
        SCOPED_TRACE(turkish ? "tr-TR" : "en-US");
        rtl::setDefaultFormatSettings(turkish ? rtl::turkishFormatSettings() : rtl::englishFormatSettings());
        TMvJSONQuery data;
        // " -2,5 " checks that spaces around a number and either decimal mark still parse under
        // both locales.
        TJSONSerialize(parse(R"([{"N":1.25},{"N":"1,5"},{"N":"3.75"},{"N":" -2,5 "}])")).ToDataSet(data);
        QList<double> values;
        for (data.first(); !data.eof(); data.next())
            values << data.field(0).asFloat();
        EXPECT_EQ(values, (QList<double>{1.25, 1.5, 3.75, -2.5}));
    }
    rtl::setDefaultFormatSettings(saved);
}

TEST(SerializeImportTest, WholeNumbersKeepEveryDigit)
{
    // Keys and counters beyond 15 significant digits come back unchanged:
    // below 2^53 in a real-number field, beyond it in a whole-number one.
    TMvJSONQuery data;
    TJSONSerialize(parse(R"([{"Id":1234567890123456,"Big":9007199254740993,"Price":2.5},)"
                         R"({"Id":-9007199254740992,"Big":-9223372036854775808,"Price":0.1}])"))
        .ToDataSet(data);
    // 1234567890123456 and -9007199254740992 fit a double exactly, so Id stays Float.
    // 9007199254740993 does not, so FitsDoubleExactly turns Big into LargeInt.
    EXPECT_EQ(data.fieldByName(QStringLiteral("Id")).type(), FieldType::Float);
    EXPECT_EQ(data.fieldByName(QStringLiteral("Big")).type(), FieldType::LargeInt);
    EXPECT_EQ(exported(data),
              QStringLiteral(R"([{"Id":1234567890123456,"Big":9007199254740993,"Price":2.5},)"
                             R"({"Id":-9007199254740992,"Big":-9223372036854775808,"Price":0.1}])"));
    // jsonNumber keeps 15 significant digits, so 0.1 + 0.2 comes out as 0.3 and 1e20 stays in
    // exponent form.
    EXPECT_EQ(jsonText(jsonNumber(1e20)), QStringLiteral("1e+20"));
    EXPECT_EQ(jsonText(jsonNumber(0.1 + 0.2)), QStringLiteral("0.3"));
}

TEST(SerializeImportTest, NumbersOutsideTheirRangeRaiseInsteadOfWrapping)
{
    // A date-time number must name a day of the years 1 to 9999.
    TMvJSONQuery structured;
    TJSONSerialize(parse(R"([{"fieldName":"Day","dataType":"ftDateTime"}])")).LoadStructure(structured);
    structured.open();
    // Each out-of-range number raises from dateTimeNumber; cancel discards the insert that the
    // failure leaves open.
    for (const char *row : {R"([{"Day":1e300}])", R"([{"Day":-1e300}])", R"([{"Day":3000000}])"}) {
        SCOPED_TRACE(row);
        EXPECT_THROW(TJSONSerialize(parse(row)).ToDataSet(structured), rtl::EConvertError);
        structured.cancel();
    }
    // A number inside the range is stored unchanged as the date-time value.
    TJSONSerialize(parse(R"([{"Day":45360.5}])")).ToDataSet(structured);
    EXPECT_EQ(structured.field(0).asDateTime(), 45360.5);

    TMvJSONQuery sized;
    try {
        // size 1e300 does not fit 32 bits, so LoadStructure's number helper raises.
        TJSONSerialize(parse(R"([{"fieldName":"Name","dataType":"ftString","size":1e300}])")).LoadStructure(sized);
        ADD_FAILURE() << "no error";
    } catch (const EDataSetSerializeException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Attribute size out of range in json!"));
    }
}

TEST(SerializeImportTest, RowStatesInsertUpdateAndDeleteByKey)
{
    TMvJSONQuery data;
    TJSONSerialize(parse(R"([{"Id":"1","Name":"one"},{"Id":"2","Name":"two"},{"Id":"3","Name":"three"}])"))
        .ToDataSet(data);
    // Id becomes a key only after the first import, so locateByKeys can find rows in the second.
    // MODIFIED renames Id 2, DELETED removes 3, INSERTED adds 4, UNMODIFIED leaves 1 as "one", and
    // MODIFIED with the unknown 9 appends it.
    data.fieldByName(QStringLiteral("Id")).setInKey(true);
    TJSONSerialize(parse(R"([{"Id":"2","Name":"TWO","object_state":"MODIFIED"},
                             {"Id":"3","object_state":"DELETED"},
                             {"Id":"4","Name":"four","objectState":"INSERTED"},
                             {"Id":"1","Name":"ignored","object_state":"UNMODIFIED"},
                             {"Id":"9","Name":"nine","object_state":"MODIFIED"}])"))
        .ToDataSet(data);
    EXPECT_EQ(exported(data), QStringLiteral(R"([{"Id":"1","Name":"one"},{"Id":"2","Name":"TWO"},)"
                                             R"({"Id":"4","Name":"four"},{"Id":"9","Name":"nine"}])"));
}

TEST(SerializeImportTest, MergeEditsTheCurrentRow)
{
    TMvJSONQuery data;
    TJSONSerialize(parse(R"([{"Id":"1","Name":"one"},{"Id":"2","Name":"two"}])")).ToDataSet(data);
    data.last();
    // A top-level object in a merge edits the current row, which is the last one, Id 2. Id keeps
    // its value because the object has no Id member.
    TJSONSerialize(parse(R"({"Name":"second"})")).Merge(data);
    EXPECT_EQ(exported(data), QStringLiteral(R"([{"Id":"1","Name":"one"},{"Id":"2","Name":"second"}])"));
    // The same kind of object through ToDataSet appends, giving a third row.
    TJSONSerialize(parse(R"({"Name":"added"})")).ToDataSet(data);
    EXPECT_EQ(data.recordCount(), 3);
}

TEST(SerializeImportTest, PlainValuesNeedExactlyOneField)
{
    TMvJSONQuery values;
    values.addFieldDef({QStringLiteral("V"), FieldType::String, 20});
    values.open();
    // Each plain value is stored as text in the one String field, so 2 and true come back as "2"
    // and "true".
    TJSONSerialize(parse(R"(["a",2,true])")).ToDataSet(values);
    EXPECT_EQ(exported(values), QStringLiteral(R"(["a","2","true"])"));

    TMvJSONQuery empty;
    empty.setObjectName(QStringLiteral("qryEmpty"));
    try {
        TJSONSerialize(parse(R"(["a"])")).ToDataSet(empty);
        FAIL() << "expected an error";
    } catch (const EDataSetSerializeException &e) {
        EXPECT_EQ(e.message(), QStringLiteral("[qryEmpty] Invalid field count"));
    }
    // null and a bare number are neither object nor array, so ToDataSet raises "JSON not defined"
    // before looking at the dataset.
    EXPECT_THROW(TJSONSerialize(Json(nullptr)).ToDataSet(empty), EDataSetSerializeException);
    EXPECT_THROW(TJSONSerialize(Json(3)).ToDataSet(empty), EDataSetSerializeException);
}

TEST(SerializeExportTest, TypesDatesBlobsAndNulls)
{
    platform::DataSet data;
    data.createField(QStringLiteral("Id"), FieldType::AutoInc);
    data.createField(QStringLiteral("When"), FieldType::DateTime);
    data.createField(QStringLiteral("Day"), FieldType::Date);
    data.createField(QStringLiteral("Bytes"), FieldType::Blob);
    data.createField(QStringLiteral("Amount"), FieldType::Currency);
    data.createField(QStringLiteral("Hidden"), FieldType::String, 10).setVisible(false);
    data.createField(QStringLiteral("Empty"), FieldType::Integer);
    data.open();
    data.append();
    data.fieldByName(QStringLiteral("When")).setAsDateTime(rtl::EncodeDate(2024, 3, 9) + rtl::EncodeTime(14, 13, 14, 500));
    data.fieldByName(QStringLiteral("Day")).setAsDateTime(rtl::EncodeDate(2024, 3, 9));
    data.fieldByName(QStringLiteral("Bytes")).setAsBytes(QByteArray("\x00\xFFhi", 4));
    data.fieldByName(QStringLiteral("Amount")).setAsFloat(0.1 + 0.2);
    data.fieldByName(QStringLiteral("Hidden")).setAsString(QStringLiteral("secret"));
    data.post();
    // Hidden is left out because ExportOnlyFieldsVisible is set, and Empty exports as null. Id is
    // 1 without being set, as an AutoInc field. Dates go out as ISO text, and Amount rounds to
    // 0.3.
    EXPECT_EQ(exported(data), QStringLiteral(R"([{"Id":1,"When":"2024-03-09T14:13:14.500Z","Day":"2024-03-09",)"
                                             R"("Bytes":"AP9oaQ==","Amount":0.3,"Empty":null}])"));

    // Back in: the ISO text and the Base64 bytes give the same values.
    platform::DataSet copy;
    // The copy has only the four fields to compare. Its fields exist before the import, so
    // prepareFields adds none and the Id and Empty members are ignored.
    for (const char *name : {"When", "Day", "Bytes", "Amount"})
        copy.createField(QString::fromLatin1(name), data.fieldByName(QString::fromLatin1(name)).type());
    copy.open();
    TJSONSerialize(TDataSetSerialize(data, false, true, true, true).ToJSONArray()).ToDataSet(copy);
    EXPECT_DOUBLE_EQ(copy.fieldByName(QStringLiteral("When")).asDateTime(),
                     data.fieldByName(QStringLiteral("When")).asDateTime());
    EXPECT_EQ(copy.fieldByName(QStringLiteral("Bytes")).asBytes(), QByteArray("\x00\xFFhi", 4));
}

TEST(SerializeExportTest, OneFieldDatasetsExportPlainValues)
{
    platform::DataSet data;
    data.createField(QStringLiteral("N"), FieldType::Integer);
    data.open();
    for (int i : {3, 4}) {
        data.append();
        data.field(0).setAsInteger(i);
        data.post();
    }
    // A single Integer field with value records exports bare numbers; without value records, each
    // row becomes an object.
    EXPECT_EQ(jsonText(TDataSetSerialize(data, false, true, true, true).ToJSONArray()), QStringLiteral("[3,4]"));
    EXPECT_EQ(jsonText(TDataSetSerialize(data, false, true, false, true).ToJSONArray()),
              QStringLiteral(R"([{"N":3},{"N":4}])"));

    platform::DataSet bytes;
    addOneByteRow(bytes);
    // A Byte field has no plain-value conversion, so the export raises.
    EXPECT_THROW(TDataSetSerialize(bytes, false, true, true, true).ToJSONArray(), EDataSetSerializeException);
}

TEST(SerializeExportTest, OnlyUpdatedRecordsSkipUnchangedRows)
{
    TMvJSONQuery data;
    TJSONSerialize(parse(R"([{"A":"1"},{"A":"2"}])")).ToDataSet(data);
    // acceptChanges marks both rows as unchanged, so only the second row, edited afterwards, is
    // exported with onlyUpdatedRecords. The cursor returns to row 2 after the export.
    data.acceptChanges();
    data.last();
    data.edit();
    data.field(0).setAsString(QStringLiteral("changed"));
    data.post();
    EXPECT_EQ(jsonText(TDataSetSerialize(data, true, true, false, true).ToJSONArray()),
              QStringLiteral(R"([{"A":"changed"}])"));
    EXPECT_EQ(data.recNo(), 2);
}

TEST(SerializeStructureTest, SaveAndLoadStructureRoundTrip)
{
    platform::DataSet source;
    source.createField(QStringLiteral("Code"), FieldType::String, 20).setInKey(true);
    platform::Field &price = source.createField(QStringLiteral("Price"), FieldType::Float);
    price.setPrecision(10);
    price.setRequired(true);
    price.setDisplayLabel(QStringLiteral("Fiyat"));
    price.setAlignment(platform::Alignment::RightJustify);
    // Precision is written only for real types, so the String field "Code" has no precision
    // member.
    const Json structure = TDataSetSerialize(source, false, false, false, false).SaveStructure();
    EXPECT_EQ(jsonText(structure[1]),
              QStringLiteral(R"({"alignment":"taRightJustify","fieldName":"Price","displayLabel":"Fiyat",)"
                             R"("dataType":"ftFloat","size":0,"origin":"","precision":10,"key":false,)"
                             R"("required":true,"visible":true,"readOnly":false,"autoGenerateValue":"arNone"})"));
    EXPECT_FALSE(structure[0].contains("precision"));

    platform::DataSet target;
    TJSONSerialize(structure).LoadStructure(target);
    // Loading the saved structure into an empty dataset and saving it again gives the same JSON,
    // key flag included.
    EXPECT_EQ(TDataSetSerialize(target, false, false, false, false).SaveStructure(), structure);
    EXPECT_TRUE(target.fieldByName(QStringLiteral("Code")).inKey());
}

TEST(SerializeStructureTest, StructureErrors)
{
    const struct {
        Json json;
        bool active;
        QString message;
    } cases[] = {
        {parse(R"({"a":1})"), false, QStringLiteral("To convert a structure only JSONArray is allowed")},
        {Json(nullptr), false, QStringLiteral("JSON not defined")},
        {parse(R"([{"fieldName":"A"}])"), false, QStringLiteral("Attribute dataType not found in json!")},
        {parse(R"([{"dataType":"ftString"}])"), false, QStringLiteral("Attribute fieldName not found in json!")},
        {parse(R"([{"dataType":"ftString","fieldName":"S"}])"), false, QStringLiteral("Size not defined for field \"S\".")},
        {parse(R"([{"dataType":"ftString","fieldName":"S","size":5}])"), true, QStringLiteral("The DataSet can not be active.")},
    };
    // Each case gets a fresh dataset. The active case opens one with a field, so the active check
    // raises first.
    for (const auto &c : cases) {
        platform::DataSet data;
        if (c.active) {
            data.addFieldDef({QStringLiteral("X"), FieldType::String});
            data.open();
        }
        try {
            TJSONSerialize(c.json).LoadStructure(data);
            ADD_FAILURE() << "no error for " << c.message.toStdString();
        } catch (const EDataSetSerializeException &e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
    platform::DataSet predefined;
    predefined.createField(QStringLiteral("X"), FieldType::Integer);
    EXPECT_THROW(TJSONSerialize(parse(R"([])")).LoadStructure(predefined), EDataSetSerializeException);
    platform::DataSet unnamed;
    // A field name of only spaces is accepted, and the field is then named Field1.
    TJSONSerialize(parse(R"([{"dataType":"ftInteger","fieldName":"  "}])")).LoadStructure(unnamed);
    EXPECT_EQ(unnamed.field(0).name(), QStringLiteral("Field1"));
}

TEST(SerializeValidateTest, RequiredFieldsLeftEmptyAreListed)
{
    platform::DataSet data;
    data.createField(QStringLiteral("Name"), FieldType::String, 20).setRequired(true);
    data.createField(QStringLiteral("Mail"), FieldType::String, 20).setRequired(true);
    data.fieldByName(QStringLiteral("Mail")).setDisplayLabel(QStringLiteral("E-mail"));
    data.createField(QStringLiteral("Note"), FieldType::String, 20);
    data.open();
    // Name is present but blank, so it is listed. Mail is absent and its field holds no value, so
    // it is listed under its display label. Note is not required.
    EXPECT_EQ(jsonText(TJSONSerialize(parse(R"({"Name":"  "})")).Validate(data)),
              QStringLiteral(R"([{"field":"Name","error":"Name not informed"},{"field":"Mail","error":"E-mail not informed"}])"));
    // With ptBR, only Mail is missing, and it gets the other suffix.
    EXPECT_EQ(jsonText(TJSONSerialize(parse(R"({"Name":"x"})")).Validate(data, TLanguageType::ptBR)),
              QStringLiteral(R"x([{"field":"Mail","error":"E-mail não foi informado(a)"}])x"));
    platform::DataSet bare;
    // A dataset without fields raises before any member is looked at.
    EXPECT_THROW(TJSONSerialize(parse(R"({"a":1})")).Validate(bare), EDataSetSerializeException);
}

TEST(SerializeMessagesTest, EveryMessageWordForWord)
{
    platform::DataSet predefined;
    predefined.createField(QStringLiteral("X"), FieldType::Integer);
    platform::DataSet bare;
    platform::DataSet bytes;
    addOneByteRow(bytes);
    platform::DataSet twoFields;
    twoFields.setObjectName(QStringLiteral("qryEmpty"));
    twoFields.createField(QStringLiteral("E"), FieldType::Float);
    twoFields.createField(QStringLiteral("F"), FieldType::Float);
    twoFields.open();

    const struct {
        const char *message;
        std::function<void()> fails;
    } rows[] = {
        {"The DataSet can not have predefined fields",
         [&] { TJSONSerialize(parse(R"([])")).LoadStructure(predefined); }},
        {"DataSet has no defined fields", [&] { TJSONSerialize(parse(R"({"a":1})")).Validate(bare); }},
        {"JSON not defined", [&] { TJSONSerialize(parse(R"([1])")).Validate(predefined); }},
        {"JSON not defined", [&] { TJSONSerialize(Json("text")).ToDataSet(bare); }},
        {"Cannot find type for field \"B\"", [&] { TDataSetSerialize(bytes, false, true, true, true).ToJSONArray(); }},
        {"[qryEmpty] Invalid field count", [&] { TJSONSerialize(parse(R"([5])")).ToDataSet(twoFields); }},
    };
    // Each lambda must raise EDataSetSerializeException with exactly this text. Validate of [1]
    // fails as "JSON not defined" because Validate accepts only an object.
    for (const auto &row : rows) {
        try {
            row.fails();
            ADD_FAILURE() << "no error for " << row.message;
        } catch (const EDataSetSerializeException &error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(row.message));
        }
    }
}

TEST(SerializeConfigTest, SettingsAsCreated)
{
    // A config built directly rather than through GetInstance, so these values are the
    // constructor's defaults.
    const TDataSetSerializeConfig config;
    EXPECT_EQ(config.CaseNameDefinition, TCaseNameDefinition::cndLowerCamelCase);
    EXPECT_EQ(config.DataSetPrefix, (QStringList{QStringLiteral("mt"), QStringLiteral("qry")}));
    EXPECT_TRUE(config.DateInputIsUTC);
    EXPECT_TRUE(config.DateTimeIsISO8601);
    EXPECT_FALSE(config.DateIsFloatingPoint);
    EXPECT_TRUE(config.Export.ExportNullValues);
    EXPECT_FALSE(config.Export.ExportNullAsEmptyString);
    EXPECT_TRUE(config.Export.ExportOnlyFieldsVisible);
    EXPECT_FALSE(config.Export.ExportEmptyDataSet);
    EXPECT_TRUE(config.Export.FormatCurrency.isEmpty());
    EXPECT_TRUE(config.Export.FormatFloat.isEmpty());
    EXPECT_EQ(config.Export.FormatDate, QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(config.Export.FormatTime, QStringLiteral("hh:nn:ss.zzz"));
    EXPECT_EQ(config.Export.FormatDateTime, QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"));
    EXPECT_FALSE(config.Export.ExportChildDataSetAsJsonObject);
    EXPECT_TRUE(config.Import.ImportOnlyFieldsVisible);
    EXPECT_EQ(config.Import.DecimalSeparator, u'.');
}

TEST(SerializeUtilsTest, NamesAndNumbers)
{
    // The prefixes from DataSetPrefix are stripped only in exact case, so "QryLines" keeps its
    // name.
    EXPECT_EQ(TDataSetSerializeUtils::FormatDataSetName(QStringLiteral("qryLines")), QStringLiteral("Lines"));
    EXPECT_EQ(TDataSetSerializeUtils::FormatDataSetName(QStringLiteral("mtOrders")), QStringLiteral("Orders"));
    EXPECT_EQ(TDataSetSerializeUtils::FormatDataSetName(QStringLiteral("QryLines")), QStringLiteral("QryLines"));
    EXPECT_EQ(TDataSetSerializeUtils::FormatCaseNameDefinition(QStringLiteral("Item_GUID")), QStringLiteral("Item_GUID"));
    // Spaces, '-' and 'ş' are dropped, and '_' is put in front when the name would start with a
    // digit or be empty.
    EXPECT_EQ(TDataSetSerializeUtils::CreateValidIdentifier(QStringLiteral("9 lives-ş_x")), QStringLiteral("_9lives_x"));
    EXPECT_EQ(TDataSetSerializeUtils::CreateValidIdentifier(QStringLiteral("-")), QStringLiteral("_"));

    const struct {
        double value;
        const char *text;
    } numbers[] = {{0.1 + 0.2, "0.3"}, {100.0, "100"}, {-2.5, "-2.5"}, {1e20, "1e+20"}, {1.0 / 3, "0.333333333333333"}};
    for (const auto &n : numbers)
        EXPECT_EQ(jsonNumber(n.value).dump(), n.text);
}

// Typed dates, times and numbers, and their nulls, go out and come back in
// unchanged whatever the user's locale: short dates with month names, a
// decimal comma, a time separator that is not ":".
TEST(SerializeRoundTripTest, TypedValuesAndNullsComeBackUnderEveryLocale)
{
    // Two harder locales for text dates and times: a short date with month names and a space
    // separator, and Turkish settings with '.' as the time separator.
    rtl::FormatSettings monthNames = rtl::englishFormatSettings();
    monthNames.shortDateFormat = QStringLiteral("d mmm yyyy");
    monthNames.dateSeparator = u' ';
    rtl::FormatSettings dottedTimes = rtl::turkishFormatSettings();
    dottedTimes.timeSeparator = u'.';
    const std::pair<const char *, rtl::FormatSettings> locales[] = {
        {"en-US", rtl::englishFormatSettings()},
        {"tr-TR", rtl::turkishFormatSettings()},
        {"month names", monthNames},
        {"dotted times", dottedTimes},
    };
    const struct {
        const char *name;
        FieldType type;
        double value;
    } fields[] = {
        {"Day", FieldType::Date, rtl::EncodeDate(2024, 3, 9)},
        {"Clock", FieldType::Time, rtl::EncodeTime(14, 30, 15, 250)},
        {"When", FieldType::DateTime, rtl::EncodeDate(1999, 12, 31) + rtl::EncodeTime(23, 59, 59, 0)},
        {"Price", FieldType::Float, 1234.5678},
    };
    const rtl::FormatSettings saved = rtl::defaultFormatSettings();
    for (const auto &[localeName, settings] : locales) {
        rtl::setDefaultFormatSettings(settings);
        platform::DataSet data;
        platform::DataSet copy;
        for (platform::DataSet *set : {&data, &copy}) {
            for (const auto &f : fields)
                set->createField(QString::fromLatin1(f.name), f.type);
            set->open();
        }
        data.append();
        for (const auto &f : fields)
            data.fieldByName(QString::fromLatin1(f.name)).setAsFloat(f.value);
        data.post();
        // The second row keeps every field null, and each must come back null, not as zero or an
        // empty value.
        data.append();  // a row of nulls
        data.post();
        // Exports with value records on; with four fields the rows stay objects.
        TJSONSerialize(TDataSetSerialize(data, false, true, true, true).ToJSONArray()).ToDataSet(copy);
        ASSERT_EQ(copy.recordCount(), 2) << localeName;
        copy.first();
        for (const auto &f : fields)
            EXPECT_NEAR(copy.fieldByName(QString::fromLatin1(f.name)).asFloat(), f.value, 1e-9)
                << localeName << ": " << f.name;
        copy.next();
        for (const auto &f : fields)
            EXPECT_TRUE(copy.fieldByName(QString::fromLatin1(f.name)).isNull()) << localeName << ": " << f.name;
    }
    rtl::setDefaultFormatSettings(saved);
}
