/*
 * Supplies seed material for the code-stream tests: compilable mini-language sources, a hand
 * listing assembled into a script with one global, a text form of a symbol table, and helpers that
 * read and patch an image's layout. The layout helpers all walk from the header, where 52 holds
 * the implicit-class count, 56 the used-unit count and 60 the symbol-block size. The records
 * follow the header, then the symbol block, then the instructions. Int32 values are little-endian
 * and are read or written with no bounds check, so callers must keep offset plus four within the
 * array.
 */
#include "engine/compiler/testsupport/code_stream_samples.h"

#include "engine/compiler/code_stream.h"
#include "engine/compiler/testsupport/assembler.h"

#include <QtEndian>

namespace testsupport {

const QStringList &SampleSources()
{
    // A function-local static, built on the first call; the returned reference stays valid for the
    // rest of the program.
    static const QStringList sources = {
        // routines with value and var arguments, locals, every literal kind,
        // fused and plain stores, labels and jumps, globals and a constant
        QStringLiteral("global total; global name;\r\n"
                       "const limit = 10;\r\n"
                       "proc Add(var acc, step); local t; t := step; acc := (acc + t);\r\n"
                       "  label again; goto done; goto again; label done; ret; endproc;\r\n"
                       "proc Greet(who); local s; s := 'it''s a test'; s := who; s := true; endproc;\r\n"
                       "total := 0; name := 'Morvane'; total := -2.5; goto fin; label fin"),
        QStringLiteral("proc Q; local a; local b; a := null; b := a; a := (b + 1); endproc;\n"
                       "global g; g := (1 + 2); g := 'x'; label end"),
        // a long line: positions past the first few thousand columns
        QStringLiteral("global w; w := 1;") + QString(300, QLatin1Char(' ')) + QStringLiteral("w := 'far'"),
    };
    return sources;
}

const QStringList &SampleListing()
{
    static const QStringList lines = [] {
        // The packed member references are written in decimal into the int3 operands of the two
        // member calls below.
        const QString runRef = QString::number(PackMemberReference(1, 3, mrMethodCall));
        const QString makeRef = QString::number(PackMemberReference(0, 3, mrMethodCall));
        // The int operands of the jumps, calls and try instructions match zero-based positions in
        // this list: Jump int=9 is the main Prepare, Call int=2 is Prepare 'P', and TryExcept
        // int=28 int2=29 are the last two lines. The two PushInteger lines cover a negative i64
        // and the largest u64.
        return QStringList{
            QStringLiteral("GlobalPrepare int=1 at=1,1"),
            QStringLiteral("Jump int=9 at=1,2"),
            QStringLiteral("Prepare int=2 str='P' at=2,1"),
            QStringLiteral("StoreVarInteger int=0 i64=7 str='x' at=2,5"),
            QStringLiteral("TryFinally int=6 int2=8 at=3,1"),
            QStringLiteral("PushVar int=1 str='y' at=3,7"),
            QStringLiteral("CopyVar int=0 int2=1 int3=1 str='xy' at=4,1"),
            QStringLiteral("VarTestString int=8 byte=1 int2=0 int3=2 str='abx' at=4,9"),
            QStringLiteral("Ret at=5,1"),
            QStringLiteral("Prepare int=1 str='___MAIN___' at=6,1"),
            QStringLiteral("PushClass int=3 str='TFoo' at=6,3"),
            QStringLiteral("CastClass int=-1 str='TBar' at=6,9"),
            QStringLiteral("CallProc int=-1 small=1 int3=%1 str='Run' str2='TFoo' at=7,1").arg(runRef),
            QStringLiteral("CallClassProc int=3 int1=1 int3=%1 str='Make' str2='TFoo' at=7,20").arg(makeRef),
            QStringLiteral("CallProc int=-1 byte=255 int3=2 str='Late' at=7,40"),
            QStringLiteral("PushGlobalVar int=0 str='g' at=8,1"),
            QStringLiteral("Call int=2 str='P' at=8,3"),
            QStringLiteral("PushOutput int=0 at=8,3"),
            QStringLiteral("StoreGlobalVar int=0 str='g' at=8,5"),
            QStringLiteral("PushDouble dbl=2.5 at=9,1"),
            QStringLiteral("PushInteger i64=-5 at=9,2"),
            QStringLiteral("PushInteger byte=1 u64=18446744073709551615 at=9,3"),
            QStringLiteral("PushConst byte=2 str='NULL' at=9,4"),
            QStringLiteral("SaveStackValue int=3 at=10,1"),
            QStringLiteral("LoadStackValue int=3 at=10,2"),
            QStringLiteral("ArrayOf int=2 at=10,3"),
            QStringLiteral("TryExcept int=28 int2=29 at=11,1"),
            QStringLiteral("Drop int=2 at=11,2"),
            QStringLiteral("StoreVarConst int=0 byte=4 int3=3 str='NILz' at=11,3"),
            QStringLiteral("Ret at=12,1"),
        };
    }();
    return lines;
}

void AssembleSampleListing(TseScript &script)
{
    // Assemble clears the script, so the global must be added afterwards; the listing's
    // PushGlobalVar and StoreGlobalVar use slot 0 named 'g'.
    Assemble(script, SampleListing());
    TseVariableInfo &global = script.ScriptInfo().Globals.Add(QStringLiteral("g"));
    global.Global = true;
}

namespace {

// Quoting makes an empty string show as '', so neighbouring fields stay apart in a compared line.
QString quoted(const QString &text) { return QLatin1Char('\'') + text + QLatin1Char('\''); }

QString describeVariable(const TseVariableInfo &variable)
{
    return QStringLiteral("%1 pos=%2 arg=%3 mod=%4 global=%5 class=%6 type=%7 sys=%8 vis=%9")
        .arg(variable.VarName)
        .arg(variable.DeclarationSourcePos)
        .arg(variable.ArgIndex)
        .arg(int(variable.Modifier))
        .arg(int(variable.Global))
        .arg(quoted(variable.DeclaredClassName()), quoted(variable.TypeDecl()))
        .arg(variable.SystemType)
        .arg(int(variable.Visibility));
}

} // namespace

// Lists routines first, each followed by its variables, then globals, and ends with one summary
// line. Two tables whose lists compare equal agree on every field printed here.
QStringList DescribeScriptInfo(const TseScriptInfo &info)
{
    QStringList lines;
    for (int i = 0; i < info.Routines.Count(); ++i) {
        const TseRoutineInfo &routine = info.Routines.Items(i);
        lines.append(QStringLiteral("routine %1 fn=%2 args=%3 mask=%4 result=%5 cc=%6 dll=%7 ext=%8 type=%9 vis=%10")
                         .arg(routine.Name)
                         .arg(int(routine.IsFunction))
                         .arg(routine.ArgCount)
                         .arg(routine.ByRefArgMask)
                         .arg(routine.ResultIndex)
                         .arg(int(routine.CallingConvention))
                         .arg(quoted(routine.ExternalDll), quoted(routine.ExternalName),
                              quoted(routine.ResultTypeDecl()))
                         .arg(int(routine.Visibility)));
        for (int v = 0; v < routine.Variables.Count(); ++v)
            lines.append(QStringLiteral("  var ") + describeVariable(routine.Variables.Items(v)));
    }
    for (int i = 0; i < info.Globals.Count(); ++i)
        lines.append(QStringLiteral("global ") + describeVariable(info.Globals.Items(i)));
    lines.append(QStringLiteral("main=%1 class=%2 behavior=%3 unit=%4 form=%5")
                     .arg(info.MainRoutineName(), info.ScriptClassName)
                     .arg(int(info.Behavior))
                     .arg(info.UnitName, quoted(info.FormResource)));
    return lines;
}

void PutInt32(QByteArray &image, qsizetype offset, std::int32_t value)
{
    // No bounds check: offset+4 must not exceed the array size.
    qToLittleEndian(value, image.data() + offset);
}

std::int32_t GetInt32(const QByteArray &image, qsizetype offset)
{
    return qFromLittleEndian<std::int32_t>(image.constData() + offset);
}

namespace {

// Skips the implicit-class records and then the used-unit records, and returns where the symbol
// block starts. For example, one implicit-class record with name lengths 5, 4 and 6 adds the
// record size plus 30 bytes.
qsizetype afterRecords(const QByteArray &image)
{
    qsizetype offset = kCodeStreamHeaderSize;
    const std::int32_t implicitCount = GetInt32(image, 52);
    for (std::int32_t i = 0; i < implicitCount; ++i) {
        const qsizetype strings = GetInt32(image, offset + 12) + GetInt32(image, offset + 16) + GetInt32(image, offset + 24);
        offset += kImplicitClassRecordSize + 2 * strings;
    }
    const std::int32_t unitCount = GetInt32(image, 56);
    for (std::int32_t i = 0; i < unitCount; ++i)
        offset += kUsedUnitRecordSize + 2 * qsizetype(GetInt32(image, offset));
    return offset;
}

} // namespace

qsizetype SymbolBlockOffset(const QByteArray &image) { return afterRecords(image); }

qsizetype SymbolBlockSize(const QByteArray &image) { return GetInt32(image, 60); }

// Instructions start right after the symbol block.
qsizetype FirstInstructionOffset(const QByteArray &image) { return afterRecords(image) + SymbolBlockSize(image); }

QByteArray WithSymbolBlock(const QByteArray &image, const QByteArray &block)
{
    QByteArray result = image;
    // Offset and size are read from the original image; the header is then set to the new block's
    // length, so a 100-byte block replaced by a 40-byte one records 40.
    result.replace(SymbolBlockOffset(image), SymbolBlockSize(image), block);
    PutInt32(result, 60, std::int32_t(block.size()));
    return result;
}

QByteArray WithImplicitClassRecord(const QByteArray &image, const TImplicitClassRecord &record)
{
    // The fixed fields are written in reader order: two indexes, the flag byte padded to four
    // bytes, the three lengths with the element class index between the second and the third, then
    // the three strings.
    QByteArray bytes;
    TCodeStreamWriter out(bytes);
    out.WriteInt32(record.ClassIndex);
    out.WriteInt32(record.ElementIndex);
    out.WriteByte(record.ElementIsMethod ? 1 : 0);
    out.WriteZeros(3);
    out.WriteInt32(std::int32_t(record.ClassName.size()));
    out.WriteInt32(std::int32_t(record.ElementName.size()));
    out.WriteInt32(record.ElementClassIndex);
    out.WriteInt32(std::int32_t(record.ElementClassName.size()));
    out.WriteString(record.ClassName);
    out.WriteString(record.ElementName);
    out.WriteString(record.ElementClassName);
    QByteArray result = image;
    // Inserting at the end of the header makes this the first record. The count at 52 is raised by
    // one from the original image's value; no other header field changes.
    result.insert(kCodeStreamHeaderSize, bytes);
    PutInt32(result, 52, GetInt32(image, 52) + 1);
    return result;
}

} // namespace testsupport
