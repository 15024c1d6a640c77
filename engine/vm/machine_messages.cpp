#include "engine/vm/machine_messages.h"

#include "engine/compiler/instruction.h"
#include "engine/registry/conversions.h"

#include <QStringList>

namespace vm_messages {

namespace {

// The most of a text value that an error shows: the stack may hold a string
// of a gigabyte, whose copy would fail again after running out of memory.
constexpr qsizetype kShownTextLength = 100;

QString hex32(std::int64_t value) { return QString::number(std::uint32_t(value), 16).toUpper(); }

} // namespace

QString DecoratedError(const QString &message, const TSimplifiedCode &code, const engine::Value *stack,
                       int stackTop)
{
    QStringList shown;
    for (int i = 0; i < 4 && i < stackTop; ++i)
        shown.append(engine::VariantDebugText(stack[stackTop - 1 - i], kShownTextLength));
    QString content = shown.join(QLatin1Char(','));
    if (stackTop > 4)
        content += QStringLiteral("...");
    // A solved call holds its callback where the compiler put the member
    // reference; the operands shown are the compiled ones, not an address
    // that changes from run to run.
    const bool call = code.OpCode == inCallProc || code.OpCode == inCallClassProc;
    return QStringLiteral("%1 when evaluating instruction %2 ($%3,$%4,$%5,$%6,'%7').\r\nStack content is: [%8]")
               .arg(message, InstructionShortName(code.OpCode), hex32(code.vInteger), hex32(code.vByte),
                    hex32(call ? 0 : code.vInteger2), hex32(call ? code.vMemberReference : code.vInteger3),
                    code.vString, content)
        + SourcePositionSuffix(&code);
}

QString SourcePositionSuffix(const TSimplifiedCode *code)
{
    const int row = code ? code->vRow : 0;
    const int col = code ? code->vCol : 0;
    return QStringLiteral(".\r\nSource position: %1,%2").arg(row).arg(col);
}

} // namespace vm_messages
