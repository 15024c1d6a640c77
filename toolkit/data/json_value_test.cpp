// JSON values: parsing and writing back, building, ownership of parts, and
// malformed texts.

#include "toolkit/data/json_value.h"
#include "toolkit/errors.h"

#include <gtest/gtest.h>

#include <memory>

namespace toolkit {
namespace {

// Uses the raising form, so a test text that fails to parse stops with the parser's message.
std::unique_ptr<TJSONValue> parsed(const QString &text) { return TJSONValue::parse(text, true); }

TEST(JSONValue, ParsedTextsWriteBackWithMemberOrderNumbersAndRepeatedNames)
{
    // Member order ("zeta" before "alpha"), "1.50", a number beyond qint64, escapes, a repeated
    // name, non-ASCII text and empty containers must all survive unchanged.
    const QString texts[] = {
        QStringLiteral(R"({"zeta":1,"alpha":[true,false,null],"mid":{"b":"x","a":1.50}})"),
        QStringLiteral(R"([1,-2,3.25e10,18446744073709551615,"a\"b\\c\n"])"),
        QStringLiteral(R"({"a":1,"a":2})"),
        QStringLiteral(R"("Şeker")"),
        QStringLiteral("[]"),
        QStringLiteral("{}"),
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Any reordering, reformatted number or dropped duplicate makes the written text differ
        // from the input.
        EXPECT_EQ(parsed(text)->ToString(), text);
    }
    // Blanks between tokens are not kept.
    EXPECT_EQ(parsed(QStringLiteral(" { \"a\" : [ 1 , 2 ] } "))->ToString(), QStringLiteral(R"({"a":[1,2]})"));
    // ToJSON escapes what is outside ASCII, a character beyond 16 bits as two.
    EXPECT_EQ(parsed(QStringLiteral(R"({"ş":"😀"})"))->ToJSON(), QStringLiteral(R"({"\u015f":"\ud83d\ude00"})"));
}

TEST(JSONValue, MembersAndScalarValuesReadAsScriptsReadThem)
{
    // The members come in the order s, n, f, t, z, o, so index 1 is "n".
    const auto root = parsed(QStringLiteral(R"({"s":"text","n":12,"f":0.5,"t":true,"z":null,"o":{"k":[7]}})"));
    auto *object = qobject_cast<TJSONObject *>(root.get());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->Count(), 6);
    EXPECT_EQ(object->Pairs(1)->JsonString()->Value(), QStringLiteral("n"));
    EXPECT_EQ(object->GetValue(QStringLiteral("s"))->Value(), QStringLiteral("text"));
    // Value gives the string unquoted, while ToString writes it as JSON.
    EXPECT_EQ(object->GetValue(QStringLiteral("s"))->ToString(), QStringLiteral("\"text\""));
    auto *number = qobject_cast<TJSONNumber *>(object->GetValue(QStringLiteral("n")));
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->AsInt(), 12);
    EXPECT_EQ(qobject_cast<TJSONNumber *>(object->GetValue(QStringLiteral("f")))->AsDouble(), 0.5);
    // The number's text is kept as it was read.
    EXPECT_EQ(object->GetValue(QStringLiteral("f"))->Value(), QStringLiteral("0.5"));
    EXPECT_TRUE(qobject_cast<TJSONBool *>(object->GetValue(QStringLiteral("t")))->AsBoolean());
    // A parsed true is a TJSONTrue, not only a TJSONBool.
    EXPECT_TRUE(qobject_cast<TJSONTrue *>(object->GetValue(QStringLiteral("t"))));
    EXPECT_TRUE(object->GetValue(QStringLiteral("z"))->IsNull());
    EXPECT_EQ(object->GetValue(QStringLiteral("z"))->Value(), QStringLiteral("null"));
    // Objects and arrays answer an empty Value.
    EXPECT_EQ(object->GetValue(QStringLiteral("o"))->Value(), QString());
    EXPECT_EQ(object->GetValue(QStringLiteral("missing")), nullptr);
    // "S" does not find "s", because names compare exactly.
    EXPECT_EQ(object->GetValue(QStringLiteral("S")), nullptr);
    auto *array = qobject_cast<TJSONArray *>(
        qobject_cast<TJSONObject *>(object->GetValue(QStringLiteral("o")))->GetValue(QStringLiteral("k")));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->Items(0)->Value(), QStringLiteral("7"));
    // The array holds only [7], so index 1 is past its end.
    EXPECT_THROW(array->Items(1), EListError);
    EXPECT_THROW(object->Pairs(-1), EListError);
}

