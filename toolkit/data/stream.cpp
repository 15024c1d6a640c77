#include "toolkit/data/stream.h"

#include "toolkit/errors.h"

namespace toolkit {

QByteArray TStream::readToEnd()
{
    const qint64 remaining = std::max<qint64>(0, Size() - Position());
    QByteArray bytes(remaining, Qt::Uninitialized);
    const qint64 got = read(bytes.data(), remaining);
    bytes.truncate(std::max<qint64>(0, got));
    return bytes;
}

void TStream::writeAll(const QByteArray &bytes)
{
    if (write(bytes.constData(), bytes.size()) != bytes.size())
        throw EWriteError(QStringLiteral("Stream write error"));
}

} // namespace toolkit
