/*
 * Writes and reads the symbol-table block of a compiled image as CBOR: one map holding the
 * routines, the globals, the main routine name, class name, form resource, behavior and unit name.
 * Writing streams definite-length maps and arrays through TCborWriter, each count fixed before its
 * entries are appended. Reading first parses the whole block with BoundedCborParser into
 * QCborValues, bounding nesting, declared lengths and integer ranges, then walks the result
 * through SchemaMap, which demands exactly the expected keys with the expected types and ranges.
 * Entries are added to the TseScriptInfo as they are read, so a failure raises ECodeStreamError
 * with part of the table already filled in.
 */
#include "engine/compiler/code_stream_symbols.h"

#include "engine/compiler/cbor_writer.h"
#include "engine/compiler/code_stream_bytes.h"
#include "engine/compiler/script_info.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamReader>
#include <QCborValue>

#include <initializer_list>
#include <limits>

namespace {

// ============================================================================
// Writing
// ============================================================================

void writeText(TCborWriter &writer, const char *key, const QString &value)
{
    // A key and its value; the key names written here must be the ones RequireExactly asks for
    // when reading.
    writer.AppendAscii(key);
    writer.Append(QStringView(value));
}

void writeInteger(TCborWriter &writer, const char *key, qint64 value)
{
    writer.AppendAscii(key);
    writer.Append(std::int64_t(value));
}

void writeBool(TCborWriter &writer, const char *key, bool value)
{
    writer.AppendAscii(key);
    writer.Append(value);
}

void writeVariables(TCborWriter &writer, const TseVariablesInfo &variables)
{
    // The count goes out before the items, so it must equal the number of variable maps that
    // follow.
    writer.StartArray(quint64(variables.Count()));
    for (int i = 0; i < variables.Count(); ++i) {
        const TseVariableInfo &variable = variables.Items(i);
        // Nine entries, one per field below; changing the fields means changing this count and the
        // key list in readVariables together.
        writer.StartMap(9);
        writeText(writer, "VarName", variable.VarName);
        writeInteger(writer, "DeclarationSourcePos", variable.DeclarationSourcePos);
        writeInteger(writer, "ArgIndex", variable.ArgIndex);
        writeInteger(writer, "Modifier", variable.Modifier);
        writeBool(writer, "Global", variable.Global);
        writeText(writer, "DeclaredClassName", variable.DeclaredClassName());
        writeText(writer, "TypeDecl", variable.TypeDecl());
        writeInteger(writer, "SystemType", variable.SystemType);
        writeInteger(writer, "Visibility", variable.Visibility);
    }
}

void writeRoutine(TCborWriter &writer, const TseRoutineInfo &routine)
{
    // Eleven entries, one of them the nested Variables array; the count must match the keys
    // written below.
    writer.StartMap(11);
    writeText(writer, "Name", routine.Name);
    writer.AppendAscii("Variables");
    writeVariables(writer, routine.Variables);
    writeBool(writer, "IsFunction", routine.IsFunction);
    writeInteger(writer, "ArgCount", routine.ArgCount);
    writeInteger(writer, "ByRefArgMask", routine.ByRefArgMask);
    writeInteger(writer, "ResultIndex", routine.ResultIndex);
    writeInteger(writer, "CallingConvention", routine.CallingConvention);
    writeText(writer, "ExternalDll", routine.ExternalDll);
    writeText(writer, "ExternalName", routine.ExternalName);
    writeText(writer, "ResultTypeDecl", routine.ResultTypeDecl());
    writeInteger(writer, "Visibility", routine.Visibility);
}

// ============================================================================
// Reading: a bounded parse into CBOR values, then the schema
// ============================================================================

// Our blocks nest four deep (map, array, map, array, map); anything deeper is
// not ours.
constexpr int kMaxNesting = 8;

// Turns a block into one QCborValue while refusing anything but integers within qint64, booleans,
// texts, arrays and maps, as well as non-text or repeated map keys and bytes left after the single
// top-level item.
class BoundedCborParser {
public:
    explicit BoundedCborParser(QByteArrayView block)
        : block_(block), reader_(block.data(), block.size())
    {
    }

    QCborValue ParseWhole()
    {
        // The one top-level item must use the block exactly; leftover bytes mean the block is not
        // a single item.
        QCborValue value = parse(0);
        if (reader_.currentOffset() != block_.size())
            CodeStreamError(QStringLiteral("the symbol table has %1 bytes after its end")
                                .arg(block_.size() - reader_.currentOffset()));
        return value;
    }

private:
    qint64 remaining() const { return block_.size() - reader_.currentOffset(); }

    void checkReader()
    {
        if (reader_.lastError() != QCborError::NoError)
            CodeStreamError(QStringLiteral("the symbol table is not well-formed (%1 at byte %2)")
                                .arg(reader_.lastError().toString(), QString::number(reader_.currentOffset())));
    }

