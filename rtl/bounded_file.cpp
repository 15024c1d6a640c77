/*
 * Reads a whole file into memory, refusing it once it exceeds a byte limit, and returns either the
 * bytes or a problem text for the user. Resource paths starting with ':' are read through QFile.
 * Other paths are opened non-blocking, checked to be a regular file no larger than the limit, then
 * read to end of file with a buffer that never grows past one byte beyond the limit.
 */
#include "rtl/bounded_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rtl {

namespace {

QString errnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString tooLarge(qint64 maxBytes) { return QStringLiteral("It is larger than %1").arg(ByteSizeText(maxBytes)); }

// Closes the descriptor when it leaves scope, so every early return of ReadBoundedFile releases
// the file.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

QString ByteSizeText(qint64 bytes)
{
    constexpr qint64 kKilo = 1024;
    // Uses the largest unit that divides evenly: 2097152 gives "2 MB", 3072 gives "3 KB", and 1536
    // gives "1536 bytes".
    if (bytes >= kKilo * kKilo && bytes % (kKilo * kKilo) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (kKilo * kKilo));
    if (bytes >= kKilo && bytes % kKilo == 0)
        return QStringLiteral("%1 KB").arg(bytes / kKilo);
    return QStringLiteral("%1 bytes").arg(bytes);
}

BoundedRead ReadBoundedFile(const QString &path, qint64 maxBytes)
{
    BoundedRead result;
    if (path.isEmpty()) {
        result.problem = QStringLiteral("No file is named");
        return result;
    }
    if (path.startsWith(u':')) {
        // The program's own resources: texts built into it, never a device.
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly))
            result.problem = resource.errorString();
        else if (resource.size() > maxBytes)
            result.problem = tooLarge(maxBytes);
        else
            result.bytes = resource.readAll();
        return result;
    }
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        result.problem = errnoText(errno);
        return result;
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        result.problem = errnoText(errno);
        return result;
    }
    // A FIFO, device or socket is refused here, before any read could block or run without end.
    if (!S_ISREG(status.st_mode)) {
        result.problem = S_ISDIR(status.st_mode) ? QStringLiteral("It is a folder")
                                                 : QStringLiteral("It is not a regular file");
        return result;
    }
    if (status.st_size > maxBytes) {
        result.problem = tooLarge(maxBytes);
        return result;
    }
    // The file may grow while it is read: one byte more than the bound
    // tells.
    QByteArray bytes(qsizetype(status.st_size) + 1, Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        // When the buffer is full, a count beyond the limit means the file is too large. Otherwise
        // the buffer doubles (to at least 4096) but never past maxBytes + 1, so each read asks for
        // at least one byte. Example: with maxBytes 10000, a 100-byte file that grew goes from 101
        // to 4096, then 8192, then 10001 bytes.
        if (filled == bytes.size()) {
            if (filled > maxBytes) {
                result.problem = tooLarge(maxBytes);
                return result;
            }
            bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, std::max<qint64>(filled * 2, 4096))));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR)
                continue;
            result.problem = errnoText(errno);
            return result;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes) {
        result.problem = tooLarge(maxBytes);
        return result;
    }
    // Drops the unused room, including the spare byte kept to notice growth.
    bytes.truncate(qsizetype(filled));
    result.bytes = std::move(bytes);
    return result;
}

} // namespace rtl
