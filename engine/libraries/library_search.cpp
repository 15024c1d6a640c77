#include "engine/libraries/library_search.h"

#include "engine/registry/class_registry.h"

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

// Anything but a folder that is there under the name counts as found:
// whoever reads it takes regular files only and says so for the rest (a
// device, a FIFO), which names the file better than not finding it would.
bool isThere(const QFileInfo &file) { return file.exists() && !file.isDir(); }

// The file as an absolute path; empty when it does not exist. Scripts name
// units without regard to case, as the file systems they were written for
// do: a file whose name differs only in ASCII case is taken too.
QString existingFile(const QString &path)
{
    const QFileInfo exact(path);
    if (isThere(exact))
        return QDir::cleanPath(exact.absoluteFilePath());
    const QDir directory = exact.absoluteDir();
    const QString wanted = exact.fileName();
    for (const QString &entry : directory.entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (SameName(entry, wanted) && isThere(QFileInfo(directory.absoluteFilePath(entry))))
            return QDir::cleanPath(directory.absoluteFilePath(entry));
    return QString();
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
            const QString found = existingFile(directory + nativePath(candidate));
            if (!found.isEmpty())
                return found;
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
