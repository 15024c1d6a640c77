/*
 * Turns a compiled script into one byte image and back again. The image holds a header (signature,
 * version, record counts, symbol-block size, zero padding), then implicit-class records, used-unit
 * records, the symbol block, and instruction records running to the end; writer and reader keep
 * the same field order. Reading checks each count and size against the bytes left before using it
 * and rebuilds instructions, rejecting unknown opcodes. It then checks the implicit classes,
 * validates the code, loads the unit libraries and marks the code loaded last.
 */
#include "engine/compiler/code_stream.h"

#include "engine/compiler/code_stream_symbols.h"
#include "engine/compiler/code_stream_validation.h"
#include "engine/compiler/loaded_code_solving.h"
#include "engine/compiler/script.h"
#include "engine/compiler/scripter_interface.h"
#include "engine/registry/class_refs.h"
#include "engine/registry/errors.h"

#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// Read back by character count at two bytes per character, as readHeader's size check shows.
const QString kSignature = QStringLiteral("veVaruzo Executable File") + QChar(26);

// ============================================================================
// Writing
// ============================================================================

void writeHeader(TCodeStreamWriter &out, int implicitCount, int unitCount, qsizetype symbolSize)
{
    // Field order matches what readHeader reads: signature, version, one zero byte, three 32-bit
    // values, then 28 zero bytes.
    out.WriteString(kSignature);
    out.WriteByte(kCodeStreamVersion);
    out.WriteByte(0);
    out.WriteInt32(implicitCount);
    out.WriteInt32(unitCount);
    out.WriteInt32(std::int32_t(symbolSize));
    out.WriteZeros(28);
}

// The fixed part is 28 bytes (4+4+1+3+4+4+4+4). The string lengths come before the strings so the
// reader can size each ReadString. ElementClassIndex sits between the name lengths and must keep
// that place on both sides.
void writeImplicitClass(TCodeStreamWriter &out, const TImplicitClassRecord &record)
{
    out.WriteInt32(record.ClassIndex);
    out.WriteInt32(record.ElementIndex);
    out.WriteByte(record.ElementIsMethod ? 1 : 0);
    out.WriteZeros(3);
    out.WriteInt32(TCodeStreamWriter::StringLength(record.ClassName));
    out.WriteInt32(TCodeStreamWriter::StringLength(record.ElementName));
    out.WriteInt32(record.ElementClassIndex);
    out.WriteInt32(TCodeStreamWriter::StringLength(record.ElementClassName));
    out.WriteString(record.ClassName);
    out.WriteString(record.ElementName);
    out.WriteString(record.ElementClassName);
}

// The fixed part is 12 bytes: name length, two flags, two zero bytes and the declaration position,
// followed by the name.
void writeUsedUnit(TCodeStreamWriter &out, const TseUsedUnit &unit)
{
    out.WriteInt32(TCodeStreamWriter::StringLength(unit.UnitName));
    out.WriteByte(unit.IsDefault ? 1 : 0);
    out.WriteByte(unit.IsScript ? 1 : 0);
    out.WriteZeros(2);
    out.WriteInt32(unit.DeclSourcePos);
    out.WriteString(unit.UnitName);
}

void writeInstruction(TCodeStreamWriter &out, const TSimplifiedCode &code)
{
    // The fixed fields go into the image as one record.
    char record[kInstructionRecordSize];
    // put writes each value little-endian and advances by its size, so each field's width is that
    // of its C++ type.
    char *at = record;
    auto put = [&at](auto value) {
        qToLittleEndian(value, at);
        at += sizeof(value);
    };
    put(TCodeStreamWriter::StringLength(code.vString));
    put(TCodeStreamWriter::StringLength(code.vString2));
    put(std::uint8_t(code.OpCode));
    put(code.vByte);
    put(std::uint16_t(code.vSmallInt));
    put(PackSourcePosition(code.vRow, code.vCol));
    put(code.vInteger);
    put(code.vInteger1);
    // The last 8 bytes hold two 32-bit integers or one 64-bit value, depending on the opcode. An
    // opcode without a known part is written as integers, so the record keeps its full length.
    switch (IsValidInstruction(code.OpCode) ? InstructionVariantPart(code.OpCode) : TVariantPart::Integers) {
    case TVariantPart::Integers:
        put(code.vInteger2);
        put(code.vInteger3);
        break;
    case TVariantPart::Double:
    case TVariantPart::Int64:
        put(code.valueUInt64);
        break;
    // readInstruction refuses this part, so these zeros only pad the record.
    case TVariantPart::Proc:
        // A callback address means nothing in another process.
        put(std::uint64_t(0));
        break;
    }
    // Ties the listed field widths to kInstructionRecordSize (32 bytes), so the constant cannot
    // change on its own.
    static_assert(4 + 4 + 1 + 1 + 2 + 4 + 4 + 4 + 8 == kInstructionRecordSize);
    out.WriteBytes(QByteArrayView(record, kInstructionRecordSize));
    out.WriteString(code.vString);
    out.WriteString(code.vString2);
}

