#pragma once
// TStream: the platform's byte stream, as an abstract base for the memory,
// file and bytes streams. Pictures load from and save to any stream through
// the two helpers at the end.
//
// Scripts read into and write from byte strings: Read(Buffer, Count) fills
// Buffer (a by-reference argument) with what it could read, Write(Buffer,
// Count) writes the first Count bytes of Buffer. Both answer the number of
// bytes moved; only CopyFrom raises when the source runs short.

#include "platform/byte_stream.h"
#include "toolkit/component.h"

#include <QByteArray>

namespace toolkit {

class TStream : public TPersistent, public platform::ByteStream {
    Q_OBJECT
    Q_INTERFACES(platform::ByteStream)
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

    // The script forms of read and write (Read comes through the binder: its
    // buffer is a by-reference argument).
    qint64 Read(QByteArray &Buffer, qint64 Count);
    Q_INVOKABLE qint64 Write(const QByteArray &Buffer, qint64 Count);
    // Count bytes of Source from its position (all of it from its start when
    // Count is 0 or less); raises EReadError "Stream read error" when Source
    // has fewer.
    Q_INVOKABLE qint64 CopyFrom(toolkit::TStream *Source, qint64 Count);

    // Everything from the position to the end; the position moves there.
    QByteArray readToEnd();
    // Raises EWriteError "Stream write error" when not all was written.
    void writeAll(const QByteArray &bytes) override;
    // Everything from the start (blob fields load from streams this way).
    QByteArray readWhole() override;
    // Raises EReadError "Stream read error" when fewer bytes are left.
    QByteArray readExactly(qint64 count);
};

} // namespace toolkit