    // A declared length longer than the bytes left cannot be honest; refusing
    // it first means nothing is ever sized from it.
    void checkDeclaredLength()
    {
        // For arrays and maps the length counts items, for texts bytes; each item takes at least
        // one byte, so a count beyond the bytes left is impossible either way. Indefinite lengths
        // pass here and are bounded by the reading itself.
        if (reader_.isLengthKnown() && reader_.length() > quint64(remaining()))
            CodeStreamError(QStringLiteral("the symbol table declares %1 items or bytes where %2 bytes are left")
                                .arg(reader_.length())
                                .arg(remaining()));
    }

    QString parseText()
    {
        checkDeclaredLength();
        QString text;
        // A text may arrive in several chunks; they are joined until the reader stops returning
        // Ok, and checkReader then turns a reader error into ECodeStreamError.
        auto chunk = reader_.readString();
        while (chunk.status == QCborStreamReader::Ok) {
            text += chunk.data;
            chunk = reader_.readString();
        }
        if (chunk.status == QCborStreamReader::Error)
            checkReader();
        checkReader();
        return text;
    }

    QCborValue parse(int depth)
    {
        checkReader();
        // The top level is depth 0; values inside a variable map sit at depth 5 (block map,
        // routine list, routine map, variable list, variable map), so the limit of 8 leaves room,
        // while 9 nested containers fail.
        if (depth > kMaxNesting)
            CodeStreamError(QStringLiteral("the symbol table nests too deeply"));
        switch (reader_.type()) {
        case QCborStreamReader::UnsignedInteger: {
            const quint64 value = reader_.toUnsignedInteger();
            // CBOR unsigned integers reach 2^64-1; anything above qint64's maximum is refused so
            // the value can be held signed.
            if (value > quint64(std::numeric_limits<qint64>::max()))
                CodeStreamError(QStringLiteral("the symbol table holds a number out of range"));
            reader_.next();
            checkReader();
            return QCborValue(qint64(value));
        }
        case QCborStreamReader::NegativeInteger: {
            // The value is -1 - n.
            const quint64 n = quint64(reader_.toNegativeInteger()) - 1;
            // Keeping n at most qint64's maximum keeps -1 - n at or above qint64's minimum, so the
            // subtraction cannot overflow.
            if (n > quint64(std::numeric_limits<qint64>::max()))
                CodeStreamError(QStringLiteral("the symbol table holds a number out of range"));
            reader_.next();
            checkReader();
            return QCborValue(-1 - qint64(n));
        }
        case QCborStreamReader::SimpleType:
            // Among simple values only true and false are accepted; null, undefined and the rest
            // fall through to the error at the end.
            if (reader_.isBool()) {
                const bool value = reader_.toBool();
                reader_.next();
                checkReader();
                return QCborValue(value);
            }
            break;
        case QCborStreamReader::String:
            return QCborValue(parseText());
        case QCborStreamReader::Array: {
            checkDeclaredLength();
            QCborArray array;
            // enterContainer and leaveContainer report failure by returning false, after which
            // checkReader raises the reader's error.
            if (!reader_.enterContainer())
                checkReader();
            while (reader_.hasNext())
                array.append(parse(depth + 1));
            checkReader();
            if (!reader_.leaveContainer())
                checkReader();
            checkReader();
            return array;
        }
        case QCborStreamReader::Map: {
            checkDeclaredLength();
            QCborMap map;
            if (!reader_.enterContainer())
                checkReader();
            while (reader_.hasNext()) {
                // Keys must be texts, and a repeated key is refused rather than letting its later
                // value replace the earlier one in the map.
                if (reader_.type() != QCborStreamReader::String)
                    CodeStreamError(QStringLiteral("the symbol table has a key that is not a text"));
                const QString key = parseText();
                if (map.contains(key))
                    CodeStreamError(QStringLiteral("the symbol table repeats the key \"%1\"").arg(key));
                map.insert(key, parse(depth + 1));
            }
            checkReader();
            if (!reader_.leaveContainer())
                checkReader();
            checkReader();
            return map;
        }
        default:
            break;
        }
        // Any kind not handled above ends here, naming the byte of the refused item.
        CodeStreamError(QStringLiteral("the symbol table holds an item of a kind it never uses at byte %1")
                            .arg(reader_.currentOffset()));
    }

    QByteArrayView block_;
    QCborStreamReader reader_;
};

// One map of the schema: typed access to its keys, each required, and a
// check that it holds nothing else.
class SchemaMap {
public:
    // The label prefixes every failure, giving messages such as: variable 2 of routine 0 "VarName"
    // is not a text.
    SchemaMap(const QCborValue &value, QString where) : where_(std::move(where))
    {
        if (!value.isMap())
            fail(QStringLiteral("is not a map"));
        map_ = value.toMap();
    }

