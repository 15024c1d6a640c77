// The opcode table, the disassembler and the test assembler agree.

#include "engine/compiler/disassembler.h"
#include "engine/compiler/testsupport/assembler.h"
#include "engine/compiler/testsupport/compiler_fixture.h"

#include <QSet>

using namespace testsupport;

namespace {

TEST(OpcodeTable, NamesOpcodesInTheirStoredOrder)
{
    EXPECT_EQ(InstructionName(inPrepare), QLatin1String("inPrepare"));
    EXPECT_EQ(InstructionName(inOperNE), QLatin1String("inOperNE"));
    // Fixed numbers pin the order of the opcode enum: an opcode inserted before inOperNE would
    // move it off 11 and fail here.
    EXPECT_EQ(int(inOperNE), 11);
    EXPECT_EQ(int(inJumpIfFalse), 33);
    EXPECT_EQ(int(inCall), 64);
    EXPECT_EQ(int(inBreakPoint), 71);
    EXPECT_EQ(InstructionShortName(inCopyGlobalVar), QLatin1String("CopyGlobalVar"));
    QSet<QString> names;
    for (int op = 0; op < kInstructionCount; ++op) {
        const QString name = InstructionName(TInstruction(op));
        EXPECT_TRUE(name.startsWith(QLatin1String("in"))) << op;
        // Names go into the set upper-cased, so two names that differ only in case count once and
        // the size check below fails.
        names.insert(name.toUpper());
    }
    EXPECT_EQ(names.size(), kInstructionCount);
    EXPECT_EQ(InstructionStackEffect(inPushVar), 1);
    EXPECT_EQ(InstructionStackEffect(inStoreVar), -1);
    EXPECT_EQ(InstructionStackEffect(inCall), kStackEffectVaries);
    EXPECT_EQ(InstructionVariantPart(inStoreVarRefDouble), TVariantPart::Double);
    EXPECT_EQ(InstructionVariantPart(inVarTestInteger), TVariantPart::Integers);
}

TEST(VariantPart, OverlaysEightBytes)
{
    TSimplifiedCode code;
    code.vInteger2 = 1;
    code.vInteger3 = 2;
    EXPECT_EQ(code.vSave1, 1);
    EXPECT_EQ(code.vSave2, 2);
    // On a little-endian layout vInteger2 is the low half and vInteger3 the high half: 2 · 2^32 +
    // 1 = 8589934593.
    EXPECT_EQ(code.valueUInt64, (std::uint64_t(2) << 32) | 1u);
    // All 64 bits are set, so both halves read -1 in any byte order.
    code.valueInt64 = -1;
    EXPECT_EQ(code.vInteger2, -1);
    EXPECT_EQ(code.vInteger3, -1);
}

class Listing : public CompilerFixture {};

TEST_F(Listing, AssembledCodeListsAsWritten)
{
    // Each line is an opcode's short name and the fields it sets; a quote inside str is doubled,
    // as in 'it''s a b'.
    const QStringList listing = {
        "Jump int=3",
        "Prepare int=1 str='P'",
        "PushString str='it''s a b'",
        "Ret",
        "Prepare int=2 str='___MAIN___'",
        "PushInteger byte=1 u64=18446744073709551615",
        "PushInteger i64=-5",
        "PushDouble dbl=0.10000000000000001",
        "VarTestDouble byte=1 int=7 int1=-1 dbl=2.5",
        "CallProc byte=255 int=-1 int1=1 int3=131077 str='Caption' str2='TForm'",
        "StoreVarString int3=2 str='abx'",
        "Ret",
    };
    Assemble(script, listing);
    EXPECT_EQ(Disassemble(script.FirstInstruction()), listing);
    EXPECT_TRUE(script.Compiled());
    EXPECT_TRUE(script.ExpandedDebugInfo());
    // The assembler leaves the addresses unsolved, so jumps are still shown by index.
    EXPECT_FALSE(script.SolvedAddressing());
    ASSERT_NE(script.ScriptInfo().RoutineByName(QStringLiteral("P")), nullptr);
    // The Prepare at index 4 declares ___MAIN___, so that record is the routine's
    // DeclarationInstruction.
    EXPECT_EQ(script.ScriptInfo().RoutineByName(QStringLiteral("___MAIN___"))->DeclarationInstruction,
              script.Instructions().At(4));
    EXPECT_EQ(script.ScriptInfo().CodeSize, 12);
}

TEST_F(Listing, AssemblerResolvesLabelsAndPositions)
{
    Assemble(script, {
                         "# a loop",
                         "Top:",
                         "PushVar int=1 at=3,5",
                         "JumpIfFalse int=@Done pos=17",
                         "Jump int=@Top",
                         "Done:",
                     });
    // Done stands after three instructions and resolves to 3; Top resolves to 0, which the listing
    // leaves out like the other zero fields, while the position options print pos and at even when
    // zero.
    EXPECT_EQ(Disassemble(script.FirstInstruction(), loPositions | loRowCol),
              QStringList({"PushVar int=1 pos=0 at=3,5", "JumpIfFalse int=3 pos=17 at=0,0", "Jump pos=0 at=0,0"}));
    EXPECT_THROW(Assemble(script, {"Jump int=@Nowhere"}), AssemblyError);
    EXPECT_THROW(ParseInstruction(QStringLiteral("NoSuchOp")), AssemblyError);
    EXPECT_THROW(ParseInstruction(QStringLiteral("Jump int=x")), AssemblyError);
}

TEST_F(Listing, CompiledCodeReassemblesToTheSameListing)
{
    const QStringList compiled = compile(QStringLiteral(
        "global g; proc P(var a, b); local x; x := 'q'; a := b; b := (x + 2.5); endproc; g := true; label L; goto L"));
    // A second script of the same scripter, so the class and member indexes in the listing refer
    // to the same registry.
    TseScript &copy = scripter->Scripts().Add();
    Assemble(copy, compiled);
    EXPECT_EQ(Disassemble(copy.FirstInstruction()), compiled);
}

} // namespace
