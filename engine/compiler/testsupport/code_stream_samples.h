#pragma once
// Compiled images for the code-stream tests and the fuzz campaign: a few
// real programs of the mini language, one hand-assembled listing that uses
// the opcodes the mini language never emits, and helpers to read an image's
// parts and compare what a load produced.

#include "engine/compiler/code_stream.h"
#include "engine/compiler/script.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// Mini-language programs that compile without errors.
const QStringList &SampleSources();

// A listing with protected blocks, calls, class references, member calls,
// variable tests, literals of every kind and stack moves; the script gets
// one global "g" to go with it.
const QStringList &SampleListing();
void AssembleSampleListing(TseScript &script);

// The symbol table as text, one line per routine, variable and property, so
// two tables compare as listings do.
QStringList DescribeScriptInfo(const TseScriptInfo &info);

// Offsets into an image with the layout of code_stream.h.
qsizetype SymbolBlockOffset(const QByteArray &image);
qsizetype SymbolBlockSize(const QByteArray &image);
qsizetype FirstInstructionOffset(const QByteArray &image);
// The image with its symbol block replaced (and the header's size with it).
QByteArray WithSymbolBlock(const QByteArray &image, const QByteArray &block);

// The image with one more implicit-class record, before the others.
QByteArray WithImplicitClassRecord(const QByteArray &image, const TImplicitClassRecord &record);

void PutInt32(QByteArray &image, qsizetype offset, std::int32_t value);
std::int32_t GetInt32(const QByteArray &image, qsizetype offset);

} // namespace testsupport
