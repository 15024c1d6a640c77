// Calls into a shared library by the declared type codes, and late-bound
// dispatch through the abstract dispatch interface.

#include "engine/external/dispatch.h"
#include "engine/external/dll_call.h"

#include "engine/registry/conversions.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

namespace {

using engine::TDllArgument;
using engine::Value;

// The sample library's path must be absolute for libraryHandle to accept it.
const QString kSample = QStringLiteral(MORVANE_EXTERNAL_SAMPLE);

TDllArgument integer(int kind, std::int64_t value)
{
    TDllArgument argument;
    argument.Kind = kind;
    argument.Integer = value;
    return argument;
}

TDllArgument pointer(int kind, void *address)
{
    TDllArgument argument;
    argument.Kind = kind;
    argument.Pointer = address;
    return argument;
}

// Every call names ccCDecl, and CallDLLFunction ignores the convention.
Value call(const char *entry, std::vector<TDllArgument> arguments, int resultType, std::vector<int> types,
           bool isProcedure = false)
{
    Value result;
    engine::CallDLLFunction(kSample, QLatin1String(entry), arguments, result, ccCDecl, resultType, types, isProcedure);
    return result;
}

// Returns the rtl::Exception's message, or an empty text when the work does not throw; other
// exceptions propagate.
QString failure(const std::function<void()> &work)
{
    try {
        work();
    } catch (const rtl::Exception &error) {
        return error.message();
    }
    return QString();
}

TEST(DllCall, ArgumentsTravelByTheirDeclaredTypes)
{
    // A SmallInt and a Double; a Double goes in a floating-point register.
    TDllArgument b;
    b.Kind = 12;
    b.Double = 3.75;
    // Kind 9 with code 809 passes 2 as a 16-bit integer, and kind 12 with code 912 passes the
    // Double field. Result code 0 reads a signed 32-bit integer.
    EXPECT_EQ(engine::VariantToInt(call("add", {integer(9, 2), b}, 0, {809, 912})), 5);
    TDllArgument factor;
    factor.Single = 0.5f;
    TDllArgument value;
    value.Kind = 12;
    value.Double = 10.0;
    // factor keeps the default kind 0, but code 400 makes its Single field travel as a Float.
    // Result code 912 reads a Double.
    EXPECT_EQ(engine::VariantToFloat(call("scale", {factor, integer(0, 3), value}, 912, {400, 0, 912})), 15.0);
    // A Word is a 16-bit value: only the low 16 bits arrive.
    EXPECT_EQ(engine::VariantToInt(call("low_word", {integer(9, 70000)}, 709, {709})), 70000 & 0xFFFF);
    // Code 16 passes and returns a full 64-bit integer, so 2^40 doubled to 2^41 survives.
    EXPECT_EQ(engine::VariantToInt64(call("twice64", {integer(16, 1LL << 40)}, 16, {16})), 1LL << 41);
    // With no arguments and result code 6, the returned pointer is read as 8-bit local text.
    EXPECT_EQ(engine::VariantToStr(call("greet", {}, 6, {})), QStringLiteral("hello"));
    QByteArray text = "quiet";
    // text stays alive past the call, since only its address is passed.
    EXPECT_EQ(engine::VariantToStr(call("shout", {pointer(6, text.data())}, 6, {6})), QStringLiteral("QUIET"));
    int counter = 41;
    // Kind 5 forces pointer passing. As a procedure, nothing is read back, and the change is seen
    // through counter.
    call("inc", {pointer(5, &counter)}, 0, {0}, true);
    EXPECT_EQ(counter, 42);
}

TEST(DllCall, RefusesWhatItCannotCall)
{
    // An absolute but absent path passes the path check and fails in dlopen.
    const QString missing = kSample + QStringLiteral(".missing");
    EXPECT_EQ(failure([&] {
                  std::vector<TDllArgument> none;
                  Value result;
                  engine::CallDLLFunction(missing, QStringLiteral("add"), none, result, ccStdCall, 0, {});
              }),
              QStringLiteral("Cannot load library %1").arg(missing));
    EXPECT_EQ(failure([] {
                  std::vector<TDllArgument> none;
                  Value result;
                  // A bare name is refused before dlopen is tried.
                  engine::CallDLLFunction(QStringLiteral("libm.so.6"), QStringLiteral("cos"), none, result, ccStdCall,
                                          0, {});
              }),
              QStringLiteral("Cannot load library libm.so.6. A library must be named by an absolute path"));
    EXPECT_EQ(failure([] { call("nowhere", {}, 0, {}); }),
              QStringLiteral("Function nowhere not found in library %1").arg(kSample));
    // The counts are compared before argument 0 is checked.
    EXPECT_EQ(failure([] { call("add", {integer(0, 1)}, 0, {0, 912}); }), QStringLiteral("1 argument values but 2 types"));
    // 14 % 100 is 14, so the type check refuses it before the kind is looked at.
    EXPECT_EQ(failure([] { call("add", {integer(14, 0)}, 0, {14}); }),
              QStringLiteral("Argument #0 type (vtInterface) not supported"));
    // Argument 0 passes, so the index in the message is 1.
    EXPECT_EQ(failure([] { call("add", {integer(0, 1), integer(13, 0)}, 0, {0, 13}); }),
              QStringLiteral("Argument #1 type (vtVariant) not supported"));
    // -1 % 100 is -1 in C++, which passes the type check. Kind -1 then fails the value check and
    // is named by its number.
    EXPECT_EQ(failure([] { call("add", {integer(-1, 0)}, 0, {-1}); }),
              QStringLiteral("Argument #0 value (-1) not supported"));
    // A string result needs a holder of a run time the library does not share.
    EXPECT_EQ(failure([] { call("greet", {}, 17, {}); }),
              QStringLiteral("Argument #0 type (vtUnicodeString) not supported"));
}

TEST(DllCall, KindNames)
{
    EXPECT_EQ(engine::VarRecKindName(0), QStringLiteral("vtInteger"));
    EXPECT_EQ(engine::VarRecKindName(11), QStringLiteral("vtAnsiString"));
    EXPECT_EQ(engine::VarRecKindName(17), QStringLiteral("vtUnicodeString"));
    // 18 is past the name table.
    EXPECT_EQ(engine::VarRecKindName(18), QStringLiteral("18"));
}

// ---- late-bound dispatch ----------------------------------------------------------------

class RecordingDispatch : public engine::IseDispatch {
public:
    // Only "Known" maps to 7. Any other name gets -1 and a failing status, which
    // DispatchGetIDAndInvoke does not look at.
    std::int32_t GetIDsOfNames(const QString &name, std::uint32_t locale, std::int32_t &dispId) override
    {
        askedName = name;
        askedLocale = locale;
        dispId = name == QLatin1String("Known") ? 7 : -1;
        return dispId < 0 ? -2147352570 : 0;
    }
    // Records every input. A negative id fails with a source and description; otherwise the result
    // is the number of arguments received.
    std::int32_t Invoke(std::int32_t dispId, std::uint32_t locale, std::uint16_t flags,
                        const engine::TDispatchParams &params, Value &result,
                        engine::TDispatchExceptionInfo &exception) override
    {
        invokedId = dispId;
        invokedLocale = locale;
        invokedFlags = flags;
        last = params;
        if (dispId < 0) {
            exception.Source = QStringLiteral("Recorder");
            exception.Description = QStringLiteral("Unknown name.");
            return -2147352570;
        }
        result = Value::makeInteger(int(params.Arguments.size()));
        return 0;
    }

