#pragma once
// TEncoding: how a text file's bytes become text and back. Scripts name the
// shared instances (TEncoding.UTF8, TEncoding.Unicode...); nobody frees them.
//
// On this platform the system's 8-bit code page is UTF-8: Default and ANSI
// write UTF-8 without a byte-order mark, and read UTF-8, falling back to the
// old Windows-1254 code page for files that are not valid UTF-8, so that
// nothing written by older versions is lost.

#include <QByteArray>
#include <QObject>
#include <QString>

namespace toolkit {

class TEncoding : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString EncodingName READ EncodingName)

public:
    enum class Kind { Default, ANSI, ASCII, UTF8, Unicode, BigEndianUnicode };

    static TEncoding *Default();
    static TEncoding *ANSI();
    static TEncoding *ASCII();
    static TEncoding *UTF8();
    static TEncoding *Unicode();
    static TEncoding *BigEndianUnicode();

    Kind kind() const { return kind_; }
    QString EncodingName() const;
    // The byte-order mark written before the text (empty for none).
    Q_INVOKABLE QByteArray GetPreamble() const;
    Q_INVOKABLE QByteArray GetBytes(const QString &S) const;
    Q_INVOKABLE QString GetString(const QByteArray &Bytes) const;

    // A file's bytes as text. Without an encoding the byte-order mark
    // decides, else Default's reading; with one, its own mark is skipped.
    static QString decodeFile(const QByteArray &bytes, const TEncoding *encoding);
    // Text as a file's bytes: the encoding's mark, then the text (Default
    // when none is given).
    static QByteArray encodeFile(const QString &text, const TEncoding *encoding);

private:
    explicit TEncoding(Kind kind) : kind_(kind) {}
    static TEncoding *instance(Kind kind);

    Kind kind_;
};

} // namespace toolkit
