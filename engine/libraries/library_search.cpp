#include "engine/libraries/library_search.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kCurDir = QStringLiteral("$(CURDIR)");
const QString kAppDir = QStringLiteral("$(APPDIR)");

// Scripts and options write Windows separators; here they are "/".
QString nativePath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

} // namespace

TScripterLibraryOptions::TScripterLibraryOptions() : SearchPath{kCurDir, kAppDir} {}

QString ApplicationFolder()
{
    QString folder;
    if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    else
        folder = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString ExpandSearchPathLine(const QString &line)
{
    if (line.startsWith(kCurDir, Qt::CaseInsensitive))
        return QStringLiteral(".") + line.mid(kCurDir.size());
    if (line.startsWith(kAppDir, Qt::CaseInsensitive))
        return ApplicationFolder() + line.mid(kAppDir.size());
    return line;
}

QString ChangeFileExt(const QString &fileName, const QString &extension)
{
    // The extension starts at the last dot after the last separator.
    qsizetype dot = -1;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        const QChar c = fileName[i];
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            break;
        if (c == QLatin1Char('.')) {
            dot = i;
            break;
        }
    }
    return (dot < 0 ? fileName : fileName.left(dot)) + extension;
}

QString FindFileOnSearchPath(const QStringList &searchPath, const QStringList &candidates)
{
    for (const QString &line : searchPath) {
        if (line.trimmed().isEmpty())
            continue;
        QString directory = nativePath(ExpandSearchPathLine(line));
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        for (const QString &candidate : candidates) {
            const QFileInfo file(directory + nativePath(candidate));
            if (file.exists() && file.isFile())
                return QDir::cleanPath(file.absoluteFilePath());
        }
    }
    return QString();
}

QString FindLibraryFile(const TScripterLibraryOptions &options, const QString &libraryName)
{
    return FindFileOnSearchPath(options.SearchPath, {ChangeFileExt(libraryName, options.CompiledFileExt),
                                                     ChangeFileExt(libraryName, options.SourceFileExt)});
}

QString FindFormFile(const TScripterLibraryOptions &options, const QString &formFileName)
{
    return FindFileOnSearchPath(options.SearchPath,
                                {formFileName, ChangeFileExt(formFileName, options.FormFileExt)});
}
