/*
 * TextFile sits on a QFile with a read-ahead byte buffer. open() checks the name and mode and
 * skips a UTF-8 BOM, and writes go straight to the QFile as UTF-8. ReadLine scans the buffer for
 * line ends and pulls more bytes through fill(). buffer_ holds bytes read but not yet used from
 * bufferPos_ on, and fill() compacts it before appending, so offsets from bufferPos_ stay valid
 * across a refill. Every public operation checks mode_ first. CloseQuietly clears all state and
 * runs before each open and in the destructor.
 */
#include "rtl/text_file.h"

#include "rtl/in_out_error.h"
#include "rtl/text_encoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace rtl {

namespace {

// A line longer than one chunk is gathered over several fills.
constexpr qsizetype kChunk = 64 * 1024;

} // namespace

TextFile::TextFile() = default;

TextFile::TextFile(QString fileName) : fileName_(std::move(fileName)) {}

TextFile::~TextFile() { CloseQuietly(); }

void TextFile::Assign(const QString &fileName)
{
    CloseQuietly();
    fileName_ = fileName;
}

void TextFile::Reset() { open(Mode::Input, false); }

void TextFile::Rewrite() { open(Mode::Output, false); }

void TextFile::Append() { open(Mode::Output, true); }

void TextFile::open(Mode mode, bool append)
{
    CloseQuietly();
    const QFileInfo info(fileName_);
    const bool mustExist = mode == Mode::Input || append;
    // Reset and Append need an existing file; Rewrite needs only the folder it goes in, so it can
    // create a file but not a folder.
    if (fileName_.isEmpty() || (mustExist && !info.exists()) || (!mustExist && !info.dir().exists()))
        throw EInOutError(kFileNotFound);
    // Checked after the existence test, so an existing folder raises access denied, not file not
    // found.
    if (info.isDir())
        throw EInOutError(kAccessDenied);
    auto file = std::make_unique<QFile>(fileName_);
    const QIODevice::OpenMode openMode = mode == Mode::Input ? QIODevice::ReadOnly
                                         : append           ? QIODevice::WriteOnly | QIODevice::Append
                                                            : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!file->open(openMode))
        throw EInOutError(kAccessDenied);
    file_ = std::move(file);
    mode_ = mode;
    buffer_.clear();
    bufferPos_ = 0;
    // The BOM is looked for only at the start of the first chunk; a file shorter than three bytes
    // cannot match.
    if (mode == Mode::Input && fill() && buffer_.startsWith("\xEF\xBB\xBF"))
        bufferPos_ = 3;
}

void TextFile::Close()
{
    requireOpen();
    // Only output is flushed; the state is cleared before raising, so the file ends up closed even
    // when the flush fails.
    const bool written = mode_ != Mode::Output || file_->flush();
    CloseQuietly();
    if (!written)
        throw EInOutError(kDiskFull);
}

void TextFile::CloseQuietly() noexcept
{
    if (file_)
        file_->close();
    file_.reset();
    mode_ = Mode::Closed;
    buffer_.clear();
    bufferPos_ = 0;
}

void TextFile::requireOpen() const
{
    if (mode_ == Mode::Closed)
        throw EInOutError(kFileNotOpen);
}

void TextFile::requireInput() const
{
    requireOpen();
    if (mode_ != Mode::Input)
        throw EInOutError(kFileNotOpenForInput);
}

void TextFile::requireOutput() const
{
    requireOpen();
    if (mode_ != Mode::Output)
        throw EInOutError(kFileNotOpenForOutput);
}

void TextFile::writeBytes(const QByteArray &bytes)
{
    if (file_->write(bytes) != bytes.size())
        throw EInOutError(kDiskFull);
}

void TextFile::Write(const QString &text)
{
    requireOutput();
    writeBytes(text.toUtf8());
}

void TextFile::WriteLine(const QString &text)
{
    requireOutput();
    writeBytes(text.toUtf8() + "\r\n");
}

bool TextFile::fill()
{
    if (bufferPos_ > 0) {
        // Drops consumed bytes so the unread part starts at index 0.
        buffer_.remove(0, bufferPos_);
        bufferPos_ = 0;
    }
    const QByteArray more = file_->read(kChunk);
    buffer_ += more;
    // False only when read returns nothing, at the end of the file or on a read error.
    return !more.isEmpty();
}

QString TextFile::ReadLine()
{
    requireInput();
    // Bytes after bufferPos_ known to hold no line end; fill() keeps the
    // unread part at the start of the buffer, so this stays valid.
    qsizetype scanned = 0;
    for (;;) {
        // Resumes after the bytes already scanned, so a long line is not scanned again after every
        // refill.
        qsizetype i = bufferPos_ + scanned;
        while (i < buffer_.size() && buffer_.at(i) != '\n' && buffer_.at(i) != '\r')
            ++i;
        scanned = i - bufferPos_;
        if (i == buffer_.size()) {
            if (fill())
                continue;
            // The last line has no line end.
            const QString line = DecodeText(buffer_.mid(bufferPos_));
            bufferPos_ = buffer_.size();
            return line;
        }
        // A CR at the end of what is read may be the first half of CR LF.
        if (buffer_.at(i) == '\r' && i + 1 == buffer_.size() && fill())
            continue;
        // A refill compacts the buffer, so the line end is found again from bufferPos_.
        i = bufferPos_ + scanned;
        const QString line = DecodeText(buffer_.mid(bufferPos_, scanned));
        qsizetype next = i + 1;
        // CR LF is used up as one break, and a lone CR or LF as one byte.
        if (buffer_.at(i) == '\r' && next < buffer_.size() && buffer_.at(next) == '\n')
            ++next;
        bufferPos_ = next;
        return line;
    }
}

bool TextFile::Eof()
{
    requireInput();
    // May read more: true only when the buffer is used up and the file gives nothing further.
    return bufferPos_ >= buffer_.size() && !fill();
}

qint64 TextFile::FilePos()
{
    requireOpen();
    if (mode_ == Mode::Input)
        return file_->pos() - (buffer_.size() - bufferPos_);
    return file_->pos();
}

qint64 TextFile::FileSize()
{
    requireOpen();
    return file_->size();
}

} // namespace rtl
