// The emission toolkit: store fusion, labels, compile-time stacks, member
// references and source positions.

#include "engine/compiler/testsupport/compiler_fixture.h"

#include "engine/registry/conversions.h"

using namespace testsupport;

namespace {

// ---- store fusion ------------------------------------------------------------

struct StoreCase {
    // Names the row both when gtest prints it and in the generated test name.
    const char *name;
    const char *source;
    QStringList listing;
};

// Without this overload gtest would print a failing parameter as raw bytes; this prints the row's
// name instead.
void PrintTo(const StoreCase &row, std::ostream *out) { *out << row.name; }

// Each row of kStoreCases runs as its own test with a fresh fixture.
class StoreFusion : public CompilerFixture, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreFusion, EmitsTheExpectedStore)
{
    EXPECT_EQ(compile(QString::fromUtf8(GetParam().source)), GetParam().listing);
}

// Each row pins the exact listing of a small routine. In a fused store, int3 is the length of the
// value text and str holds that value followed by the variable name: 'ab' into x gives int3=2
// str='abx', false gives int3=5 str='FALSEx', and copying yy gives int3=2 str='yyx'. Arguments get
// negative slots (a is -1, b is -2) and by-reference ones use the Ref opcodes. A parenthesised
// expression or a global keeps its separate push and store.
const StoreCase kStoreCases[] = {
    {"IntegerIntoLocal", "proc P; local x; x := 5; endproc",
     {"Prepare int=1 str='P'", "StoreVarInteger i64=5 str='x'", "Ret"}},
    {"DoubleIntoLocal", "proc P; local x; x := 1.5; endproc",
     {"Prepare int=1 str='P'", "StoreVarDouble dbl=1.5 str='x'", "Ret"}},
    {"StringIntoLocal", "proc P; local x; x := 'ab'; endproc",
     {"Prepare int=1 str='P'", "StoreVarString int3=2 str='abx'", "Ret"}},
    {"ConstantIntoLocal", "proc P; local x; x := false; endproc",
     {"Prepare int=1 str='P'", "StoreVarConst byte=1 int3=5 str='FALSEx'", "Ret"}},
    {"LocalIntoLocal", "proc P; local x; local yy; x := yy; endproc",
     {"Prepare int=2 str='P'", "CopyVar int=1 int3=2 str='yyx'", "Ret"}},
    {"ExpressionIntoLocal", "proc P; local x; x := (x + 1); endproc",
     {"Prepare int=1 str='P'", "PushVar str='x'", "PushInteger i64=1", "OperAdd", "StoreVar str='x'", "Ret"}},
    {"IntegerIntoByRefArgument", "proc P(var a); a := 5; endproc",
     {"Prepare str='P'", "StoreVarRefInteger int=-1 i64=5 str='a'", "Ret"}},
    {"DoubleIntoByRefArgument", "proc P(var a); a := 2.25; endproc",
     {"Prepare str='P'", "StoreVarRefDouble int=-1 dbl=2.25 str='a'", "Ret"}},
    {"StringIntoByRefArgument", "proc P(var a); a := 'it''s'; endproc",
     {"Prepare str='P'", "StoreVarRefString int=-1 int3=4 str='it''sa'", "Ret"}},
    {"ConstantIntoByRefArgument", "proc P(var a); a := null; endproc",
     {"Prepare str='P'", "StoreVarRefConst byte=2 int=-1 int3=4 str='NULLa'", "Ret"}},
    {"ArgumentIntoByRefArgument", "proc P(var a, b); a := b; endproc",
     {"Prepare str='P'", "CopyVarRef int=-1 int2=-2 int3=1 str='ba'", "Ret"}},
    {"ExpressionIntoByRefArgument", "proc P(var a); a := (a + 1); endproc",
     {"Prepare str='P'", "PushVar int=-1 str='a'", "PushInteger i64=1", "OperAdd", "StoreVarRef int=-1 str='a'",
      "Ret"}},
    {"ByValueArgumentIsPlain", "proc P(a); a := 7; endproc",
     {"Prepare str='P'", "StoreVarInteger int=-1 i64=7 str='a'", "Ret"}},
    {"GlobalIsNeverFused", "global g; global h; h := 5; h := g",
     {"PushInteger i64=5", "StoreGlobalVar int=1 str='h'", "PushGlobalVar str='g'", "StoreGlobalVar int=1 str='h'"}},
    {"ConstantDeclarationStores", "proc P; const k = 3; endproc",
     {"Prepare int=1 str='P'", "StoreVarInteger i64=3 str='k'", "Ret"}},
};

