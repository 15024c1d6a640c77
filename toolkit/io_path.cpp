/*
 * Implements TPath's routines as string work on paths whose backslashes are first turned into
 * slashes; only the temporary, home, documents and full-path routines ask Qt. The anonymous
 * helpers split off the last segment and find its extension dot for the name, extension and
 * change-extension routines.
 */
#include "toolkit/io_path.h"

#include "toolkit/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace toolkit {

namespace {

QString local(const QString &path)
{
    QString mapped = path;
    // Every routine maps first, so "a\b.txt" and "a/b.txt" give the same results.
    mapped.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return mapped;
}

QString fileNameOf(const QString &path)
{
    const QString mapped = local(path);
    // With no slash, lastIndexOf gives -1, so the whole string is the name; "dir/" gives an empty
    // name.
    return mapped.mid(mapped.lastIndexOf(u'/') + 1);
}

// The dot that starts the extension of a file name; -1 when it has none.
qsizetype extensionDot(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot (".profile") or a final dot ("a.") counts as no extension.
    return dot > 0 && dot < name.size() - 1 ? dot : -1;
}

} // namespace

QString TPath::GetTempPath() { return QDir::tempPath() + u'/'; }

QString TPath::GetHomePath() { return QDir::homePath(); }

QString TPath::GetDocumentsPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

QString TPath::GetTempFileName()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/tmpXXXXXX.tmp"));
    // Keeps the file on disk after the QTemporaryFile is destroyed, so the returned name still
    // exists.
    file.setAutoRemove(false);
    if (!file.open())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(file.fileTemplate(), file.errorString()));
    return file.fileName();
}

QString TPath::Combine(const QString &Path1, const QString &Path2)
{
    const QString first = local(Path1), second = local(Path2);
    // An empty first part, or a second part starting at the root, gives the second unchanged; "a"
    // and "b" give "a/b", as do "a/" and "b".
    if (first.isEmpty() || second.startsWith(u'/'))
        return second;
    if (second.isEmpty())
        return first;
    return first.endsWith(u'/') ? first + second : first + u'/' + second;
}

QString TPath::GetFileName(const QString &FileName) { return fileNameOf(FileName); }

QString TPath::GetFileNameWithoutExtension(const QString &FileName)
{
    const QString name = fileNameOf(FileName);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString TPath::GetExtension(const QString &FileName)
{
    const QString name = fileNameOf(FileName);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot);
}

QString TPath::GetDirectoryName(const QString &FileName)
{
    const QString mapped = local(FileName);
    const qsizetype slash = mapped.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    // A slash at position 0 keeps the root: "/x" gives "/", while "x" gives an empty string.
    return slash == 0 ? QStringLiteral("/") : mapped.left(slash);
}

QString TPath::ChangeExtension(const QString &Path, const QString &Extension)
{
    const QString mapped = local(Path);
    const qsizetype slash = mapped.lastIndexOf(u'/');
    // The dot is sought in the last segment only, so "d.v/f" with "bak" gives "d.v/f.bak".
    const qsizetype dot = extensionDot(mapped.mid(slash + 1));
    const QString stem = dot < 0 ? mapped : mapped.left(slash + 1 + dot);
    if (Extension.isEmpty())
        return stem;
    return Extension.startsWith(u'.') ? stem + Extension : stem + u'.' + Extension;
}

bool TPath::HasExtension(const QString &Path) { return !GetExtension(Path).isEmpty(); }

QString TPath::GetFullPath(const QString &Path) { return QFileInfo(local(Path)).absoluteFilePath(); }

} // namespace toolkit
