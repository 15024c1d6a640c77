#include "services/json_text.h"

#include "services/dataset_serialize/serialize_config.h"
#include "services/dataset_serialize/serialize_import.h"
#include "services/errors.h"
#include "services/json_query.h"

#include <gtest/gtest.h>

using namespace services;

namespace {

std::string nested(int levels)
{
    return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
}

// Arrays nested `levels` deep, built without recursion.
Json nestedValue(int levels)
{
    Json root = Json::array();
    Json *innermost = &root;
    for (int i = 1; i < levels; ++i) {
        innermost->push_back(Json::array());
        innermost = &innermost->back();
    }
    return root;
}

} // namespace

TEST(JsonScanner, KnowsStringsAndDepth)
{
    const std::string text = R"([{"a":"[{\"]"},"\\",1])";
    JsonScanner scanner;
    std::string outside;
    int deepest = 0;
    for (const char c : text) {
        if (!scanner.feed(static_cast<unsigned char>(c)))
            outside += c;
        deepest = std::max(deepest, scanner.depth());
    }
    EXPECT_EQ(outside, "[{:},,1]");
    EXPECT_EQ(deepest, 2);
    EXPECT_EQ(scanner.depth(), 0);
    EXPECT_EQ(JsonTextDepth(text), 2);
}

TEST(ParseJsonText, RefusesNestingBeyondTheLimit)
{
    EXPECT_EQ(ParseJsonText(nested(kMaxJsonDepth)).status, ParsedJson::Status::Ok);
    EXPECT_EQ(ParseJsonText(nested(kMaxJsonDepth + 1)).status, ParsedJson::Status::TooDeep);
    EXPECT_EQ(ParseJsonText(nested(100000)).status, ParsedJson::Status::TooDeep);
    // Brackets inside strings do not count.
    EXPECT_EQ(ParseJsonText('"' + std::string(100000, '[') + '"').status, ParsedJson::Status::Ok);
    EXPECT_EQ(ParseJsonText(std::string_view("[1,")).status, ParsedJson::Status::Invalid);
}

TEST(ParseJsonText, DeepValuesAreRefusedWhereverOutsideJSONArrives)
{
    const QString deep = QString::fromStdString("[{\"a\":1}," + nested(100000) + ']');
    try {
        TMvJSONQuery data;
        data.LoadFromJSONText(deep);
        ADD_FAILURE() << "no error";
    } catch (const EDataSetSerializeException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("JSON nested deeper than 512 levels"));
    }
    // A dataset given the text through its JSON property stays closed.
    TMvJSONQuery property;
    property.SetJSONList({deep});
    EXPECT_FALSE(property.active());

    // Values made in code: the importer and the writer refuse them too.
    const Json value = nestedValue(kMaxJsonDepth + 1);
    TMvJSONQuery imported;
    EXPECT_THROW(TJSONSerialize(value).ToDataSet(imported), EDataSetSerializeException);
    EXPECT_THROW(jsonText(value), EJsonError);
    EXPECT_EQ(jsonText(nestedValue(kMaxJsonDepth)).size(), 2 * kMaxJsonDepth);
    EXPECT_FALSE(JsonNestedDeeperThan(nestedValue(kMaxJsonDepth), kMaxJsonDepth));
}

TEST(JsonMember, NamesAsAsked)
{
    const Json object = Json::parse(R"({"Result_ID":1,"Name":null})");
    EXPECT_EQ(JsonMember(object, "Result_ID"), &object["Result_ID"]);
    EXPECT_EQ(JsonMember(object, "result_id"), nullptr);
    EXPECT_EQ(JsonMember(object, QStringLiteral("result_id"), Qt::CaseInsensitive), &object["Result_ID"]);
    EXPECT_TRUE(JsonMember(object, "Name")->is_null());
    EXPECT_EQ(JsonMember(Json::array({1}), "Name"), nullptr);
}

// Objects of any width keep their members in order; a repeated member keeps
// its first place and takes its last value, in a narrow object as in one
// wide enough to be indexed while it is read.
TEST(ParseJsonText, MembersKeepTheirOrderAndARepeatKeepsTheLastValue)
{
    for (const int width : {3, 16, 40000}) {
        std::string text = "{";
        for (int i = 0; i < width; ++i)
            text += "\"m" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        text += "\"m1\":\"again\",\"nested\":{\"m1\":[1,{\"m1\":2,\"m1\":3}]}}";
        const ParsedJson parsed = ParseJsonText(std::string_view(text));
        ASSERT_TRUE(parsed.ok()) << width;
        const Json &object = parsed.value;
        ASSERT_EQ(object.size(), std::size_t(width + 1)) << width;
        EXPECT_EQ(object.begin().key(), "m0") << width;
        EXPECT_EQ((++object.begin()).key(), "m1") << width;
        EXPECT_EQ(object["m1"], "again") << width;
        EXPECT_EQ(object["m" + std::to_string(width - 1)], width - 1) << width;
        EXPECT_EQ(jsonText(object["nested"]), QStringLiteral(R"({"m1":[1,{"m1":3}]})")) << width;
    }
}

