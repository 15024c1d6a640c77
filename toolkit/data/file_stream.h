#pragma once
// TFileStream: a stream over a file, opened by the platform's mode numbers
// (fmCreate, fmOpenRead, fmOpenWrite, fmOpenReadWrite; the sharing bits are
// accepted and have no effect here). The file closes when the stream is
// freed.

#include "toolkit/data/stream.h"

#include <QFile>

namespace toolkit {

class TFileStream : public TStream {
    Q_OBJECT
    Q_PROPERTY(QString FileName READ FileName)

public:
    static constexpr int fmCreate = 0xFF00, fmOpenRead = 0x0000, fmOpenWrite = 0x0001, fmOpenReadWrite = 0x0002;
    static constexpr int fmShareCompat = 0x0000, fmShareExclusive = 0x0010, fmShareDenyWrite = 0x0020,
                         fmShareDenyRead = 0x0030, fmShareDenyNone = 0x0040;

    // Raises EFCreateError (fmCreate) or EFOpenError "Cannot open file
    // "<path>". <reason>".
    Q_INVOKABLE TFileStream(const QString &AFileName, int Mode);

    QString FileName() const { return fileName_; }
    qint64 read(char *buffer, qint64 count) override;
    qint64 write(const char *buffer, qint64 count) override;
    qint64 Seek(qint64 Offset, int Origin) override;
    qint64 Size() const override { return file_.size(); }
    void SetSize(qint64 value) override;

private:
    QString fileName_;
    QFile file_;
    qint64 position_ = 0;
};

} // namespace toolkit