// ============================================================================
// Reading
// ============================================================================

struct Header {
    std::int32_t implicitCount = 0;
    std::int32_t unitCount = 0;
    std::int32_t symbolSize = 0;
};

Header readHeader(TCodeStreamReader &in)
{
    // Checked before reading, so a short image fails as an invalid signature.
    const qsizetype signatureBytes = kSignature.size() * 2;
    if (in.Remaining() < signatureBytes
        || in.ReadString(std::int32_t(kSignature.size()), "the signature") != kSignature)
        seInternalError(QStringLiteral("Invalid executable file signature"));
    const std::uint8_t version = in.ReadByte("the header");
    if (version != kCodeStreamVersion)
        seInternalError(QStringLiteral("%1 not is a valid executable file version, expected %2")
                            .arg(int(version))
                            .arg(int(kCodeStreamVersion)));
    // Skips the zero byte after the version.
    in.Skip(1, "the header");
    Header header;
    header.implicitCount = in.ReadInt32("the header");
    header.unitCount = in.ReadInt32("the header");
    header.symbolSize = in.ReadInt32("the header");
    // Skips the 28 bytes of zeros that end the header.
    in.Skip(28, "the header");
    return header;
}

// A record count is only believed when that many fixed records fit in what
// is left, so no list is ever sized from a count the image cannot back.
void checkRecordCount(const TCodeStreamReader &in, std::int32_t count, qsizetype recordSize, const char *what)
{
    // Dividing instead of multiplying cannot overflow. With 100 bytes left and 28-byte records at
    // most 3 fit, so a count of 4, or any negative count, is rejected.
    if (count < 0 || qsizetype(count) > in.Remaining() / recordSize)
        CodeStreamError(QStringLiteral("the header counts %1 %2 records, which do not fit the stream")
                            .arg(count)
                            .arg(QLatin1String(what)));
}

// Reads the fields in writeImplicitClass's order, each length before its string.
TImplicitClassRecord readImplicitClass(TCodeStreamReader &in)
{
    const char *what = "an implicit-class record";
    TImplicitClassRecord record;
    record.ClassIndex = in.ReadInt32(what);
    record.ElementIndex = in.ReadInt32(what);
    record.ElementIsMethod = in.ReadByte(what) != 0;
    in.Skip(3, what);
    const std::int32_t classNameLength = in.ReadInt32(what);
    const std::int32_t elementNameLength = in.ReadInt32(what);
    record.ElementClassIndex = in.ReadInt32(what);
    const std::int32_t elementClassNameLength = in.ReadInt32(what);
    record.ClassName = in.ReadString(classNameLength, "an implicit class name");
    record.ElementName = in.ReadString(elementNameLength, "an implicit class element name");
    record.ElementClassName = in.ReadString(elementClassNameLength, "an implicit class owner name");
    return record;
}

void readUsedUnit(TCodeStreamReader &in, TseUsedUnits &units)
{
    const char *what = "a used-unit record";
    const std::int32_t nameLength = in.ReadInt32(what);
    const bool isDefault = in.ReadByte(what) != 0;
    const bool isScript = in.ReadByte(what) != 0;
    in.Skip(2, what);
    const std::int32_t declSourcePos = in.ReadInt32(what);
    units.Add(in.ReadString(nameLength, "a used unit name"), isDefault, isScript, declSourcePos);
}