// Where a text stops being JSON is told by line and column, never with the
// text's own bytes (which may be anybody's).
TEST(ParseJsonText, AProblemNamesThePlaceAndNotTheText)
{
    struct Case {
        const char *text;
        const char *problem;
    };
    const Case cases[] = {
        {"[{\"Module_Name\": \"PROJECT.SCRIPT\",\n \"Param_Name\": }]", "syntax error at line 2, column 16"},
        {"[{\"secret\":\n  nope}]", "syntax error at line 2, column 4"},
        {"", "syntax error at line 1, column 1"},
        {"[1,", "syntax error at line 1, column 4"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // The same place whether the text comes as bytes, as UTF-16 text, or
        // as a payload after a prefix.
        for (const ParsedJson &parsed : {ParseJsonText(std::string_view(c.text)), ParseJsonText(text),
                                         ParseJsonText(QStringView(text).sliced(std::min<qsizetype>(text.size(), 1)),
                                                       QStringView(text).first(std::min<qsizetype>(text.size(), 1)))}) {
            EXPECT_EQ(parsed.status, ParsedJson::Status::Invalid) << c.text;
            EXPECT_EQ(parsed.problem, QString::fromUtf8(c.problem)) << c.text;
            EXPECT_FALSE(parsed.problem.contains(QStringLiteral("secret"))) << c.text;
        }
    }
}

// Long UTF-16 text is read as the UTF-8 bytes QString::toUtf8 makes of it,
// a piece at a time and never copied whole; a payload between a prefix and
// a suffix reads as the three joined.
TEST(ParseJsonText, UTF16TextReadsAsItsUTF8Bytes)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString text = QStringLiteral("[\"");
    // A surrogate pair across the reader's first piece boundary.
    text += QString(16381, u'a') + emoji + QStringLiteral("\",");
    for (int i = 0; i < 2000; ++i)
        text += QStringLiteral("\"%1 \u015Ei\u015Fli %2\",").arg(emoji).arg(i);
    // A lone surrogate, which the UTF-8 writer replaces.
    text += QStringLiteral("\"x") + QChar(0xD800) + QStringLiteral("y\"]");
    const ParsedJson fromBytes = ParseJsonText(std::string_view(text.toStdString()));
    ASSERT_TRUE(fromBytes.ok());
    const ParsedJson fromText = ParseJsonText(text);
    ASSERT_TRUE(fromText.ok());
    EXPECT_EQ(fromText.value, fromBytes.value);
    const ParsedJson wrapped = ParseJsonText(QStringView(text).sliced(1, text.size() - 2), u"[", u"]");
    ASSERT_TRUE(wrapped.ok());
    EXPECT_EQ(wrapped.value, fromBytes.value);
    EXPECT_EQ(fromText.value[0].get<std::string>().size(), 16381u + 4u);
}

// Arrays held only in arrays are read element by element, each element as
// soon as it is whole and each array's end; objects keep what they hold.
TEST(ParseJsonText, ArraysInArraysAreReadElementByElement)
{
    QStringList seen;
    const JsonElementReader reader{[&](Json &&element) { seen << jsonText(element); }, [&] { seen << "end"; }};
    const ParsedJson parsed =
        ParseJsonTextElements(QStringLiteral(R"([1,[2,{"a":[3,[4]]}],[],"x"])"), {}, {}, reader);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value, Json::array());
    EXPECT_EQ(seen, QStringList({"1", "2", R"({"a":[3,[4]]})", "end", "end", "\"x\"", "end"}));

    seen.clear();
    const ParsedJson object = ParseJsonTextElements(QStringLiteral(R"({"rows":[1,2]})"), {}, {}, reader);
    ASSERT_TRUE(object.ok());
    EXPECT_EQ(jsonText(object.value), QStringLiteral(R"({"rows":[1,2]})"));
    EXPECT_TRUE(seen.isEmpty());

    seen.clear();
    const ParsedJson broken = ParseJsonTextElements(QStringLiteral("1,2"), u"[", u"", reader);
    EXPECT_EQ(broken.status, ParsedJson::Status::Invalid);
    EXPECT_EQ(broken.problem, QStringLiteral("syntax error at line 1, column 5"));
    EXPECT_EQ(seen, QStringList({"1", "2"}));
}
