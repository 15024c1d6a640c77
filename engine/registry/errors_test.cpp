#include "engine/registry/errors.h"

#include <gtest/gtest.h>

namespace {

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
    EXPECT_STREQ(e.what(), "RUNTIME ERROR\r\nBoom\r\nPosition: 4, 7");
}

} // namespace
