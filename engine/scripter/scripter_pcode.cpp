// TseCustomScripter: the "PCode" property, the compiled code of the current
// script kept with the scripter's persisted state when SaveCompiledCode is on.
// Its data is the code's size as a 32-bit little-endian integer followed by
// the compiled-code image.

#include "engine/scripter/scripter.h"

#include "engine/compiler/code_stream_bytes.h"
#include "engine/compiler/script.h"
#include "engine/registry/errors.h"

#include <QIODevice>
#include <QtEndian>

bool TseCustomScripter::PCodeStored(const QByteArray &ancestorPCode) const
{
    if (!SaveCompiledCode || !CurrentScript || !CurrentScript->Compiled())
        return false;
    if (ancestorPCode.isEmpty())
        return true;
    QByteArray code;
    CurrentScript->SaveCodeToStream(code);
    return ancestorPCode.size() != code.size();
}

void TseCustomScripter::WritePCode(QIODevice &out)
{
    currentScript().SaveCodeToStream(pcode_);
    const quint32 size = qToLittleEndian(quint32(pcode_.size()));
    if (out.write(reinterpret_cast<const char *>(&size), sizeof size) != qint64(sizeof size)
        || out.write(pcode_) != pcode_.size())
        CodeStreamWriteError(out.errorString());
}

void TseCustomScripter::ReadPCode(QIODevice &in)
{
    quint32 size = 0;
    if (in.read(reinterpret_cast<char *>(&size), sizeof size) != qint64(sizeof size))
        seInternalError(QStringLiteral("Unable to read stream (the PCode size is missing)"));
    size = qFromLittleEndian(size);
    // A size beyond what the stream holds is a damaged stream, not a request
    // for that much memory.
    if (!in.isSequential() && qint64(size) > in.bytesAvailable())
        seInternalError(QStringLiteral("Unable to read stream (the PCode claims %1 bytes, %2 are left)")
                            .arg(size)
                            .arg(in.bytesAvailable()));
    const QByteArray code = in.read(qint64(size));
    if (code.size() != qsizetype(size))
        seInternalError(QStringLiteral("Unable to read stream (the PCode claims %1 bytes, %2 are left)")
                            .arg(size)
                            .arg(code.size()));
    currentScript().LoadCodeFromStream(code);
    pcode_ = code;
}
