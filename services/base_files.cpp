#include "services/base_files.h"

#include "rtl/bounded_file.h"
#include "rtl/text_encoding.h"
#include "services/errors.h"
#include "services/json_text.h"

#include <QSaveFile>
#include <QStringDecoder>

namespace services {

namespace {

// The largest text file read: a project of a million parameters fits.
constexpr qint64 kMaxTextFileBytes = 256 * 1024 * 1024;

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// The text's lines, split at CR LF, LF or a lone CR, each ended by CR LF; a
// last line without a break gets one. A text whose lines all end so already
// comes back as it is, without a copy.
QString withCRLFLineEnds(const QString &text)
{
    const qsizetype size = text.size();
    const QChar *chars = text.constData();
    qsizetype breaks = 0;
    bool asIs = size == 0 || (size >= 2 && chars[size - 2] == u'\r' && chars[size - 1] == u'\n');
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLineBreak(chars[i]))
            continue;
        ++breaks;
        if (chars[i] == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
            ++i;
        else
            asIs = false;
    }
    if (asIs)
        return text;
    QString result;
    result.reserve(size + breaks + 2);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLineBreak(chars[i]))
            continue;
        result.append(QStringView(chars + lineStart, i - lineStart));
        result.append(u"\r\n");
        if (chars[i] == u'\r' && i + 1 < size && chars[i + 1] == u'\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < size) {
        result.append(QStringView(chars + lineStart, size - lineStart));
        result.append(u"\r\n");
    }
    return result;
}

} // namespace

void SaveTextToFile(const QString &path, const QString &text)
{
    const QByteArray bytes = withCRLFLineEnds(text).toUtf8();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
}

QString LoadTextFromFile(const QString &path)
{
    // Scripts name such files too: a device or a FIFO under the name reads
    // as nothing, as a missing file does.
    const rtl::BoundedRead read = rtl::ReadBoundedFile(path, kMaxTextFileBytes);
    return read.ok() ? withCRLFLineEnds(rtl::DecodeText(read.bytes)) : QString();
}

QString LoadBoundedTextFromFile(const QString &path, qint64 maxBytes, QString &problem)
{
    const rtl::BoundedRead read = rtl::ReadBoundedFile(path, maxBytes);
    problem = read.problem;
    return read.ok() ? withCRLFLineEnds(rtl::DecodeText(read.bytes)) : QString();
}

QString JSONMemberValue(const QString &jsonObjectText, const QString &memberName)
{
    const ParsedJson document = ParseJsonText(jsonObjectText);
    const Json *member = document.ok() ? JsonMember(document.value, memberName) : nullptr;
    return member ? jsonValueText(*member) : QString();
}

} // namespace services
