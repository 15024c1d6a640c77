#pragma once
// The streams that keep their bytes in memory: TMemoryStream, and
// TBytesStream, whose bytes scripts read and hand in as a byte string.
// Seeking past the end is allowed; a write there fills the gap with zeros.

#include "toolkit/data/stream.h"

namespace toolkit {

class TCustomMemoryStream : public TStream {
    Q_OBJECT

public:
    qint64 read(char *buffer, qint64 count) override;
    qint64 write(const char *buffer, qint64 count) override;
    qint64 Seek(qint64 Offset, int Origin) override;
    qint64 Size() const override { return bytes_.size(); }
    void SetSize(qint64 value) override;

    Q_INVOKABLE void SaveToStream(toolkit::TStream *Stream);
    // Raises EFCreateError with the path and the reason.
    Q_INVOKABLE void SaveToFile(const QString &FileName);

    const QByteArray &bytes() const { return bytes_; }

protected:
    QByteArray bytes_;
    qint64 position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
    Q_OBJECT

public:
    Q_INVOKABLE TMemoryStream() = default;

    // The whole of Stream from its start; the position goes to 0.
    Q_INVOKABLE void LoadFromStream(toolkit::TStream *Stream);
    // Raises EFOpenError with the path and the reason.
    Q_INVOKABLE void LoadFromFile(const QString &FileName);
    Q_INVOKABLE void Clear();
};

class TBytesStream : public TMemoryStream {
    Q_OBJECT
    Q_PROPERTY(QByteArray Bytes READ Bytes)

public:
    Q_INVOKABLE explicit TBytesStream(const QByteArray &ABytes = QByteArray());
    QByteArray Bytes() const { return bytes_; }
};

} // namespace toolkit
