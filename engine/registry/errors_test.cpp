/*
 * Checks the exact message text each engine error carries: the fixed prefixes, the position
 * suffixes, and that text containing "%1" is never substituted into. Raisers are run through
 * messageOf, which catches the shared base class.
 */
#include "engine/registry/errors.h"

#include <gtest/gtest.h>

namespace {

// Returns the caught exception's message. If `raise` throws nothing, it returns a sentinel that no
// expected text equals, so the comparison fails.
template <typename Raise>
QString messageOf(Raise raise)
{
    try {
        raise();
    } catch (const rtl::Exception &e) {
        return e.message();
    }
    return QStringLiteral("<nothing raised>");
}

TEST(EngineErrors, PrefixesAndPositions)
{
    struct Case {
        const char *name;
        QString message;
        QString expected;
    } cases[] = {
        {"fatal", messageOf([] { seFatalError("Boom"); }), "Boom"},
        {"internal", messageOf([] { seInternalError("Boom"); }), "INTERNAL ERROR\r\nBoom"},
        {"definition", messageOf([] { seDefinitionError("Boom"); }), "Definition ERROR\r\nBoom"},
        {"scriptinfo", messageOf([] { seScriptInfoError("Boom"); }), "ScriptInfo ERROR\r\nBoom"},
        {"runtime", messageOf([] { seRuntimeError("Boom"); }), "Boom"},
        {"compile", EseCompileError("Syntax error", 3, 14).message(), "Syntax error.\r\nSource position: 3,14"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.message, c.expected) << c.name;
}

TEST(EngineErrors, ScripterRuntimeKeepsTheOriginalText)
{
    EseScripterRuntime e(nullptr, 4, 7, "Boom");
    EXPECT_EQ(e.message(), "RUNTIME ERROR\r\nBoom\r\nPosition: 4, 7");
    EXPECT_EQ(e.OriginalMessage, "Boom");
    EXPECT_EQ(e.Row, 4);
    EXPECT_EQ(e.Col, 7);
    // what() must give the same text as message().
    EXPECT_STREQ(e.what(), "RUNTIME ERROR\r\nBoom\r\nPosition: 4, 7");
}

// A text holding "%1" stays as it is; the row and column still show.
TEST(EngineErrors, PlaceMarkersInsideTheTextAreKept)
{
    EXPECT_EQ(EseCompileError("Unknown 'Price%1'", 3, 14).message(),
              "Unknown 'Price%1'.\r\nSource position: 3,14");
    EXPECT_EQ(EseScripterRuntime(nullptr, 4, 7, "Subroutine 'Price%1' does not exist in script").message(),
              "RUNTIME ERROR\r\nSubroutine 'Price%1' does not exist in script\r\nPosition: 4, 7");
}

} // namespace
