// The General library's text routines, on the run time's string routines
// (1-based indexes counting UTF-16 code units).

#include "languages/general/arguments.h"
#include "languages/general/routines.h"
#include "rtl/string_routines.h"

#include <limits>

namespace general {

namespace {

using TextToText = QString (*)(const QString &);
using TextCompare = int (*)(const QString &, const QString &);

// converted is the buffer TextArgument is given for argument 0; it lives until ReturnText has
// taken the mapped result.
void mapText(TseVirtualMachine &machine, TextToText map)
{
    QString converted;
    ReturnText(machine, map(TextArgument(machine, 0, converted)));
}

// Each argument gets its own buffer, so both references stay valid while compare runs; the result
// goes back as an integer.
void compareTexts(TseVirtualMachine &machine, TextCompare compare)
{
    QString first, second;
    machine.ReturnOutputArg(
        engine::Value::makeInteger(compare(TextArgument(machine, 0, first), TextArgument(machine, 1, second))));
}

// The locale-dependent forms take the process's format settings.
int ansiCompareStr(const QString &a, const QString &b) { return rtl::AnsiCompareStr(a, b); }
// These plain functions have exactly the TextCompare and TextToText types, so they can be passed
// as pointers like the other rtl routines.
int ansiCompareText(const QString &a, const QString &b) { return rtl::AnsiCompareText(a, b); }
QString ansiUpperCase(const QString &s) { return rtl::AnsiUpperCase(s); }
QString ansiLowerCase(const QString &s) { return rtl::AnsiLowerCase(s); }

} // namespace

// Each routine binds mapText to one rtl conversion: one text in, one text out.
void UpperCase(TseVirtualMachine &machine) { mapText(machine, rtl::UpperCase); }
void LowerCase(TseVirtualMachine &machine) { mapText(machine, rtl::LowerCase); }
void AnsiUpperCase(TseVirtualMachine &machine) { mapText(machine, ansiUpperCase); }
void AnsiLowerCase(TseVirtualMachine &machine) { mapText(machine, ansiLowerCase); }
void Trim(TseVirtualMachine &machine) { mapText(machine, rtl::Trim); }
void TrimLeft(TseVirtualMachine &machine) { mapText(machine, rtl::TrimLeft); }
void TrimRight(TseVirtualMachine &machine) { mapText(machine, rtl::TrimRight); }

// Each comparison routine reads two texts and returns the rtl routine's integer unchanged.
void CompareStr(TseVirtualMachine &machine) { compareTexts(machine, rtl::CompareStr); }
void CompareText(TseVirtualMachine &machine) { compareTexts(machine, rtl::CompareText); }
void AnsiCompareStr(TseVirtualMachine &machine) { compareTexts(machine, ansiCompareStr); }
void AnsiCompareText(TseVirtualMachine &machine) { compareTexts(machine, ansiCompareText); }

void IsValidIdent(TseVirtualMachine &machine)
{
    QString converted;
    ReturnBoolean(machine, rtl::IsValidIdent(TextArgument(machine, 0, converted)));
}

// With 1-based indexes, Copy('Hello', 2, 3) gives 'ell', and Copy('Hello', 2) passes the largest
// qint64 as the count and gives 'ello'.
void Copy(TseVirtualMachine &machine)
{
    QString converted;
    const QString &text = TextArgument(machine, 0, converted);
    // Without Count, everything from Index on.
    const qint64 count =
        machine.InputArgCount() < 3 ? std::numeric_limits<qint64>::max() : machine.GetInputArgAsInt64(2);
    ReturnText(machine, rtl::Copy(text, machine.GetInputArgAsInt64(1), count));
}

// By reference: argument 0 is read as a string, changed in place by rtl::Delete and written back
// with SetInputArg; nothing is returned.
void Delete(TseVirtualMachine &machine)
{
    QString text = machine.GetInputArgAsString(0);
    rtl::Delete(text, machine.GetInputArgAsInt64(1), machine.GetInputArgAsInt64(2));
    machine.SetInputArg(0, engine::Value::makeUString(std::move(text)));
}

// Argument 0 is the text that is inserted and argument 1 is the destination, which is written
// back. Inserting 'b' into 'ac' at 2 gives 'abc'.
void Insert(TseVirtualMachine &machine)
{
    QString converted;
    QString dest = machine.GetInputArgAsString(1);
    rtl::Insert(TextArgument(machine, 0, converted), dest, machine.GetInputArgAsInt64(2));
    machine.SetInputArg(1, engine::Value::makeUString(std::move(dest)));
}

// The piece being searched for comes first and the text searched comes second, each with its own
// buffer.
void Pos(TseVirtualMachine &machine)
{
    QString piece, text;
    machine.ReturnOutputArg(
        engine::Value::makeInteger(rtl::Pos(TextArgument(machine, 0, piece), TextArgument(machine, 1, text))));
}

// The argument's value goes to VariantLength as it stands, without first being converted to text.
void Length(TseVirtualMachine &machine)
{
    machine.ReturnOutputArg(engine::Value::makeInteger(engine::VariantLength(machine.InputArgValue(0))));
}

// Only the low 16 bits are kept, so 65601 (0x10041) gives 'A' (0x41).
void Chr(TseVirtualMachine &machine)
{
    ReturnText(machine, QString(QChar(char16_t(machine.GetInputArgAsInteger(0)))));
}

// A text gives the code of its first UTF-16 unit, and the empty text gives 0. An ordinal gives its
// low 32 bits as a signed number, so 4294967297 gives 1 and 4294967295 gives -1. Any other value
// gives 0.
void Ord(TseVirtualMachine &machine)
{
    const engine::Value &value = machine.InputArgValue(0);
    qint64 ordinal = 0;
    if (value.isText())
        ordinal = value.asText().isEmpty() ? 0 : value.asText().front().unicode();
    else if (engine::VariantIsOrdinal(value))
        // The low 32 bits, sign-extended.
        ordinal = std::int32_t(std::uint32_t(std::uint64_t(engine::VariantToInt64(value))));
    machine.ReturnOutputArg(engine::Value::makeInt64(ordinal));
}

} // namespace general
