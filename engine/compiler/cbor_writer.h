#pragma once
// The CBOR items of a compiled image's symbol table, gathered in a plain
// buffer: definite-length maps and arrays, text strings, integers and
// Booleans, each in its shortest form, byte for byte what Qt's stream writer
// gives for the same calls. A symbol table has some ten thousand items, and
// the stream writer passes each through a QIODevice.

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string>

class TCborWriter {
public:
    // The items written so far; the writer is empty afterwards.
    QByteArray Take();

    void StartMap(std::uint64_t pairs) { head(kMap, pairs); }
    void StartArray(std::uint64_t count) { head(kArray, count); }
    // A key or other text of ASCII characters.
    void AppendAscii(const char *text);
    // Any text, as UTF-8.
    void Append(QStringView text);
    void Append(std::int64_t value);
    void Append(bool value) { out_.push_back(char(value ? 0xf5 : 0xf4)); }

private:
    static constexpr std::uint8_t kUnsigned = 0x00, kNegative = 0x20, kText = 0x60, kArray = 0x80, kMap = 0xa0;

    // The major type with its argument.
    void head(std::uint8_t major, std::uint64_t argument);

    std::string out_;
};
