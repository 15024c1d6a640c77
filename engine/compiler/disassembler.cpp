/*
 * Turns instructions into one-line text listings. DisassembleInstruction starts with the opcode's
 * short name, or "?" followed by the raw number when the opcode is not valid, then appends each
 * non-zero field as " name=value". Which variant fields it prints depends on the variant part
 * declared for the opcode; an invalid opcode falls back to the integer pair int2/int3. Disassemble
 * follows the Next chain from the given instruction and collects one line for each instruction.
 */
#include "engine/compiler/disassembler.h"

#include "engine/compiler/instruction.h"

namespace {

// Doubles every single quote before wrapping, so it's becomes 'it''s'. A reader can then take the
// text between the outer quotes back unchanged.
QString quoted(const QString &text)
{
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

void addField(QString &line, const char *name, const QString &value)
{
    line += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
}

// A zero value is left out entirely, so a field missing from a listing means zero, not unknown.
template <class Number>
void addNumber(QString &line, const char *name, Number value)
{
    if (value != 0)
        addField(line, name, QString::number(value));
}

} // namespace

QString DisassembleInstruction(const TSimplifiedCode &code, unsigned options)
{
    QString line = IsValidInstruction(code.OpCode) ? QString(InstructionShortName(code.OpCode))
                                                   : QStringLiteral("?%1").arg(int(code.OpCode));
    addNumber(line, "byte", int(code.vByte));
    addNumber(line, "small", int(code.vSmallInt));
    addNumber(line, "int", code.vInteger);
    addNumber(line, "int1", code.vInteger1);
    switch (IsValidInstruction(code.OpCode) ? InstructionVariantPart(code.OpCode) : TVariantPart::Integers) {
    case TVariantPart::Integers:
        addNumber(line, "int2", code.vInteger2);
        addNumber(line, "int3", code.vInteger3);
        break;
    case TVariantPart::Double:
        // Whether a double is shown depends on valueInt64 being non-zero, not on vDouble itself.
        // Seventeen significant digits in 'g' form print any double exactly, while 'g' drops
        // trailing zeros, so 1.5 prints as 1.5.
        if (code.valueInt64 != 0)
            addField(line, "dbl", QString::number(code.vDouble, 'g', 17));
        break;
    case TVariantPart::Int64:
        // A vByte of 1 selects the unsigned reading of the 64-bit value; any other byte value
        // prints it as signed.
        if (code.vByte == 1)
            addNumber(line, "u64", code.valueUInt64);
        else
            addNumber(line, "i64", code.valueInt64);
        break;
    case TVariantPart::Proc:
        // Only the fact that a procedure pointer is set is printed, as the fixed word "set", never
        // its address.
        if (code.vProc)
            addField(line, "proc", QStringLiteral("set"));
        break;
    }
    if (!code.vString.isEmpty())
        addField(line, "str", quoted(code.vString));
    if (!code.vString2.isEmpty())
        addField(line, "str2", quoted(code.vString2));
    // The options are bit flags, so loPositions | loRowCol prints both fields, with pos= before
    // at=.
    if (options & loPositions)
        addField(line, "pos", QString::number(code.vDebugInfo));
    if (options & loRowCol)
        addField(line, "at", QStringLiteral("%1,%2").arg(code.vRow).arg(code.vCol));
    return line;
}

QStringList Disassemble(const TSimplifiedCode *first, unsigned options)
{
    QStringList lines;
    for (const TSimplifiedCode *code = first; code; code = code->Next)
        lines.append(DisassembleInstruction(*code, options));
    return lines;
}