// Every field is read into locals first, so if a read raises an error no instruction has been
// appended for this record. index is the number already read and appears only in messages.
void readInstruction(TCodeStreamReader &in, TseScript &script)
{
    const int index = script.Instructions().Count();
    const char *what = "an instruction record";
    const std::int32_t stringLength = in.ReadInt32(what);
    const std::int32_t string2Length = in.ReadInt32(what);
    const std::uint8_t opCode = in.ReadByte(what);
    if (!IsValidInstruction(opCode))
        CodeStreamError(QStringLiteral("instruction %1 has the opcode %2, which is not an instruction")
                            .arg(index)
                            .arg(int(opCode)));
    const auto op = TInstruction(opCode);
    // The writer stores zeros in place of a callback, so such an instruction could not be rebuilt.
    if (InstructionVariantPart(op) == TVariantPart::Proc)
        CodeStreamError(QStringLiteral("instruction %1 is a breakpoint, which compiled code never holds").arg(index));
    const std::uint8_t vByte = in.ReadByte(what);
    const auto vSmallInt = std::int16_t(in.ReadUInt16(what));
    const std::uint32_t position = in.ReadUInt32(what);
    const std::int32_t vInteger = in.ReadInt32(what);
    const std::int32_t vInteger1 = in.ReadInt32(what);
    const std::uint32_t low = in.ReadUInt32(what);
    const std::uint32_t high = in.ReadUInt32(what);
    QString vString = in.ReadString(stringLength, "an instruction's vString");
    QString vString2 = in.ReadString(string2Length, "an instruction's vString2");

    TSimplifiedCode &code = *script.Instructions().Append(op);
    code.vByte = vByte;
    code.vSmallInt = vSmallInt;
    code.vInteger = vInteger;
    code.vInteger1 = vInteger1;
    code.vString = std::move(vString);
    code.vString2 = std::move(vString2);
    // The character position stays unknown: only the row and column travel.
    code.vDebugInfo = 0;
    UnpackSourcePosition(position, code.vRow, code.vCol);
    // For integer parts, low and high become vInteger2 and vInteger3. Other parts join them with
    // low first, so low 1 and high 2 give 0x0000000200000001.
    if (InstructionVariantPart(op) == TVariantPart::Integers) {
        code.vInteger2 = std::int32_t(low);
        code.vInteger3 = std::int32_t(high);
    } else {
        code.valueUInt64 = std::uint64_t(low) | std::uint64_t(high) << 32;
    }
}

} // namespace

// The row goes in the low bits and the column from bit 20 up, each clamped to its stored maximum.
// Row 5, column 3 packs to (3 << 20) | 5 = 3145733, and negative values become 0.
std::uint32_t PackSourcePosition(int row, int col)
{
    const auto clampedRow = std::uint32_t(std::clamp(row, 0, int(kMaxStoredRow)));
    const auto clampedCol = std::uint32_t(std::clamp(col, 0, int(kMaxStoredCol)));
    return (clampedCol << 20) | clampedRow;
}

void UnpackSourcePosition(std::uint32_t packed, int &row, int &col)
{
    // The mask recovers the row because PackSourcePosition clamped it to kMaxStoredRow.
    row = int(packed & kMaxStoredRow);
    col = int(packed >> 20);
}

QByteArray WriteCodeImage(const TseScript &script)
{
    // Gathered first because the header carries the record counts and the symbol block's size.
    const std::vector<TImplicitClassRecord> implicitClasses = ImplicitClassRecords(script);
    const TseUsedUnits &units = script.UsedUnits();
    const QByteArray symbols = WriteSymbolBlock(script.ScriptInfo());
    // The header holds this size as a 32-bit integer.
    if (symbols.size() > std::numeric_limits<std::int32_t>::max())
        CodeStreamError(QStringLiteral("the symbol table is too large for a compiled image"));

    qsizetype size = kCodeStreamHeaderSize + symbols.size();
    // Estimates the image size for reserve, counting each instruction string at two bytes per
    // character.
    for (const TSimplifiedCode *code = script.FirstInstruction(); code; code = code->Next)
        size += kInstructionRecordSize + 2 * (code->vString.size() + code->vString2.size());
    QByteArray image;
    image.reserve(size);
    TCodeStreamWriter out(image);
    writeHeader(out, int(implicitClasses.size()), units.Count(), symbols.size());
    for (const TImplicitClassRecord &record : implicitClasses)
        writeImplicitClass(out, record);
    for (int i = 0; i < units.Count(); ++i)
        writeUsedUnit(out, units.Items(i));
    out.WriteBytes(symbols);
    for (const TSimplifiedCode *code = script.FirstInstruction(); code; code = code->Next)
        writeInstruction(out, *code);
    return image;
}