// The lambda names each instantiation after its row, e.g. EmitsTheExpectedStore/IntegerIntoLocal.
INSTANTIATE_TEST_SUITE_P(Emission, StoreFusion, ::testing::ValuesIn(kStoreCases),
                         [](const auto &info) { return std::string(info.param.name); });

using Emission = CompilerFixture;

// The fused store at index 1 takes the literal's position rather than the assignment's. On the
// second line "  x := 'ab'; endproc" the closing quote is character 11, hence column 11.
TEST_F(Emission, FusedStoreKeepsThePushPosition)
{
    const QString source = QStringLiteral("proc P; local x;\r\n  x := 'ab'; endproc");
    compile(source);
    const TSimplifiedCode *store = script.Instructions().At(1);
    ASSERT_EQ(store->OpCode, inStoreVarString);
    // The literal's node ends at its closing quote.
    EXPECT_EQ(store->vDebugInfo, source.indexOf(QStringLiteral("';")) + 1);
    EXPECT_EQ(store->vRow, 2);
    EXPECT_EQ(store->vCol, 11);
}

// Because the label lands between the push and the store, the two are not fused. The listing keeps
// PushInteger and a plain StoreVar, and the jump's int=2 points at the store.
TEST_F(Emission, LabelBetweenPushAndStoreKeepsTheStoreAJumpTarget)
{
    TseRoutineInfo &routine = script.ScriptInfo().DeclareRoutine(QStringLiteral("P"), nullptr, false);
    script.SetCurrentRoutine(&routine);
    TseVariableInfo &x = script.DeclareVariable(QStringLiteral("x"), -1, 1, false, moNone);

    script.AppendInstruction(inJump);
    script.ReferenceLabel(QStringLiteral("Join"));
    script.AppendInstruction(inPushInteger)->valueInt64 = 5;
    script.DefineLabel(QStringLiteral("Join"));
    script.EmitStoreVar(x, false);

    EXPECT_EQ(Disassemble(script.FirstInstruction()),
              QStringList({"Jump int=2", "PushInteger i64=5", "StoreVar str='x'"}));
}

// Column 19 is the last character of "const k = 1; k := 2", the value 2, so the error is reported
// at the end of the assignment.
TEST_F(Emission, StoringIntoAConstantIsAnError)
{
    const QString source = QStringLiteral("const k = 1; k := 2");
    EXPECT_EQ(compileError(source),
              QStringLiteral("Cannot assign a value to constant 'k'.\r\nSource position: 1,19"));
}

// A global declared with moVar would need a by-reference global store. The emitter refuses to
// produce one and reports an internal error instead.
TEST_F(Emission, StoringIntoAByReferenceGlobalIsAnInternalError)
{
    TseVariableInfo &g = script.DeclareVariable(QStringLiteral("g"), -1, 1, true, moVar);
    script.AppendInstruction(inPushInteger);
    EXPECT_EQ(messageOf<EseCompileError>([&] { script.EmitStoreVar(g, false); }),
              QStringLiteral("Internal error: Trying to generate StoreGlobalVarRef(g).\r\nSource position: 1,1"));
}

// ---- labels ------------------------------------------------------------------

TEST_F(Emission, JumpsReachLabelsDefinedBeforeAndAfterThem)
{
    // Labels match regardless of case and emit no instruction, so FWD and back both resolve to
    // index 2. The first jump goes forward to the second Ret and the last jump goes back to it.
    EXPECT_EQ(compile(QStringLiteral("goto Fwd; ret; label FWD; label back; ret; goto Back")),
              QStringList({"Jump int=2", "Ret", "Ret", "Jump int=2"}));
}

TEST_F(Emission, LabelBeforeTheFirstInstructionTargetsIt)
{
    // A target of 0 is omitted from the listing like any zero field, so the test reads vInteger
    // directly.
    EXPECT_EQ(compile(QStringLiteral("label Top; ret; goto Top")), QStringList({"Ret", "Jump"}));
    EXPECT_EQ(script.Instructions().At(1)->vInteger, 0);
}

TEST_F(Emission, LabelAtTheEndTargetsOnePastTheLastInstruction)
{
    // A label after all code points one past the last instruction, at an index equal to the
    // instruction count.
    compile(QStringLiteral("goto Out; ret; label Out"));
    EXPECT_EQ(script.FirstInstruction()->vInteger, script.Instructions().Count());
}

// Ret is index 0 and Jump index 1. Referencing L before it exists returns 0; defining it at index
// 2 patches the earlier jump to 2, and the later reference as "l" gets 2 straight away.
TEST_F(Emission, ReferenceLabelAnswersTheTargetOnceDefined)
{
    script.AppendInstruction(inRet);
    script.AppendInstruction(inJump);
    EXPECT_EQ(script.ReferenceLabel(QStringLiteral("L")), 0);
    script.DefineLabel(QStringLiteral("L"));
    script.AppendInstruction(inJump);
    EXPECT_EQ(script.ReferenceLabel(QStringLiteral("l")), 2);
    EXPECT_EQ(script.Instructions().At(1)->vInteger, 2);
}

