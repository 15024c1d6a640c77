#pragma once
// Reading a whole file that a script or a project names, with bounds: only a
// regular file is read (a device such as /dev/zero never ends, a FIFO blocks
// until somebody writes to it), and only up to a number of bytes. The file is
// opened without blocking and judged by what was opened, so a name swapped
// for something else between a look and the read changes nothing.

#include <QByteArray>
#include <QString>

namespace rtl {

struct BoundedRead {
    QByteArray bytes;
    // Empty when the file was read; otherwise why not, as a sentence that
    // follows the file's name in a message ("It is not a regular file").
    QString problem;

    bool ok() const { return problem.isEmpty(); }
};

// The bounds on the files scripts name: unit and form texts, and compiled
// units, whose code takes more room than its source.
inline constexpr qint64 kScriptFileMaxBytes = 16 * 1024 * 1024;
inline constexpr qint64 kCompiledScriptFileMaxBytes = 64 * 1024 * 1024;

// A path that begins with ":" names one of the program's own resources.
BoundedRead ReadBoundedFile(const QString &path, qint64 maxBytes);

// "16 MB", "1 KB", "300 bytes": a size for a message.
QString ByteSizeText(qint64 bytes);

} // namespace rtl
