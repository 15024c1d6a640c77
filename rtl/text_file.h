#pragma once
// TextFile: the run time's text-file record (AssignFile, Reset, Rewrite,
// Append, CloseFile, Write, WriteLn, ReadLn, Eof).
//
// Files are written as UTF-8 and every line written with WriteLine ends with
// CR LF. Reading takes each line as UTF-8, or as Windows-1254 when it is not
// valid UTF-8 (files written by the old 8-bit code page), so nothing is lost
// either way; a byte order mark at the start is skipped. A line ends at CR LF,
// LF or a lone CR.
//
// Every misuse raises EInOutError with the platform's code: opening a file
// that is not there 2, a folder or a file that may not be opened 5, any
// operation on a closed file 103, reading a file opened for writing 104,
// writing a file opened for reading 105. Reading past the end gives empty
// lines, as the platform's ReadLn does.

#include <QByteArray>
#include <QString>

#include <memory>

class QFile;

namespace rtl {

class TextFile {
public:
    enum class Mode { Closed, Input, Output };

    TextFile();
    explicit TextFile(QString fileName);
    // Closes the file when it is open (writing out what is buffered); never
    // raises.
    ~TextFile();
    TextFile(const TextFile &) = delete;
    TextFile &operator=(const TextFile &) = delete;

    const QString &FileName() const { return fileName_; }
    // Names the file; an open file is closed first.
    void Assign(const QString &fileName);
    Mode OpenMode() const { return mode_; }
    bool IsOpen() const { return mode_ != Mode::Closed; }

    // Opens for reading (an open file is closed first).
    void Reset();
    // Creates or truncates, for writing.
    void Rewrite();
    // Opens an existing file for writing at its end.
    void Append();
    void Close();
    // Close for destructors and owners that go away: never raises.
    void CloseQuietly() noexcept;

    void Write(const QString &text);
    void WriteLine(const QString &text);
    // The rest of the current line; the next read starts on the next line.
    QString ReadLine();
    bool Eof();
    // Bytes before the current position, and the file's size in bytes.
    qint64 FilePos();
    qint64 FileSize();

private:
    void open(Mode mode, bool append);
    void requireOpen() const;
    void requireInput() const;
    void requireOutput() const;
    // Reads more of the file into the buffer; false at the end of the file.
    bool fill();
    void writeBytes(const QByteArray &bytes);

    QString fileName_;
    Mode mode_ = Mode::Closed;
    std::unique_ptr<QFile> file_;
    QByteArray buffer_;
    qsizetype bufferPos_ = 0;
};

} // namespace rtl