TEST_F(Emission, AnUndefinedLabelIsReportedOnceAtItsFirstReference)
{
    // Both jumps name M; the error is at the first of them, column 11.
    EXPECT_EQ(compileError(QStringLiteral("ret; goto M; goto M")),
              QStringLiteral("Unknown method ou subroutine: 'M'.\r\nSource position: 1,11"));
}

// In a debug script, a jump to a routine whose entry lies in another script gets no index:
// vInteger is -1, and the target is held as a pointer to that script's instruction.
TEST_F(Emission, DebugScriptJumpsToARoutineOfTheScriptItRunsIn)
{
    TseScript &running = scripter->Scripts().Add();
    running.SetSourceText(QStringLiteral("proc Helper; endproc"));
    running.Compile();
    TSimplifiedCode *entry = running.FirstInstruction();

    script.SetDebugScript(true);
    script.ScriptInfo().DeclareRoutine(QStringLiteral("Helper"), entry, false);
    compile(QStringLiteral("goto helper; ret"));

    const TSimplifiedCode *jump = script.FirstInstruction();
    EXPECT_EQ(jump->vInteger, -1);
    EXPECT_EQ(jump->vPointer.Instruction, entry);
}

// PushInteger is index 0, VarTest 1 and Ret 2, so the label defined afterwards as "match" resolves
// VarTest's int to 3, regardless of case.
TEST_F(Emission, VarTestJumpsToItsLabel)
{
    script.AppendInstruction(inPushInteger)->valueInt64 = 4;
    script.EmitVarTest(QStringLiteral("Match"), 1, -2, QStringLiteral("a"));
    script.AppendInstruction(inRet);
    script.DefineLabel(QStringLiteral("match"));
    EXPECT_EQ(Disassemble(script.FirstInstruction()),
              QStringList({"PushInteger i64=4", "VarTest byte=1 int=3 int2=-2 str='a'", "Ret"}));
}

// ---- compile-time stacks -------------------------------------------------------

TEST_F(Emission, StackElementsRecordTheirDepth)
{
    // A null element has Index -1, and the next element counts on from it, so it gets 0 rather
    // than 3.
    script.PushStack(stContext, engine::Value::makeInteger(7));
    script.PushStack(stContext, engine::Value::makeUString(QStringLiteral("x")));
    EXPECT_EQ(script.StackTop(stContext)->Index, 1);
    EXPECT_EQ(script.StackTop(stContext)->Previous->Index, 0);
    script.PushNullStack(stContext);
    EXPECT_EQ(script.StackTop(stContext)->Index, -1);
    EXPECT_TRUE(script.PeekStackIsNull(stContext));
    script.PushStack(stContext, engine::Value::makeInteger(1));
    EXPECT_EQ(script.StackTop(stContext)->Index, 0);

    // Elements come off in reverse order. Peeking at 7 leaves it in place, and popping it as a
    // boolean gives true.
    EXPECT_EQ(script.PopStackAsInteger(stContext), 1);
    EXPECT_TRUE(script.PopStack(stContext).isNull());
    EXPECT_EQ(script.PopStackAsString(stContext), QStringLiteral("x"));
    EXPECT_EQ(script.PeekStackAsInteger(stContext), 7);
    EXPECT_TRUE(script.PopStackAsBoolean(stContext));
    EXPECT_EQ(script.StackTop(stContext), nullptr);
    // The stacks are independent.
    script.PushStack(stTempVariables, engine::Value::makeDouble(2.5));
    EXPECT_EQ(script.StackTop(stPendingOperators), nullptr);
    EXPECT_EQ(script.PopStackAsFloat(stTempVariables), 2.5);
}

TEST_F(Emission, PoppingOrPeekingAnEmptyStackIsARuntimeError)
{
    // Every stack, when empty, raises a runtime error that names the stack, for popping, peeking
    // as an integer and peeking for null alike.
    const std::pair<TStackType, const char *> stacks[] = {
        {stPendingOperators, "stPendingOperators"},
        {stIdentifierList, "stIdentifierList"},
        {stContext, "stContext"},
        {stTempVariables, "stTempVariables"},
    };
    for (const auto &[stack, name] : stacks) {
        const QString expected = QStringLiteral("Empty stack when trying to pop element ") + QLatin1String(name);
        for (const auto &operation : std::vector<std::function<void()>>{
                 [&] { script.PopStack(stack); },
                 [&] { script.PeekStackAsInteger(stack); },
                 [&] { script.PeekStackIsNull(stack); },
             }) {
            // Reaching ADD_FAILURE would mean the operation returned without raising.
            try {
                operation();
                ADD_FAILURE() << name << ": nothing raised";
            } catch (const EseScripterRuntime &error) {
                EXPECT_EQ(error.OriginalMessage, expected);
            }
        }
    }
}