    void RequireExactly(std::initializer_list<const char *> keys) const
    {
        // Since map keys are unique, a matching size plus the presence of every listed name proves
        // the key set equals the list, so a missing key and an extra one both fail.
        if (map_.size() != qsizetype(keys.size()))
            fail(QStringLiteral("has %1 keys instead of %2").arg(map_.size()).arg(keys.size()));
        for (const char *key : keys)
            if (!map_.contains(QLatin1StringView(key)))
                fail(QStringLiteral("has no \"%1\"").arg(QLatin1String(key)));
    }

    QString Text(const char *key) const
    {
        // A missing key yields an undefined value and fails as the wrong type; callers check the
        // keys with RequireExactly first.
        const QCborValue value = map_.value(QLatin1StringView(key));
        if (!value.isString())
            failKey(key, QStringLiteral("is not a text"));
        return value.toString();
    }

    bool Flag(const char *key) const
    {
        const QCborValue value = map_.value(QLatin1StringView(key));
        if (!value.isBool())
            failKey(key, QStringLiteral("is not a flag"));
        return value.toBool();
    }

    qint64 Integer(const char *key, qint64 min, qint64 max) const
    {
        const QCborValue value = map_.value(QLatin1StringView(key));
        if (!value.isInteger())
            failKey(key, QStringLiteral("is not a number"));
        const qint64 number = value.toInteger();
        // Both bounds are inclusive.
        if (number < min || number > max)
            failKey(key, QStringLiteral("is %1, outside %2..%3").arg(number).arg(min).arg(max));
        return number;
    }

