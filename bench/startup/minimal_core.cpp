// The floor for a command-line tool on Qt Core: it reads and decodes the
// file it is given, as script-run does before its engine starts, and ends.
// The start-up benchmark runs it beside script-run.

#include <QFile>
#include <QString>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const QString source = QString::fromUtf8(file.readAll());
    return source.isNull() ? 1 : 0;
}