TEST(JSONValue, BuiltValuesBelongToTheirContainer)
{
    auto root = std::make_unique<TJSONObject>();
    root->AddPair(QStringLiteral("name"), QStringLiteral("Ada"));
    // 36.0 writes as 36, a whole number without a fraction.
    root->AddPair(QStringLiteral("age"), new TJSONNumber(36.0));
    // The sum is not exactly 0.3 as a double, yet it writes as 0.3.
    root->AddPair(QStringLiteral("ratio"), new TJSONNumber(0.1 + 0.2));
    // nil becomes a JSON null.
    root->AddPair(QStringLiteral("nothing"), nullptr);
    auto *tags = new TJSONArray;
    // Add answers the array, so the calls chain.
    tags->Add(QStringLiteral("x"))->Add(2.5)->Add(true);
    tags->AddElement(new TJSONNull);
    // The array joins root through a pair.
    root->AddPair(new TJSONPair(QStringLiteral("tags"), tags));
    EXPECT_EQ(root->ToString(),
              QStringLiteral(R"({"name":"Ada","age":36,"ratio":0.3,"nothing":null,"tags":["x",2.5,true,null]})"));

    // A part is freed with its container, never on its own, and cannot
    // join a second container.
    TJSONValue *age = root->GetValue(QStringLiteral("age"));
    EXPECT_THROW(age->Free(), EInvalidOperation);
    EXPECT_THROW(root->AddPair(QStringLiteral("again"), age), EJSONException);
    EXPECT_THROW(tags->AddElement(age), EJSONException);
    // The two refused adds left no pair behind.
    EXPECT_EQ(root->Count(), 5);

    // A removed pair is the caller's.
    TJSONPair *removed = root->RemovePair(QStringLiteral("age"));
    ASSERT_NE(removed, nullptr);
    // The name is gone after the first removal.
    EXPECT_EQ(root->RemovePair(QStringLiteral("age")), nullptr);
    // A pair writes as name:value, without braces.
    EXPECT_EQ(removed->ToString(), QStringLiteral(R"("age":36)"));
    // Freeing is allowed now, because the removed pair is no longer a part.
    removed->Free();
    // Remove frees the value from the array, so adding it to root here succeeds where the add of a
    // part was refused.
    TJSONValue *first = tags->Remove(0);
    EXPECT_EQ(first->Value(), QStringLiteral("x"));
    root->AddPair(QStringLiteral("moved"), first);
    // "age" is gone, the tags have shifted, and "moved" is last.
    EXPECT_EQ(root->ToString(),
              QStringLiteral(R"({"name":"Ada","ratio":0.3,"nothing":null,"tags":[2.5,true,null],"moved":"x"})"));
}

TEST(JSONValue, MalformedTextsAreNilOrAParseErrorWithThePosition)
{
    struct Case {
        const char *text;
        const char *position;
    };
    // The column is that of the last character read: in "12 13" the 3 at column 5, and in the
    // "tru" case the newline at column 11, with "ş" counting as one column.
    const Case cases[] = {
        {R"({"a":1,})", "line 1, column 8"},
        {"[1,2", "line 1, column 5"},
        {"{\n  \"ş\": tru\n}", "line 2, column 11"},
        {"", "line 1, column 1"},
        {"12 13", "line 1, column 5"},
        {R"({"a" 1})", "line 1, column 6"},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        // The one-argument form answers nil without raising.
        EXPECT_EQ(TJSONValue::ParseJSONValue(text), nullptr);
        try {
            TJSONValue::ParseJSONValue(text, false, true);
            ADD_FAILURE() << "parsed";
        } catch (const EJSONParseException &e) {
            // The message starts with "Invalid JSON at line L, column C".
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Invalid JSON at ") + QString::fromLatin1(c.position)))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("syntax error"))) << e.message().toStdString();
        }
    }
}

// A script's JSON nested deeper than the program's JSON readers take is
// refused like a malformed text: the values write, copy and free level by
// level, and thousands of levels took the whole stack.
TEST(JSONValue, NestingDeeperThanTheLimitIsRefused)
{
    // A text of n brackets nests n levels deep and has 2n characters.
    auto nested = [](int levels) { return QString(levels, u'[') + QString(levels, u']'); };
    // Exactly the limit still parses.
    const std::unique_ptr<TJSONValue> deepest(TJSONValue::ParseJSONValue(nested(kMaxJsonValueDepth)));
    ASSERT_NE(deepest, nullptr);
    // Written back without blanks, 512 levels give 1024 characters.
    EXPECT_EQ(deepest->ToJSON().size(), 2 * kMaxJsonValueDepth);
    for (const int levels : {kMaxJsonValueDepth + 1, 100000}) {
        EXPECT_EQ(TJSONValue::ParseJSONValue(nested(levels)), nullptr) << levels;
        try {
            TJSONValue::ParseJSONValue(nested(levels), false, true);
            ADD_FAILURE() << levels << " parsed";
        } catch (const EJSONParseException &e) {
            // The depth message names no position, and it is the same one past the limit as far
            // past it.
            EXPECT_EQ(e.message(), QStringLiteral("Invalid JSON: nested deeper than 512 levels")) << levels;
        }
    }
}

} // namespace
} // namespace toolkit
