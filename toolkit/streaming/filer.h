#pragma once
// What an object stores in a form text beyond its published properties (a
// picture's bytes, a list's lines): it defines them in DefineProperties, and
// the reader and the writer each implement the filer to take or give them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace toolkit {

class TFiler {
public:
    virtual ~TFiler() = default;
    // Binary data written as { hex }; nothing is written when hasData is
    // false.
    virtual void DefineBinaryProperty(const QString &name, std::function<QByteArray()> write,
                                      std::function<void(const QByteArray &)> read, bool hasData) = 0;
    // Lines written as a list of strings ( 'a' 'b' ).
    virtual void DefineStrings(const QString &name, std::function<QStringList()> write,
                               std::function<void(const QStringList &)> read, bool hasData) = 0;
};

} // namespace toolkit