    int Int32(const char *key) const
    {
        return int(Integer(key, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    QCborArray Array(const char *key) const
    {
        const QCborValue value = map_.value(QLatin1StringView(key));
        if (!value.isArray())
            failKey(key, QStringLiteral("is not a list"));
        return value.toArray();
    }

    [[noreturn]] void fail(const QString &what) const { CodeStreamError(where_ + QLatin1Char(' ') + what); }
    [[noreturn]] void failKey(const char *key, const QString &what) const
    {
        fail(QStringLiteral("\"%1\" %2").arg(QLatin1String(key), what));
    }

private:
    QString where_;
    QCborMap map_;
};

// Each variable is added under its name before its other fields are read, so a failure on a later
// field leaves that entry in the list.
void readVariables(const QCborArray &items, TseVariablesInfo &variables, const QString &owner)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        const SchemaMap map(items.at(i), QStringLiteral("variable %1 of %2").arg(i).arg(owner));
        map.RequireExactly({"VarName", "DeclarationSourcePos", "ArgIndex", "Modifier", "Global", "DeclaredClassName",
                            "TypeDecl", "SystemType", "Visibility"});
        TseVariableInfo &variable = variables.Add(map.Text("VarName"));
        variable.DeclarationSourcePos = map.Int32("DeclarationSourcePos");
        variable.ArgIndex = map.Int32("ArgIndex");
        // The modifier and, below, the visibility are checked only against the first and last
        // enumerator named, so any stored number in that span is accepted.
        variable.Modifier = TseArgumentModifier(map.Integer("Modifier", moNone, moVar));
        variable.Global = map.Flag("Global");
        variable.SetDeclaredClassName(map.Text("DeclaredClassName"));
        // The type text recomputes the type code; the stored code wins, as
        // the registry may know other classes now than when it was compiled.
        variable.SetTypeDecl(map.Text("TypeDecl"));
        variable.SystemType = map.Int32("SystemType");
        variable.Visibility = TseVariableVisibility(map.Integer("Visibility", vvPublic, vvPrivate));
    }
}

// Arguments must be the first ArgCount variables, each with ArgIndex equal to its position, and
// every later variable must carry -1: ArgCount 2 over the variables acc, step, t needs 0, 1, -1.
// ResultIndex must be -1 or a variable's index.
void checkArgumentOrder(const TseRoutineInfo &routine, const QString &where)
{
    if (routine.ArgCount < 0 || routine.ArgCount > routine.Variables.Count())
        CodeStreamError(QStringLiteral("%1 has %2 arguments but %3 variables")
                            .arg(where, QString::number(routine.ArgCount),
                                 QString::number(routine.Variables.Count())));
    for (int i = 0; i < routine.Variables.Count(); ++i) {
        const int expected = i < routine.ArgCount ? i : -1;
        if (routine.Variables.Items(i).ArgIndex != expected)
            CodeStreamError(QStringLiteral("%1: variable %2 has the argument index %3 instead of %4")
                                .arg(where, QString::number(i), QString::number(routine.Variables.Items(i).ArgIndex),
                                     QString::number(expected)));
    }
    if (routine.ResultIndex < -1 || routine.ResultIndex >= routine.Variables.Count())
        CodeStreamError(QStringLiteral("%1 has the result index %2 outside its variables")
                            .arg(where, QString::number(routine.ResultIndex)));
}

void readRoutine(const QCborValue &value, qsizetype index, TseScriptInfo &info)
{
    const QString where = QStringLiteral("routine %1").arg(index);
    const SchemaMap map(value, where);
    map.RequireExactly({"Name", "Variables", "IsFunction", "ArgCount", "ByRefArgMask", "ResultIndex",
                        "CallingConvention", "ExternalDll", "ExternalName", "ResultTypeDecl", "Visibility"});
    // The routine is added under its name before its variables are read.
    TseRoutineInfo &routine = info.Routines.Add(info, map.Text("Name"));
    readVariables(map.Array("Variables"), routine.Variables, where);
    routine.IsFunction = map.Flag("IsFunction");
    routine.ArgCount = map.Int32("ArgCount");
    // The mask is stored as a CBOR integer, so the range check keeps it within 32 bits before the
    // cast.
    routine.ByRefArgMask = std::uint32_t(map.Integer("ByRefArgMask", 0, std::numeric_limits<std::uint32_t>::max()));
    routine.ResultIndex = map.Int32("ResultIndex");
    routine.CallingConvention = TseCallingConvention(map.Integer("CallingConvention", ccStdCall, ccSafeCall));
    routine.ExternalDll = map.Text("ExternalDll");
    routine.ExternalName = map.Text("ExternalName");
    routine.SetResultTypeDecl(map.Text("ResultTypeDecl"));
    routine.Visibility = TseRoutineVisibility(map.Integer("Visibility", rvPublic, rvPrivate));
    // Runs last, once ArgCount, ResultIndex and every variable are in place.
    checkArgumentOrder(routine, where + QLatin1String(" (") + routine.Name + QLatin1Char(')'));
}

} // namespace

// Seven top-level entries in the order ReadSymbolBlock lists them; the reader looks keys up in a
// map, so their order in the block does not matter.
QByteArray WriteSymbolBlock(const TseScriptInfo &info)
{
    TCborWriter writer;
    writer.StartMap(7);
    writer.AppendAscii("Routines");
    writer.StartArray(quint64(info.Routines.Count()));
    for (int i = 0; i < info.Routines.Count(); ++i)
        writeRoutine(writer, info.Routines.Items(i));
    writer.AppendAscii("Globals");
    writeVariables(writer, info.Globals);
    writeText(writer, "MainRoutineName", info.MainRoutineName());
    writeText(writer, "ScriptClassName", info.ScriptClassName);
    writeText(writer, "FormResource", info.FormResource);
    writeInteger(writer, "Behavior", info.Behavior);
    writeText(writer, "UnitName", info.UnitName);
    return writer.Take();
}

void ReadSymbolBlock(QByteArrayView block, TseScriptInfo &info)
{
    BoundedCborParser parser(block);
    const SchemaMap map(parser.ParseWhole(), QStringLiteral("the symbol table"));
    map.RequireExactly({"Routines", "Globals", "MainRoutineName", "ScriptClassName", "FormResource", "Behavior",
                        "UnitName"});

    const QCborArray routines = map.Array("Routines");
    // Errors name each routine by its position in the stored list.
    for (qsizetype i = 0; i < routines.size(); ++i)
        readRoutine(routines.at(i), i, info);

    readVariables(map.Array("Globals"), info.Globals, QStringLiteral("the globals"));
    // Globals are never arguments, so each must carry the argument index -1.
    for (int i = 0; i < info.Globals.Count(); ++i)
        if (info.Globals.Items(i).ArgIndex != -1)
            CodeStreamError(QStringLiteral("global %1 has the argument index %2").arg(i).arg(info.Globals.Items(i).ArgIndex));

    const QString mainName = map.Text("MainRoutineName");
    // The check below relies on SetMainRoutineName finding the routine among those already read,
    // so this must follow the routine loop; an empty name sets no main routine and is allowed.
    info.SetMainRoutineName(mainName);
    if (!mainName.isEmpty() && !info.MainRoutine)
        CodeStreamError(QStringLiteral("the main routine \"%1\" is not among the routines").arg(mainName));

    info.ScriptClassName = map.Text("ScriptClassName");
    info.FormResource = map.Text("FormResource");
    info.Behavior = TseScriptBehavior(map.Integer("Behavior", sbNormal, sbForm));
    // A class or form script needs the class name that its directive is applied with.
    if (info.Behavior != sbNormal && info.ScriptClassName.isEmpty())
        CodeStreamError(QStringLiteral("the symbol table names no class for a class or form script"));
    info.UnitName = map.Text("UnitName");
}
