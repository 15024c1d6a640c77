#pragma once
// What the platform layer needs of a byte stream of the layers above (blob
// fields load from and save to the streams scripts make): the whole content
// from its start, and writing at the current position.

#include <QByteArray>
#include <QObject>

namespace platform {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Everything from the start; the position ends at the end.
    virtual QByteArray readWhole() = 0;
    // Raises when not all could be written.
    virtual void writeAll(const QByteArray &bytes) = 0;
};

} // namespace platform

Q_DECLARE_INTERFACE(platform::ByteStream, "morvane.platform.ByteStream")