// The order of steps matters. The symbol table is read before the implicit classes are checked,
// every instruction is read before ValidateLoadedCode, and libraries load only after validation.
void ReadCodeImage(TseScript &script, QByteArrayView image, bool applyDirectives)
{
    TCodeStreamReader in(image);
    const Header header = readHeader(in);

    checkRecordCount(in, header.implicitCount, kImplicitClassRecordSize, "implicit-class");
    std::vector<TImplicitClassRecord> implicitClasses;
    for (std::int32_t i = 0; i < header.implicitCount; ++i)
        implicitClasses.push_back(readImplicitClass(in));

    checkRecordCount(in, header.unitCount, kUsedUnitRecordSize, "used-unit");
    for (std::int32_t i = 0; i < header.unitCount; ++i)
        readUsedUnit(in, script.UsedUnits());

    // A negative size, or one beyond the remaining bytes, stops here before any byte of the block
    // is taken.
    if (header.symbolSize < 0 || header.symbolSize > in.Remaining())
        CodeStreamError(QStringLiteral("the symbol table of %1 bytes does not fit the stream").arg(header.symbolSize));
    // An empty symbol block reads nothing and applies no directives, even when applyDirectives is
    // set.
    if (header.symbolSize > 0) {
        ReadSymbolBlock(in.ReadBytes(header.symbolSize, "the symbol table"), script.ScriptInfo());
        if (applyDirectives)
            script.ApplyLoadedDirectives();
    }

    CheckLoadedImplicitClasses(script, implicitClasses);

    // Records run to the end; a single byte left over is not a record.
    while (in.Remaining() >= 2)
        readInstruction(in, script);
    // Runs once every instruction is in place.
    ValidateLoadedCode(script);

    // The libraries of the used units (a unit the scripter cannot find is
    // "Library '%s' not found"); the external routines are the scripter's to
    // prepare.
    for (int i = 0; i < script.UsedUnits().Count(); ++i) {
        const TseUsedUnit &unit = script.UsedUnits().Items(i);
        script.LoadLibrary(unit.UnitName, unit.IsDefault);
    }
    // Comes last, after every check and library load above.
    script.MarkCodeLoaded();
}

// Walks the scripter's class registry and keeps only classes that carry an implicit class
// reference. i, the class's position in the registry, goes first, and the element fields come from
// the reference.
std::vector<TImplicitClassRecord> ImplicitClassRecords(const TseScript &script)
{
    std::vector<TImplicitClassRecord> records;
    const TseClasses &classes = script.Owner().Classes();
    for (int i = 0; i < classes.Count(); ++i) {
        const TseClass &entry = classes.Items(i);
        const TseClassRef *ref = entry.ImplicitClassRef();
        if (!ref)
            continue;
        records.push_back({i, ref->ElementIndex, ref->ElementIsMethod, entry.Name(), ref->ElementName,
                           ref->ElementClassIndex, ref->ElementClassName});
    }
    return records;
}

namespace {

// Finds the owning class by index and name, then the method or property. It then has the registry
// check the class of the method's result or of the property.
void checkImplicitClass(TseScript &script, const TImplicitClassRecord &record)
{
    const TseClass *owner = FindLoadedClass(script, record.ElementClassIndex, record.ElementClassName);
    if (!owner)
        seRuntimeError(LoadedClassNotRegisteredMessage(record.ElementClassName));
    TseClasses &classes = script.Owner().Classes();
    TseClass *loaded = nullptr;
    if (record.ElementIsMethod) {
        const TseMethod *method = FindLoadedMethod(*owner, record.ElementIndex, record.ElementName);
        if (!method)
            seRuntimeError(LoadedMethodNotRegisteredMessage(owner->Name(), record.ElementName));
        if (method->ResultClass)
            classes.TestCheckLoaded(method->ResultClass, loaded, method->ResultClassName);
    } else {
        const TseProperty *property = FindLoadedProperty(*owner, record.ElementIndex, record.ElementName);
        if (!property)
            seRuntimeError(LoadedPropertyNotRegisteredMessage(owner->Name(), record.ElementName));
        if (property->PropertyClass)
            classes.TestCheckLoaded(property->PropertyClass, loaded, property->PropertyClassName);
    }
}

} // namespace

// An rtl::Exception from a record's check is passed by its message to
// RaiseImplicitClassReferenceError. Other exceptions pass through unchanged.
void CheckLoadedImplicitClasses(TseScript &script, const std::vector<TImplicitClassRecord> &records)
{
    for (const TImplicitClassRecord &record : records) {
        try {
            checkImplicitClass(script, record);
        } catch (const rtl::Exception &error) {
            RaiseImplicitClassReferenceError(error.message());
        }
    }
}
