// The scripter's operations on the current script's source in the base
// language: declaring the handler of a component's event.

#include "engine/compiler/script.h"
#include "languages/app_scripter.h"

#include <gtest/gtest.h>

namespace {

TEST(ScripterSource, AnEventHandlerIsDeclaredInTheCurrentScript)
{
    KSTScripter scripter(slPascal);
    QObject button;
    button.setObjectName(QStringLiteral("Button1"));
    scripter.SetSourceCode({QStringLiteral("begin"), QStringLiteral("end.")});
    const QString handler = TseCustomScripter::BuildEventHandlerName(&button, QStringLiteral("OnClick"));
    const int line = scripter.DeclareEventHandler(handler);
    const QStringList source = scripter.SourceCode();
    ASSERT_GT(line, 0);
    ASSERT_LT(line, source.size());
    EXPECT_TRUE(source.join(QLatin1Char('\n')).contains(QStringLiteral("procedure Button1Click")));
    // Declaring it again finds the routine that is there.
    EXPECT_EQ(scripter.DeclareEventHandler(handler), line);
    EXPECT_EQ(scripter.SourceCode(), source);
    scripter.Compile();

    scripter.CurrentScript = nullptr;
    EXPECT_EQ(scripter.DeclareEventHandler(handler), 0);
}

} // namespace
