// What a prepared scripter offers scripts: the objects, the product
// library, the classes, records and constants, the form road; and what
// preparing twice does.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/app/morvane_library.h"
#include "host/app/registration_tables.h"
#include "host/app/script_classes.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripts.h"
#include "languages/app_scripter.h"

#include <QElapsedTimer>

namespace {

using hosttest::ScriptHostTest;

class PreparedScripter : public ScriptHostTest {
protected:
    QString run(const QString &source, TScriptLanguage language = slPascal)
    {
        scripter = std::make_unique<KSTScripter>(language);
        app().PrepareScripter(*scripter, nullptr, QString());
        return scriptResult(*scripter, source);
    }
    std::unique_ptr<KSTScripter> scripter;
};

TEST_F(PreparedScripter, Smoke)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 10; ++i)
        run(QStringLiteral("begin Result := 1; end;"));
    printf("prepare+run %.2f ms\n", t.nsecsElapsed() / 1e6 / 10);
    EXPECT_EQ(run(QStringLiteral("begin Result := Morvane.AppID + Self.AppID; end;")), QStringLiteral("2"));
    EXPECT_EQ(run(QStringLiteral("begin Result := mvGetStringTo('ab|cd', '|') + IntToStr(mvRight) + IntToStr(ftMembers); end;")),
              QStringLiteral("ab08"));
    printf("missing: %s\n", qPrintable(host::MissingScriptClasses().join(u' ')));
}

} // namespace
