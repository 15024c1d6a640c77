/*
 * Assembles test scripts from text lines. Each line is an opcode, by short or long name, followed
 * by name=value fields that set the matching fields of a TSimplifiedCode. String values are
 * single-quoted, with a doubled quote standing for one quote. Assemble clears the script, turns
 * "name:" lines into labels and records "int=@name" as a label reference. Any label still holding
 * references at the end fails assembly. ParseInstruction parses a single line where label
 * references are rejected. Every error throws AssemblyError quoting the offending line.
 */
#include "engine/compiler/testsupport/assembler.h"

#include "engine/compiler/script.h"

#include <QHash>

namespace testsupport {

namespace {

[[noreturn]] void fail(const QString &line, const QString &why)
{
    throw AssemblyError((why + QStringLiteral(" in: ") + line).toStdString());
}

TInstruction opcodeByName(const QString &name, const QString &line)
{
    // A linear scan over every opcode, accepting either its short or its full name.
    for (int op = 0; op < kInstructionCount; ++op) {
        const auto code = TInstruction(op);
        if (name == InstructionShortName(code) || name == InstructionName(code))
            return code;
    }
    // fail never returns, so no value is needed after it.
    fail(line, QStringLiteral("unknown opcode '%1'").arg(name));
}

struct Field {
    QString name;
    QString value;
};

// Splits "Name a=1 str='x y'" into the name and its fields.
QList<Field> splitFields(const QString &line, QString &opName)
{
    QList<Field> fields;
    qsizetype i = 0;
    const qsizetype n = line.size();
    auto skipBlanks = [&] {
        while (i < n && line[i].isSpace())
            ++i;
    };
    skipBlanks();
    const qsizetype nameStart = i;
    while (i < n && !line[i].isSpace())
        ++i;
    opName = line.mid(nameStart, i - nameStart);
    // The field name is everything from the current position up to the next "=".
    for (skipBlanks(); i < n; skipBlanks()) {
        const qsizetype eq = line.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            fail(line, QStringLiteral("field without '='"));
        Field field;
        field.name = line.mid(i, eq - i);
        i = eq + 1;
        // A quoted value may hold blanks. It ends at the first single quote that is not doubled.
        if (i < n && line[i] == QLatin1Char('\'')) {
            for (++i;; ++i) {
                if (i >= n)
                    fail(line, QStringLiteral("unterminated string"));
                if (line[i] == QLatin1Char('\'')) {
                    // Doubled quotes: 'it''s' yields "it's".
                    if (i + 1 < n && line[i + 1] == QLatin1Char('\'')) {
                        field.value += QLatin1Char('\'');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.value += line[i];
            }
        } else {
            // An unquoted value runs to the next blank. "a=" at the end of a line gives an empty
            // value, which the number fields reject.
            const qsizetype start = i;
            while (i < n && !line[i].isSpace())
                ++i;
            field.value = line.mid(start, i - start);
        }
        fields.append(field);
    }
    return fields;
}

qint64 toInteger(const Field &field, const QString &line)
{
    bool ok = false;
    // Values are parsed as 64-bit and narrowed by the casts below, which keep the low bits. For
    // example, byte=257 stores 1.
    const qint64 value = field.value.toLongLong(&ok);
    if (!ok)
        fail(line, QStringLiteral("'%1' is not a number").arg(field.name));
    return value;
}

// Parses a line; a label reference in int= is returned through `label`.
TSimplifiedCode parse(const QString &line, QString *label)
{
    QString opName;
    const QList<Field> fields = splitFields(line, opName);
    TSimplifiedCode code;
    code.OpCode = opcodeByName(opName, line);
    for (const Field &field : fields) {
        const QString &f = field.name;
        // This is checked before the plain int case, so an "@" value never reaches toInteger.
        // Without a label pointer, as in ParseInstruction, it is an error.
        if (f == QLatin1String("int") && field.value.startsWith(QLatin1Char('@'))) {
            if (!label)
                fail(line, QStringLiteral("labels need Assemble"));
            *label = field.value.mid(1);
        } else if (f == QLatin1String("byte")) {
            code.vByte = std::uint8_t(toInteger(field, line));
        } else if (f == QLatin1String("small")) {
            code.vSmallInt = std::int16_t(toInteger(field, line));
        } else if (f == QLatin1String("int")) {
            code.vInteger = std::int32_t(toInteger(field, line));
        } else if (f == QLatin1String("int1")) {
            code.vInteger1 = std::int32_t(toInteger(field, line));
        } else if (f == QLatin1String("int2")) {
            code.vInteger2 = std::int32_t(toInteger(field, line));
        } else if (f == QLatin1String("int3")) {
            code.vInteger3 = std::int32_t(toInteger(field, line));
        } else if (f == QLatin1String("i64")) {
            code.valueInt64 = toInteger(field, line);
        } else if (f == QLatin1String("u64")) {
            bool ok = false;
            code.valueUInt64 = field.value.toULongLong(&ok);
            if (!ok)
                fail(line, QStringLiteral("'u64' is not a number"));
        } else if (f == QLatin1String("dbl")) {
            bool ok = false;
            code.vDouble = field.value.toDouble(&ok);
            if (!ok)
                fail(line, QStringLiteral("'dbl' is not a number"));
        } else if (f == QLatin1String("str")) {
            code.vString = field.value;
        } else if (f == QLatin1String("str2")) {
            code.vString2 = field.value;
        } else if (f == QLatin1String("pos")) {
            code.vDebugInfo = std::int32_t(toInteger(field, line));
        } else if (f == QLatin1String("at")) {
            // Worked example: at=3,7 sets row 3 and column 7.
            const QStringList parts = field.value.split(QLatin1Char(','));
            if (parts.size() != 2)
                fail(line, QStringLiteral("at= needs row,col"));
            code.vRow = parts[0].toInt();
            code.vCol = parts[1].toInt();
        } else {
            // Any field name outside the list above fails the line.
            fail(line, QStringLiteral("unknown field '%1'").arg(f));
        }
    }
    return code;
}

} // namespace

TSimplifiedCode ParseInstruction(const QString &line) { return parse(line, nullptr); }

void Assemble(TseScript &script, const QStringList &lines)
{
    // Assembly starts from a cleared script, so the lines make up its whole code.
    script.Clear();
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        // Blank lines and lines starting with "#" are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A label line is one word ending in a colon, such as "loop:". An instruction always has a
        // blank before its fields.
        if (line.endsWith(QLatin1Char(':')) && !line.contains(QLatin1Char(' '))) {
            script.DefineLabel(line.chopped(1));
            continue;
        }
        QString label;
        const TSimplifiedCode parsed = parse(line, &label);
        // The slot is appended with the opcode and then overwritten with the whole parsed record.
        TSimplifiedCode *code = script.AppendInstruction(parsed.OpCode);
        *code = parsed;
        // The reference is recorded only after its instruction has been appended.
        if (!label.isEmpty())
            script.ReferenceLabel(label);
    }
    // A label that still has references was named by an "@" but never defined by a "name:" line.
    for (int i = 0; i < script.Labels().Count(); ++i) {
        const TLabelSpec &label = script.Labels().Items(i);
        if (!label.References.empty())
            throw AssemblyError(("label never defined: " + label.Name).toStdString());
    }
    script.MarkCodeLoaded();
}

} // namespace testsupport
