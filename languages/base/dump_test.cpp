/*
 * Compiles each script read from a fixed file, the scripts split on lines of four dashes, and
 * prints its listing as quoted lines, or its compile error with row and column, or another
 * exception's class and message.
 */
#include "languages/base/testsupport/base_fixture.h"
#include <QFile>
#include "languages/base/testsupport/host_classes.h"
using namespace baselang_test;
TEST_F(BaseLanguageTest, Dump)
{
    RegisterTestHostClasses(*scripter);
    QFile f(QStringLiteral("/tmp/dump_in.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList sources = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n----\n"));
    for (const QString &src : sources) {
        QString s = src.trimmed();
        // Literal backslash-r-backslash-n pairs become line breaks, so a source can sit on one
        // line.
        s.replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
        // Scripts starting with //sb compile with short boolean evaluation on.
        scripter->ShortBooleanEval = s.startsWith(QLatin1String("//sb"));
        std::cout << "==== " << src.trimmed().toStdString() << "\n";
        try {
            for (const QString &line : compile(s))
                std::cout << "     \"" << line.toStdString() << "\",\n";
        } catch (const EseCompileError &e) {
            std::cout << "ERR " << e.originalMessage().toStdString() << " @" << e.row() << "," << e.col() << "\n";
        } catch (const rtl::Exception &e) {
            std::cout << "EXC " << e.className().toStdString() << ": " << e.message().toStdString() << "\n";
        }
    }
}