    QString askedName;
    // Starts at 99 so the test can see that the lookup wrote 0.
    std::uint32_t askedLocale = 99;
    std::int32_t invokedId = 0;
    std::uint32_t invokedLocale = 0;
    std::uint16_t invokedFlags = 0;
    engine::TDispatchParams last;
};

Value vector(std::initializer_list<int> values)
{
    std::vector<Value> elements;
    for (int v : values)
        elements.push_back(Value::makeInteger(v));
    return Value::makeVector(std::move(elements));
}

TEST(Dispatch, ReadsPassIndexesLastFirstAndWritesOneNamedArgument)
{
    RecordingDispatch dispatch;
    Value result;
    // Invoke kind 2 goes out as flags 3, and [1, 2] arrives as [2, 1]; the result 2 is the
    // argument count.
    engine::DispatchGetIDAndInvoke(dispatch, QStringLiteral("Known"), 2, result, vector({1, 2}), 2);
    EXPECT_EQ(dispatch.askedLocale, 0u);
    EXPECT_EQ(dispatch.invokedId, 7);
    EXPECT_EQ(dispatch.invokedLocale, 1024u);
    EXPECT_EQ(dispatch.invokedFlags, 3);
    ASSERT_EQ(dispatch.last.Arguments.size(), 2u);
    EXPECT_EQ(engine::VariantToInt(dispatch.last.Arguments[0]), 2);
    EXPECT_EQ(engine::VariantToInt(dispatch.last.Arguments[1]), 1);
    EXPECT_TRUE(dispatch.last.NamedArgIds.empty());
    EXPECT_EQ(engine::VariantToInt(result), 2);

    // Kind 4 keeps flags 4 and names its single argument -3.
    engine::DispatchGetIDAndInvoke(dispatch, QStringLiteral("Known"), 4, result, vector({5}), 1);
    EXPECT_EQ(dispatch.invokedFlags, 4);
    EXPECT_EQ(dispatch.last.NamedArgIds, std::vector<std::int32_t>{engine::kDispIdPropertyPut});
    // Null is no array, so no arguments are passed.
    engine::DispatchGetIDAndInvoke(dispatch, QStringLiteral("Known"), 1, result, Value::makeNull(), 0);
    EXPECT_TRUE(dispatch.last.Arguments.empty());
}

TEST(Dispatch, FailuresReportTheStatusAndMoreThan64ArgumentsAreRefused)
{
    RecordingDispatch dispatch;
    Value result;
    // "Other" gets id -1 and is still invoked. The recorder's failing status and texts make up the
    // message.
    EXPECT_EQ(failure([&] { engine::DispatchGetIDAndInvoke(dispatch, QStringLiteral("Other"), 1, result, Value(), 0); }),
              QStringLiteral("Status code: -2147352570\r\nSource: Recorder\r\nDescription: Unknown name."));
    // Reset from the -1 left by the failed call, so the check below proves the refused call never
    // reached Invoke.
    dispatch.invokedId = 0;
    std::vector<Value> many(65, Value::makeInteger(0));
    EXPECT_EQ(failure([&] {
                  engine::DispatchInvoke(dispatch, 7, 1, result, Value::makeVector(many), 65);
              }),
              QStringLiteral("Too many arguments for a late-bound call: 65 (at most 64)"));
    EXPECT_EQ(dispatch.invokedId, 0);
    // Through the machine's automation object.
    engine::TDispatchAutomationObject automation(dispatch);
    const Value arguments[] = {Value::makeInteger(1), Value::makeInteger(2), Value::makeInteger(3)};
    // Method lacks the PropertyPut bit, so the three arguments go out as a call and the recorder
    // returns 3.
    EXPECT_EQ(engine::VariantToInt(automation.Invoke(QStringLiteral("Known"), engine::TAutomationObject::Method, arguments)),
              3);
    // The last argument comes first.
    EXPECT_EQ(engine::VariantToInt(dispatch.last.Arguments[0]), 3);
}

} // namespace
