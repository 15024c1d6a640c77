#pragma once
// TStream: the platform's byte stream, as an abstract base for the memory,
// file and bytes streams. Pictures load from and save to any stream through
// the two helpers at the end.

#include "toolkit/component.h"

#include <QByteArray>

namespace toolkit {

class TStream : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(qint64 Position READ Position WRITE SetPosition STORED false)
    Q_PROPERTY(qint64 Size READ Size WRITE SetSize STORED false)

public:
    // Origins of Seek.
    static constexpr int soBeginning = 0, soCurrent = 1, soEnd = 2;

    // Bytes read or written; fewer at the end of the stream.
    virtual qint64 read(char *buffer, qint64 count) = 0;
    virtual qint64 write(const char *buffer, qint64 count) = 0;
    // The new position.
    Q_INVOKABLE virtual qint64 Seek(qint64 Offset, int Origin) = 0;
    virtual qint64 Size() const = 0;
    virtual void SetSize(qint64 value) = 0;
    qint64 Position() { return Seek(0, soCurrent); }
    void SetPosition(qint64 value) { Seek(value, soBeginning); }

    // Everything from the position to the end; the position moves there.
    QByteArray readToEnd();
    // Raises EWriteError "Stream write error" when not all was written.
    void writeAll(const QByteArray &bytes);
};

} // namespace toolkit