TEST_F(Emission, CompilingEmptiesTheStacks)
{
    // Elements left from direct calls are expected to be gone once a compile has run.
    script.PushStack(stIdentifierList, engine::Value::makeInteger(1));
    script.PushNullStack(stPendingOperators);
    compile(QStringLiteral("ret"));
    EXPECT_EQ(script.StackTop(stIdentifierList), nullptr);
    EXPECT_EQ(script.StackTop(stPendingOperators), nullptr);
}

// ---- member references ---------------------------------------------------------

TEST_F(Emission, MemberReferencesPackMemberClassAndKind)
{
    // The filler classes bring the count to five, so TTarget lands at index 5 and its class index
    // in the packed value is known.
    TseClasses &classes = scripter->Classes();
    while (classes.Count() < 5)
        classes.Add(QStringLiteral("TFiller%1").arg(classes.Count()));
    TseClass &target = classes.Add(QStringLiteral("TTarget"));
    ASSERT_EQ(target.Index(), 5);
    for (int i = 0; i < 4; ++i) {
        target.AddMethod(QStringLiteral("M%1").arg(i));
        target.AddProperty(QStringLiteral("P%1").arg(i));
    }

    TSimplifiedCode *call = script.AppendInstruction(inCallProc);
    call->vInteger2 = 99;
    script.StoreMethodRef(&target.Method(3), call);
    // vInteger3 packs the member index shifted left by 2, the class index shifted left by 17, and
    // the kind in the low two bits: 1 getter, 2 setter, 3 method. Method 3 of class 5 gives 12 +
    // 655360 + 3 = 655375. vInteger2 is cleared and vString2 takes the class name.
    EXPECT_EQ(call->vInteger3, (3 << 2) + (5 << 17) + 3);
    EXPECT_EQ(call->vInteger2, 0);
    EXPECT_EQ(call->vString2, QStringLiteral("TTarget"));

    script.StoreGetterRef(&target.Property(2), call);
    EXPECT_EQ(call->vInteger3, (2 << 2) + (5 << 17) + 1);
    script.StoreSetterRef(&target.Property(0), call);
    // Property 0 contributes nothing from the member index, leaving 655360 + 2 = 655362.
    EXPECT_EQ(call->vInteger3, (5 << 17) + 2);

    // Without a member only the kind is kept: the machine looks the name up.
    TSimplifiedCode *lateBound = script.AppendInstruction(inCallProc);
    script.StoreGetterRef(nullptr, lateBound);
    EXPECT_EQ(lateBound->vInteger3, 1);
    script.StoreSetterRef(nullptr, lateBound);
    EXPECT_EQ(lateBound->vInteger3, 2);
    script.StoreMethodRef(nullptr, lateBound);
    EXPECT_EQ(lateBound->vInteger3, 3);
    EXPECT_TRUE(lateBound->vString2.isEmpty());
}

// ---- instructions ----------------------------------------------------------------

TEST_F(Emission, InstructionsCarryTheScanningPosition)
{
    const QString source = QStringLiteral("ret;\r\n  goto L; label L");
    compile(source, loPositions | loRowCol);
    EXPECT_EQ(Disassemble(script.FirstInstruction(), loPositions | loRowCol),
              QStringList({"Ret pos=3 at=1,3", "Jump int=2 pos=14 at=2,8"}));
}

TEST_F(Emission, DetachedInstructionMovesBehindLaterCode)
{
    // Detaching unlinks the last instruction and lowers CodeLine, the index of the last
    // instruction, from 1 to 0. Attaching re-links it after whatever was appended in between, so
    // it ends up last at index 2.
    script.AppendInstruction(inRet);
    TSimplifiedCode *moved = script.AppendInstruction(inWithObject);
    EXPECT_EQ(script.CodeLine(), 1);
    EXPECT_EQ(script.DetachLastInstruction(), moved);
    EXPECT_EQ(script.CodeLine(), 0);
    EXPECT_EQ(script.FirstInstruction()->Next, nullptr);
    script.AppendInstruction(inSaveStackValue);
    script.AttachInstruction(moved);
    EXPECT_EQ(Disassemble(script.FirstInstruction()), QStringList({"Ret", "SaveStackValue", "WithObject"}));
    EXPECT_EQ(script.LastInstruction(), moved);
    EXPECT_EQ(script.CodeLine(), 2);
}

} // namespace
