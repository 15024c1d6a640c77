// Loading refuses images whose operands, records or symbol table could make
// the machine index outside what exists: one table per part of the image,
// each case the exact reason given in "Unable to read stream (%s)".

#include "engine/compiler/code_stream.h"
#include "engine/compiler/testsupport/assembler.h"
#include "engine/compiler/testsupport/code_stream_samples.h"
#include "engine/compiler/testsupport/compiler_fixture.h"
#include "engine/registry/testsupport/test_host_classes.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborStreamWriter>
#include <QCborValue>

using namespace testsupport;

namespace {

// Builds the full text of a refused load, so each case only has to hold the reason that goes
// inside the parentheses.
QString readError(const QString &reason) { return QStringLiteral("INTERNAL ERROR\r\nUnable to read stream (%1)").arg(reason); }

// Images are loaded into loaded, the current script of a separate mini scripter, while the
// fixture's own script is the one that writes them. Tests that need the two registries to differ
// change loader's classes.
class LoadFixture : public CompilerFixture {
protected:
    std::unique_ptr<TseCustomScripter> loader = MakeMiniScripter();
    TseScript &loaded = *loader->CurrentScript;

    // Empty when the image loads.
    QString loadMessage(const QByteArray &image)
    {
        // Only EseInternalError is caught here: any other exception escapes and fails the test. A
        // load that returns normally yields the empty string.
        try {
            loaded.LoadCodeFromStream(image);
        } catch (const EseInternalError &error) {
            // Checked on every refusal: a refused image must not leave a partly read program in
            // the script.
            EXPECT_EQ(loaded.FirstInstruction(), nullptr) << "a refused image leaves the script cleared";
            return error.message();
        }
        return QString();
    }
};

// ---- operands ----------------------------------------------------------------

struct OperandCase {
    const char *name;
    QStringList listing;
    // The reason, empty when the code is acceptable.
    QString reason;
};

// Prints only the case name, so gtest output names the failing row instead of dumping its fields.
void PrintTo(const OperandCase &c, std::ostream *out) { *out << c.name; }

// The reasons in the table show the rules the loader enforces. A handler must come after its try
// instruction and no later than the block's end, so handler 1 at instruction 1, or handler 2 with
// end 1, is refused. A text split may run from 0 to the text's length. The count range depends on
// the opcode: 0..50 for the temp stack, 0..2999 for PushOutput and 0..3000 for the others.
class Operands : public LoadFixture, public ::testing::WithParamInterface<OperandCase> {};

// Routine P has one argument (slot -1) and two locals (slots 0 and 1); the
// script has one global.
TEST_P(Operands, AreCheckedAgainstFrameGlobalsListAndStacks)
{
    // The listing is assembled rather than compiled, so it can hold operands that compiled code
    // would not contain.
    Assemble(script, GetParam().listing);
    // Listings without kPrepare have no routine P, so the lookup yields nullptr and no frame is
    // declared.
    if (TseRoutineInfo *p = script.ScriptInfo().RoutineByName(QStringLiteral("P"))) {
        // The test's comment places a at slot -1 and x, y at slots 0 and 1, which gives the range
        // -1..1 seen in the reasons.
        p->DeclareVariable(QStringLiteral("a"), -1, moNone, 0);
        p->DeclareVariable(QStringLiteral("x"), -1, moNone, -1);
        p->DeclareVariable(QStringLiteral("y"), -1, moNone, -1);
    }
    // There is exactly one global, so 0 is the only valid global index; the reasons read "of 1",
    // and both 1 and -1 are refused.
    script.ScriptInfo().Globals.Add(QStringLiteral("g")).Global = true;

    // The image is written from the assembled script and read back by the loader's script.
    const QString message = loadMessage(WriteCodeImage(script));
    // An empty reason means the image must load; otherwise the whole formatted message must match.
    if (GetParam().reason.isEmpty())
        EXPECT_EQ(message, QString());
    else
        EXPECT_EQ(message, readError(GetParam().reason));
}

// Opens routine P with the count 2, which matches the two locals declared for it.
const QString kPrepare = QStringLiteral("Prepare int=2 str='P'");

// The first case puts each operand on the edge of its range: slots -1 and 1 of -1..1, a split at 2
// of 'ab', global 0 of 1, temp slot 50, output 2999, count 3000 and constant 4 of 5. It also jumps
// to 13 in a 13-instruction listing, since a target may equal the instruction count:
// JumpPastTheEnd allows 0..2 for two instructions.
INSTANTIATE_TEST_SUITE_P(
    Table, Operands,
    ::testing::Values(
        OperandCase{"EdgesOfEverythingAreAccepted",
                    {kPrepare, "PushVar int=-1", "PushVar int=1", "CopyVar int=-1 int2=1 int3=2 str='ab'",
                     "PushGlobalVar int=0", "CopyGlobalVar int2=0", "SaveStackValue int=50", "PushOutput int=2999",
                     "Drop int=3000", "StoreVarConst int=0 byte=4", "CallProc int=-7 int3=3",
                     "TryExcept int=12 int2=13", "Jump int=13"},
                    {}},
        OperandCase{"LocalAboveTheFrame", {kPrepare, "PushVar int=2"},
                    "instruction 1 (PushVar) uses the local slot 2 (vInteger), outside -1..1 of its routine"},
        OperandCase{"ArgumentBelowTheFrame", {kPrepare, "StoreVarRef int=-2"},
                    "instruction 1 (StoreVarRef) uses the local slot -2 (vInteger), outside -1..1 of its routine"},
        OperandCase{"CopyTarget", {kPrepare, "CopyVar int=0 int2=5"},
                    "instruction 1 (CopyVar) uses the local slot 5 (vInteger2), outside -1..1 of its routine"},
        OperandCase{"DoubleTestSlotIsInt1", {kPrepare, "VarTestDouble int=0 int1=9"},
                    "instruction 1 (VarTestDouble) uses the local slot 9 (vInteger1), outside -1..1 of its routine"},
        OperandCase{"SecondSlotOfAVariableTest", {kPrepare, "VarTestVar int=0 int3=-5"},
                    "instruction 1 (VarTestVar) uses the local slot -5 (vInteger3), outside -1..1 of its routine"},
        OperandCase{"WithObjectSlot", {kPrepare, "WithObject int=2"},
                    "instruction 1 (WithObject) uses the local slot 2 (vInteger), outside -1..1 of its routine"},
        OperandCase{"LocalBeforeAnyRoutine", {"StoreInput int=0", kPrepare},
                    "instruction 0 (StoreInput) uses the local slot 0 (vInteger) outside any routine"},
        OperandCase{"LocalCountBeyondTheStack", {"Prepare int=3001 str='P'"},
                    "instruction 0 (Prepare) has the count 3001 in vInteger, outside 0..3000"},
        OperandCase{"GlobalPastTheGlobals", {"PushGlobalVar int=1"},
                    "instruction 0 (PushGlobalVar) uses the global 1 (vInteger) of 1"},
        OperandCase{"NegativeGlobalTarget", {"CopyGlobalVar int2=-1"},
                    "instruction 0 (CopyGlobalVar) uses the global -1 (vInteger2) of 1"},
        OperandCase{"JumpPastTheEnd", {"Jump int=3", "Ret"},
                    "instruction 0 (Jump) jumps to 3 (vInteger), outside 0..2"},
        OperandCase{"NegativeJump", {"TestIfTrue int=-1"},
                    "instruction 0 (TestIfTrue) jumps to -1 (vInteger), outside 0..1"},
        OperandCase{"CallIntoTheMiddleOfARoutine", {kPrepare, "Ret", "Call int=1"},
                    "instruction 2 (Call) calls 1, which is not a routine entry"},
        OperandCase{"CallPastTheEnd", {"Call int=1"}, "instruction 0 (Call) calls 1, which is not a routine entry"},
        OperandCase{"HandlerBeforeItsTry", {"Ret", "TryFinally int=1 int2=2", "Ret"},
                    "instruction 1 (TryFinally) protects a block whose handler starts at 1 and which ends at 2"},
        OperandCase{"BlockEndingBeforeItsHandler", {"TryExcept int=2 int2=1", "Ret", "Ret"},
                    "instruction 0 (TryExcept) protects a block whose handler starts at 2 and which ends at 1"},
        OperandCase{"ConstantPastTheTable", {"PushConst byte=5"}, "instruction 0 (PushConst) uses the constant 5 of 5"},
        OperandCase{"StoredConstantPastTheTable", {kPrepare, "StoreVarRefConst byte=255"},
                    "instruction 1 (StoreVarRefConst) uses the constant 255 of 5"},
        OperandCase{"LiteralLongerThanItsText", {kPrepare, "StoreVarString int3=4 str='abc'"},
                    "instruction 1 (StoreVarString) splits its text of 3 characters at 4"},
        OperandCase{"NegativeNameSplit", {kPrepare, "CopyVar int3=-1 str='ab'"},
                    "instruction 1 (CopyVar) splits its text of 2 characters at -1"},
        OperandCase{"TestLiteralLongerThanItsText", {kPrepare, "VarTestString int3=7 str='x'"},
                    "instruction 1 (VarTestString) splits its text of 1 characters at 7"},
        OperandCase{"TempStackOverflow", {"SaveStackValue int=51"},
                    "instruction 0 (SaveStackValue) has the count 51 in vInteger, outside 0..50"},
        OperandCase{"NegativeTempLoad", {"LoadStackValue int=-1"},
                    "instruction 0 (LoadStackValue) has the count -1 in vInteger, outside 0..50"},
        OperandCase{"NegativeDrop", {"Drop int=-1"}, "instruction 0 (Drop) has the count -1 in vInteger, outside 0..3000"},
        OperandCase{"HugeArray", {"ArrayOf int=3001"},
                    "instruction 0 (ArrayOf) has the count 3001 in vInteger, outside 0..3000"},
        OperandCase{"HugeGlobalReservation", {"GlobalPrepare int=2147483647"},
                    "instruction 0 (GlobalPrepare) has the count 2147483647 in vInteger, outside 0..3000"},
        OperandCase{"OutputPastTheStack", {"PushOutput int=3000"},
                    "instruction 0 (PushOutput) has the count 3000 in vInteger, outside 0..2999"},
        OperandCase{"NegativeIndexCount", {"CallProc int1=-1 int3=1"},
                    "instruction 0 (CallProc) has the count -1 in vInteger1, outside 0..3000"},
        OperandCase{"MemberReferenceWithoutKind", {"CallProc int3=4 str2='TFoo'"},
                    "instruction 0 (CallProc) holds the member reference 4, which has no kind"},
        OperandCase{"NegativeMemberReference", {"CallClassProc int3=-1 str2='TFoo'"},
                    "instruction 0 (CallClassProc) holds the member reference -1, which has no kind"},
        OperandCase{"MemberOfAnUnnamedClass", {"CallProc int3=131073"},
                    "instruction 0 (CallProc) refers to a member of a class it does not name"},
        OperandCase{"ClassIndexBelowNone", {"PushClass int=-2 str='TFoo'"},
                    "instruction 0 (PushClass) refers to the class -2"},
        OperandCase{"Breakpoint", {"BreakPoint"}, "instruction 0 is a breakpoint, which compiled code never holds"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- records -------------------------------------------------------------------

struct RecordCase {
    const char *name;
    // Overwrites bytes of a freshly compiled image in place. Every case in this table expects a
    // refusal.
    std::function<void(QByteArray &image)> damage;
    QString reason;
};

void PrintTo(const RecordCase &c, std::ostream *out) { *out << c.name; }

class Records : public LoadFixture, public ::testing::WithParamInterface<RecordCase> {};

// Damage to the fixed records of a compiled "global g; g := 'ab'" image,
// whose first instruction is PushString 'ab'.
TEST_P(Records, CountsAndLengthsMustFitTheStream)
{
    // The first instruction is PushString 'ab', so the string-length and opcode cases damage a
    // real instruction record.
    compile(QStringLiteral("global g; g := 'ab'"));
    QByteArray image = script.CodeStream();
    // Going by the expected reasons, offset 52 holds the implicit-class count, offset 56 the
    // used-unit count and offset 60 the symbol-table size.
    GetParam().damage(image);
    // Negative values are refused with the same wording as oversized ones, for example -1
    // implicit-class records or -8 symbol-table bytes.
    EXPECT_EQ(loadMessage(image), readError(GetParam().reason));
}

// Within the first instruction record, the reasons place the vString length at offset 0, the
// vString2 length at offset 4 and the opcode byte at offset 8. An opcode past the last one and the
// top byte value 255 are both refused.
INSTANTIATE_TEST_SUITE_P(
    Table, Records,
    ::testing::Values(
        RecordCase{"ImplicitClassCountBeyondTheStream", [](QByteArray &i) { PutInt32(i, 52, 1000000); },
                   "the header counts 1000000 implicit-class records, which do not fit the stream"},
        RecordCase{"NegativeImplicitClassCount", [](QByteArray &i) { PutInt32(i, 52, -1); },
                   "the header counts -1 implicit-class records, which do not fit the stream"},
        RecordCase{"UnitCountBeyondTheStream", [](QByteArray &i) { PutInt32(i, 56, 0x7FFFFFFF); },
                   "the header counts 2147483647 used-unit records, which do not fit the stream"},
        RecordCase{"SymbolTableBeyondTheStream", [](QByteArray &i) { PutInt32(i, 60, 100000); },
                   "the symbol table of 100000 bytes does not fit the stream"},
        RecordCase{"NegativeSymbolTableSize", [](QByteArray &i) { PutInt32(i, 60, -8); },
                   "the symbol table of -8 bytes does not fit the stream"},
        RecordCase{"NegativeStringLength",
                   [](QByteArray &i) { PutInt32(i, FirstInstructionOffset(i), -1); },
                   "the length -1 of an instruction's vString does not fit the stream"},
        RecordCase{"StringLongerThanTheStream",
                   [](QByteArray &i) { PutInt32(i, FirstInstructionOffset(i) + 4, 0x40000000); },
                   "the length 1073741824 of an instruction's vString2 does not fit the stream"},
        RecordCase{"OpcodeAfterTheLast", [](QByteArray &i) { i[FirstInstructionOffset(i) + 8] = char(83); },
                   "instruction 0 has the opcode 83, which is not an instruction"},
        RecordCase{"OpcodeByteAtItsTop", [](QByteArray &i) { i[FirstInstructionOffset(i) + 8] = char(255); },
                   "instruction 0 has the opcode 255, which is not an instruction"},
        RecordCase{"UnitRecordBeyondTheStream",
                   [](QByteArray &i) {
                       // One used unit whose name length eats the rest.
                       QByteArray unit(12, '\0');
                       // The name-length word at the start of the 12-byte record claims 268435456
                       // bytes, far beyond the end of the image.
                       PutInt32(unit, 0, 0x10000000);
                       // Offset 92 is where the implicit-class test further down reads the first
                       // record after the header.
                       i.insert(92, unit);
                       // With the used-unit count raised to 1, the loader reads the inserted bytes
                       // as a unit record and meets the oversized name length.
                       PutInt32(i, 56, 1);
                   },
                   "the length 268435456 of a used unit name does not fit the stream"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- implicit classes ----------------------------------------------------------

class ImplicitClasses : public LoadFixture {
protected:
    // Compiles a trivial script and splices the one record under test into its image.
    QByteArray imageWithRecord(const TImplicitClassRecord &record)
    {
        compile(QStringLiteral("global g; g := 1"));
        return WithImplicitClassRecord(script.CodeStream(), record);
    }
};

TEST_F(ImplicitClasses, AreFoundThroughTheirOwnerAndElementByName)
{
    // The loader's registry gets an owner with the properties Other and Font, plus the element's
    // class TFont.
    TseClass &owner = loader->Classes().Add(QStringLiteral("TOwner"));
    owner.AddProperty(QStringLiteral("Other"));
    owner.AddProperty(QStringLiteral("Font"));
    loader->Classes().Add(QStringLiteral("TFont"));
    // Offsetting the stored owner index from this value shows whether loading looks classes up by
    // index or by name.
    const int ownerIndex = owner.Index();

    // Stored indexes off by one: the names decide.
    TImplicitClassRecord record{99, 0, false, QStringLiteral("TFont"), QStringLiteral("FONT"), ownerIndex + 1,
                                QStringLiteral("towner")};
    // Loads even though the stored owner index is wrong and the names differ in case from the
    // registry: names are matched without regard to case, and the stored indexes do not decide.
    EXPECT_EQ(loadMessage(imageWithRecord(record)), QString());

    // Font is a property, so looking it up as a method fails. The message joins the registry's
    // spelling TOwner with the stored spelling FONT.
    record.ElementIsMethod = true;
    EXPECT_EQ(loadMessage(imageWithRecord(record)),
              QStringLiteral("INTERNAL ERROR\r\nError loading implicit class reference.\r\n"
                             "Error in loaded compiled code: Method \"TOwner.FONT\" not registered"));
    // An owner name that is missing from the registry is refused, even though the element and its
    // class exist.
    record = TImplicitClassRecord{0, 1, false, QStringLiteral("TFont"), QStringLiteral("Font"), 0,
                                  QStringLiteral("TNowhere")};
    EXPECT_EQ(loadMessage(imageWithRecord(record)),
              QStringLiteral("INTERNAL ERROR\r\nError loading implicit class reference.\r\n"
                             "Error in loaded compiled code: Class \"TNowhere\" not registered"));
}

TEST_F(ImplicitClasses, AreWrittenForTheRegistryAndLoadedAgainThroughTheirElement)
{
    // Resolving the value class of TOwner.Buddy loads TTestBase implicitly.
    TseClass &owner = scripter->Classes().Add(QStringLiteral("TOwner"));
    // UpdateObjectInfo resolves Buddy's value class, which registers TTestBase as an implicit
    // class in the writing scripter.
    owner.DefineObjectProp(QStringLiteral("Buddy"), nullptr, nullptr, &regtest::TTestBase::staticMetaObject)
        ->UpdateObjectInfo();
    const TseClass *implicit = scripter->Classes().ClassByName(QStringLiteral("TTestBase"));
    ASSERT_TRUE(implicit && implicit->IsImplicit());
    compile(QStringLiteral("global g; g := 1"));
    const QByteArray image = script.CodeStream();
    // The image counts one implicit-class record, and the first record starts with that class's
    // index in the writer's registry.
    ASSERT_EQ(GetInt32(image, 52), 1);
    EXPECT_EQ(GetInt32(image, 92), implicit->Index());

    // The loading scripter knows TOwner, at another position, but not TTestBase.
    loader->Classes().Add(QStringLiteral("TPadding"));
    // Buddy is defined here without UpdateObjectInfo, so TTestBase is not yet registered in the
    // loader.
    loader->Classes().Add(QStringLiteral("TOwner")).DefineObjectProp(QStringLiteral("Buddy"), nullptr, nullptr,
                                                                    &regtest::TTestBase::staticMetaObject);
    EXPECT_EQ(loadMessage(image), QString());
    // Loading found TTestBase through TOwner.Buddy and registered it in the loader's registry.
    EXPECT_NE(loader->Classes().ClassByName(QStringLiteral("TTestBase")), nullptr);
}

// ---- symbol table ------------------------------------------------------------

struct SymbolCase {
    const char *name;
    // Changes the decoded table; or, for raw cases, returns the block itself.
    std::function<void(QCborMap &table)> edit;
    // When raw is set it replaces the whole block and edit stays empty. Either way, the resulting
    // block must be refused.
    std::function<QByteArray(const QByteArray &block)> raw;
    QString reason;
};

void PrintTo(const SymbolCase &c, std::ostream *out) { *out << c.name; }

class SymbolTable : public LoadFixture, public ::testing::WithParamInterface<SymbolCase> {};

QCborMap firstRoutine(const QCborMap &table)
{
    return table.value(QLatin1StringView("Routines")).toArray().at(0).toMap();
}

// Writes a changed first routine back into the table.
void putFirstRoutine(QCborMap &table, const QCborMap &routine)
{
    // QCborMap and QCborArray return copies, so a changed routine must be stored back into a
    // copied array, and that array back into the table.
    QCborArray routines = table.value(QLatin1StringView("Routines")).toArray();
    routines[0] = routine;
    table[QLatin1StringView("Routines")] = routines;
}

// Edits variable v of the first routine.
std::function<void(QCborMap &)> editVariable(int v, const char *key, const QCborValue &value)
{
    // Captures key and value by value, so both are still usable when the edit runs later against
    // the decoded table.
    return [=](QCborMap &table) {
        QCborMap routine = firstRoutine(table);
        QCborArray variables = routine.value(QLatin1StringView("Variables")).toArray();
        QCborMap variable = variables.at(v).toMap();
        variable[QLatin1StringView(key)] = value;
        // Writes back from the innermost level outward: the variable into the variables, the
        // variables into the routine, and the routine into the table.
        variables[v] = variable;
        routine[QLatin1StringView("Variables")] = variables;
        putFirstRoutine(table, routine);
    };
}

std::function<void(QCborMap &)> editRoutine(const char *key, const QCborValue &value)
{
    return [=](QCborMap &table) {
        QCborMap routine = firstRoutine(table);
        routine[QLatin1StringView(key)] = value;
        putFirstRoutine(table, routine);
    };
}

// The first sample: routine Add(var acc, step) with the local t, three globals.
TEST_P(SymbolTable, IsReadStrictly)
{
    // Sample 0 gives a table with 7 keys and a routine Add with 3 variables (acc, step and the
    // local t). The reasons below are written against these numbers.
    compile(SampleSources().at(0));
    const QByteArray image = script.CodeStream();
    // Only the symbol block is cut out; the rest of the image is reused unchanged.
    const QByteArray block = image.sliced(SymbolBlockOffset(image), SymbolBlockSize(image));
    QByteArray changed;
    if (GetParam().raw) {
        changed = GetParam().raw(block);
    } else {
        // Decoded, edited and re-encoded, so these cases are well-formed CBOR and test the table's
        // content rules rather than its encoding.
        QCborMap table = QCborValue::fromCbor(block).toMap();
        GetParam().edit(table);
        changed = QCborValue(table).toCbor();
    }
    // WithSymbolBlock puts the changed block back into the image before it is loaded.
    EXPECT_EQ(loadMessage(WithSymbolBlock(image, changed)), readError(GetParam().reason));
}

// Writes the CBOR item by item, so a case can spell out streams such as a map with the same key
// twice.
QByteArray rawCbor(const std::function<void(QCborStreamWriter &)> &write)
{
    QByteArray bytes;
    QCborStreamWriter writer(&bytes);
    write(writer);
    return bytes;
}

// The table must have exactly 7 keys. Behavior must lie in 0..2, and 1 needs a class name.
// ArgCount may not exceed the variables, arguments are numbered 0 upward in order, locals carry -1
// and ResultIndex must lie inside the variables. Modifier must lie in 0..2 and CallingConvention
// in 0..4. Every number must fit in 32 bits: 1 << 40 = 1099511627776 is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, SymbolTable,
    ::testing::Values(
        SymbolCase{"UnknownKey", [](QCborMap &t) { t[QLatin1StringView("Extra")] = 1; }, {},
                   "the symbol table has 8 keys instead of 7"},
        SymbolCase{"MissingKey",
                   [](QCborMap &t) {
                       // The misspelled key keeps the count at 7, so the load reaches the
                       // missing-UnitName check instead of failing the key count.
                       t.remove(QLatin1StringView("UnitName"));
                       t[QLatin1StringView("UnitNam")] = QString();
                   },
                   {}, "the symbol table has no \"UnitName\""},
        SymbolCase{"BehaviourOutOfRange", [](QCborMap &t) { t[QLatin1StringView("Behavior")] = 3; }, {},
                   "the symbol table \"Behavior\" is 3, outside 0..2"},
        SymbolCase{"ClassScriptWithoutClass", [](QCborMap &t) { t[QLatin1StringView("Behavior")] = 1; }, {},
                   "the symbol table names no class for a class or form script"},
        SymbolCase{"UnknownMainRoutine", [](QCborMap &t) { t[QLatin1StringView("MainRoutineName")] = "Nope"; }, {},
                   "the main routine \"Nope\" is not among the routines"},
        SymbolCase{"MoreArgumentsThanVariables", editRoutine("ArgCount", 4), {},
                   "routine 0 (Add) has 4 arguments but 3 variables"},
        SymbolCase{"LocalMarkedAsArgument", editVariable(2, "ArgIndex", 2), {},
                   "routine 0 (Add): variable 2 has the argument index 2 instead of -1"},
        SymbolCase{"ArgumentsOutOfOrder", editVariable(0, "ArgIndex", 1), {},
                   "routine 0 (Add): variable 0 has the argument index 1 instead of 0"},
        SymbolCase{"ResultPastTheVariables", editRoutine("ResultIndex", 3), {},
                   "routine 0 (Add) has the result index 3 outside its variables"},
        SymbolCase{"ModifierOutOfRange", editVariable(0, "Modifier", 3), {},
                   "variable 0 of routine 0 \"Modifier\" is 3, outside 0..2"},
        SymbolCase{"TextWhereANumberBelongs", editVariable(1, "DeclarationSourcePos", "x"), {},
                   "variable 1 of routine 0 \"DeclarationSourcePos\" is not a number"},
        SymbolCase{"NumberBeyond32Bits", editVariable(1, "SystemType", qint64(1) << 40), {},
                   "variable 1 of routine 0 \"SystemType\" is 1099511627776, outside -2147483648..2147483647"},
        SymbolCase{"CallingConventionOutOfRange", editRoutine("CallingConvention", -1), {},
                   "routine 0 \"CallingConvention\" is -1, outside 0..4"},
        SymbolCase{"GlobalWithArgumentIndex",
                   [](QCborMap &t) {
                       // Globals may not carry an argument index, so giving global 0 the index 0
                       // is refused.
                       QCborArray globals = t.value(QLatin1StringView("Globals")).toArray();
                       QCborMap global = globals.at(0).toMap();
                       global[QLatin1StringView("ArgIndex")] = 0;
                       globals[0] = global;
                       t[QLatin1StringView("Globals")] = globals;
                   },
                   {}, "global 0 has the argument index 0"},
        SymbolCase{"RoutineThatIsNotAMap", [](QCborMap &t) { t[QLatin1StringView("Routines")] = QCborArray{1}; },
                   {}, "routine 0 is not a map"},
        SymbolCase{"BytesAfterTheTable", {}, [](const QByteArray &b) { return b + QByteArray(1, '\0'); },
                   "the symbol table has 1 bytes after its end"},
        SymbolCase{"NotCbor", {}, [](const QByteArray &) { return QByteArray("\xff\xff", 2); },
                   "the symbol table is not well-formed (Invalid CBOR stream: unexpected 'break' byte at byte 0)"},
        SymbolCase{"KindNeverUsed", {}, [](const QByteArray &) { return QByteArray("\xf9\x3c\x00", 3); },
                   "the symbol table holds an item of a kind it never uses at byte 0"},
        SymbolCase{"CutShort", {}, [](const QByteArray &) { return QByteArray("\xa1\x68Routines", 10); },
                   "the symbol table is not well-formed (Unexpected end of input data (more bytes needed) at byte 10)"},
        SymbolCase{"NestedTooDeeply", {},
                   [](const QByteArray &) { return QByteArray(20, char(0x81)) + QByteArray(1, char(0xa0)); },
                   "the symbol table nests too deeply"},
        SymbolCase{"DeclaredLengthBeyondTheBlock", {},
                   [](const QByteArray &) {
                       // A text string claiming 2^40 bytes.
                       return QByteArray("\x7b\x00\x00\x01\x00\x00\x00\x00\x00", 9);
                   },
                   "the symbol table declares 1099511627776 items or bytes where 9 bytes are left"},
        SymbolCase{"RepeatedKey", {},
                   [](const QByteArray &) {
                       // A map of declared size 2 whose two entries are both "Routines": the table
                       // must not repeat a key.
                       return rawCbor([](QCborStreamWriter &w) {
                           w.startMap(2);
                           w.append(QLatin1StringView("Routines"));
                           w.startArray(0);
                           w.endArray();
                           w.append(QLatin1StringView("Routines"));
                           w.startArray(0);
                           w.endArray();
                           w.endMap();
                       });
                   },
                   "the symbol table repeats the key \"Routines\""},
        SymbolCase{"KeyThatIsNotAText", {},
                   [](const QByteArray &) {
                       return rawCbor([](QCborStreamWriter &w) {
                           w.startMap(1);
                           // An integer key 7 with the value 7: every key of the table must be a
                           // text.
                           w.append(7);
                           w.append(7);
                           w.endMap();
                       });
                   },
                   "the symbol table has a key that is not a text"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
