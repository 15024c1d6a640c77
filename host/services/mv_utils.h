#pragma once
// TMvUtils: small helpers for scripts (one instance is the script object
// "mvUtils").

#include <QObject>
#include <QString>

namespace host {

class TMvUtils : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TMvUtils(QObject *owner = nullptr);

    // Puts the text, as it is, on the clipboard when it holds more than
    // blanks and the platform has a clipboard; otherwise does nothing.
    Q_INVOKABLE void SaveToClipBoard(const QString &strData);
};

} // namespace host
