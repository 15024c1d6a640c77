#pragma once
// Text files and JSON members.
//
// Files are written as UTF-8 (the system's 8-bit code page on this platform),
// one line per line of the text, each ended by CR LF. Reading takes UTF-8 and
// falls back to Windows-1254 for files written by the old 8-bit code page, so
// no character is lost either way.

#include <QString>

namespace services {

// Raises EFCreateError when the file cannot be written.
void SaveTextToFile(const QString &path, const QString &text);
// The file's lines joined by CR LF, with a CR LF after the last one; the
// empty text when the file does not exist, is no regular file or is larger
// than 256 MB.
QString LoadTextFromFile(const QString &path);
// The same for a file that must be a regular file of at most maxBytes,
// checked before anything is read: otherwise the empty text, and `problem`
// says why in a sentence ("It is larger than 64 KB").
QString LoadBoundedTextFromFile(const QString &path, qint64 maxBytes, QString &problem);
// The member's value as text (a string's value, the JSON text of any other
// value); the empty text when the text is not a JSON object or lacks it.
QString JSONMemberValue(const QString &jsonObjectText, const QString &memberName);

} // namespace services
