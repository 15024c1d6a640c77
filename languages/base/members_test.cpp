// Member chains and calls on registered classes, default instances, class
// references, casts, with statements, by-reference arguments, the late-bound
// class and the unknown-element hook.

#include "languages/base/registry_view.h"
#include "languages/base/testsupport/base_fixture.h"
#include "languages/base/testsupport/host_classes.h"

using namespace baselang_test;

namespace {

// Parameterized fixture: each ListingCase gives a test name, a source and the disassembly its
// compiled code must match, instruction for instruction and in order.
class Members : public BaseLanguageTest, public ::testing::WithParamInterface<ListingCase> {
protected:
    // Host classes are registered before every case because the sources use TPoint and THost's
    // default-instance members. Going by the packing rule, TPoint is class index 3, matching
    // PushClass int=3, and THost is 4.
    void SetUp() override { RegisterTestHostClasses(*scripter); }
};

// In ScriptRoutineCalls, Jump int=6 skips the routine bodies at instructions 1 to 5 and lands on
// main's Prepare. Call int=1 and int=3 are the indexes of P's and F's Prepare instructions.
TEST_P(Members, CompileToTheListing)
{
    // Worked packing: Move's 393219 is 3 shl 17 (393216) + 0 shl 2 + 3, a call of member 0 of
    // class 3. Swap's 393227 is 393216 + 2 shl 2 + 3, member 2. X reads as 393217 and writes as
    // 393218. Items, member 3, reads as 393229 and writes as 393230.
    EXPECT_EQ(compile(QString::fromUtf8(GetParam().source)), GetParam().listing);
}

// Generated from the compiler's output and checked by hand against the
// lookup order and the code of each kind of element. A packed member
// reference is member index shl 2 + class index shl 17 + kind (1 read,
// 2 write, 3 call); the kind alone marks a member resolved by name.
const ListingCase kMemberCases[] = {
    {"PropertyWrite", "var p: TPoint; begin p.X := 5; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushInteger i64=5", "PushGlobalVar str='p'", "CallProc byte=255 int=-1 int3=393218 str='X' str2='TPoint'", "PushVar str='Result'", "Ret"}},
    {"PropertyRead", "var p: TPoint; x; begin x := p.X; end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='p'", "CallProc int=-1 int3=393217 str='X' str2='TPoint'", "PushOutput", "StoreGlobalVar int=1 str='x'", "PushVar str='Result'", "Ret"}},
    {"MethodCallStatement", "var p: TPoint; begin p.Move(1, 2); end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='p'", "PushInteger i64=1", "PushInteger i64=2", "CallProc byte=2 small=1 int=-1 int3=393219 str='Move' str2='TPoint'", "PushVar str='Result'", "Ret"}},
    {"ByValueArgumentsBecomePlainPushes", "var p: TPoint; a, b; begin p.Move(a, b); end",
     {"GlobalPrepare int=3", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='p'", "PushGlobalVar int=1 str='a'", "PushGlobalVar int=2 str='b'", "CallProc byte=2 small=1 int=-1 int3=393219 str='Move' str2='TPoint'", "PushVar str='Result'", "Ret"}},
    {"ByReferenceArgumentStaysAReference", "var p: TPoint; a, b; begin p.Swap(a, b); end",
     {"GlobalPrepare int=3", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='p'", "PushGlobalVar int=1 str='a'", "PushGlobalVarByRef int=2 str='b'", "CallProc byte=2 small=1 int=-1 int3=393227 str='Swap' str2='TPoint'", "PushVar str='Result'", "Ret"}},
    {"MethodResultChained", "var p: TPoint; x; begin x := p.Clone.Clone.X; end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='p'", "CallProc small=1 int=-1 int3=393223 str='Clone' str2='TPoint'", "PushOutput", "CallProc int=-1 int3=1 str='Clone'", "PushOutput", "CallProc int=-1 int3=1 str='X'", "PushOutput", "StoreGlobalVar int=1 str='x'", "PushVar str='Result'", "Ret"}},
    {"DefaultArgumentsMayBeLeftOut", "var p: TPoint; x; begin x := p.Add(1); x := p.Add(1, 2); end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='p'", "PushInteger i64=1", "CallProc byte=1 small=1 int=-1 int3=393231 str='Add' str2='TPoint'", "PushOutput", "StoreGlobalVar int=1 str='x'", "PushGlobalVar str='p'", "PushInteger i64=1", "PushInteger i64=2", "CallProc byte=2 small=1 int=-1 int3=393231 str='Add' str2='TPoint'", "PushOutput", "StoreGlobalVar int=1 str='x'", "PushVar str='Result'", "Ret"}},
    {"IndexedProperty", "var p: TPoint; x; begin p.Items[1] := p.Items[2]; end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='p'", "PushInteger i64=2", "CallProc int=-1 int1=1 int3=393229 str='Items' str2='TPoint'", "PushOutput", "PushGlobalVar str='p'", "PushInteger i64=1", "CallProc byte=255 int=-1 int1=1 int3=393230 str='Items' str2='TPoint'", "PushVar str='Result'", "Ret"}},
    {"LateBoundMemberCalls", "var o, a; begin o.Foo(a); o.Bar := 1; o.Baz; a := o.Qux[2].Zip; end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='o'", "PushGlobalVarByRef int=1 str='a'", "CallProc byte=1 small=1 int=-1 int3=3 str='Foo'", "PushInteger i64=1", "PushGlobalVar str='o'", "CallProc byte=255 int=-1 int3=2 str='Bar'", "PushGlobalVar str='o'", "CallProc small=1 int=-1 int3=3 str='Baz'", "PushGlobalVar str='o'", "PushInteger i64=2", "CallProc int=-1 int1=1 int3=1 str='Qux'", "PushOutput", "CallProc int=-1 int3=1 str='Zip'", "PushOutput", "StoreGlobalVar int=1 str='a'", "PushVar str='Result'", "Ret"}},
    {"HostDefaultInstanceMembers", "var a; begin Emit(a); Counter := 2; a := Counter; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "PushGlobalVar str='a'", "CallProc byte=1 small=1 int=1 int3=524291 str='Emit' str2='THost'", "PushInteger i64=2", "CallProc byte=255 int=1 int3=524290 str='Counter' str2='THost'", "CallProc int=1 int3=524289 str='Counter' str2='THost'", "PushOutput", "StoreGlobalVar str='a'", "PushVar str='Result'", "Ret"}},
    {"ClassReferences", "var q; begin q := TPoint.Create; q := TPoint; q := TPoint.Count; end",
     {"GlobalPrepare int=1", "Prepare int=1 str='___MAIN___'", "CallClassProc small=1 int=3 int3=393239 str='Create' str2='TPoint'", "PushOutput", "StoreGlobalVar str='q'", "PushClass int=3 str='TPoint'", "StoreGlobalVar str='q'", "CallClassProc int=3 int3=393233 str='Count' str2='TPoint'", "PushOutput", "StoreGlobalVar str='q'", "PushVar str='Result'", "Ret"}},
    {"CastAndAs", "var o, y; begin TPoint(o).X := 1; y := o as TPoint; y := TPoint(o).Clone as TPoint; end",
     {"GlobalPrepare int=2", "Prepare int=1 str='___MAIN___'", "PushInteger i64=1", "PushGlobalVar str='o'", "CallProc byte=255 int=-1 int3=393218 str='X' str2='TPoint'", "PushGlobalVar str='o'", "CastClass int=3 str='TPoint'", "StoreGlobalVar int=1 str='y'", "PushGlobalVar str='o'", "CallProc small=1 int=-1 int3=393223 str='Clone' str2='TPoint'", "PushOutput", "CastClass int=3 str='TPoint'", "StoreGlobalVar int=1 str='y'", "PushVar str='Result'", "Ret"}},
    {"WithObjectMembers", "var p: TPoint; y; begin with p do begin X := 3; y := X; Move(1, 2); end; end",
     {"GlobalPrepare int=2", "Prepare int=2 str='___MAIN___'", "PushGlobalVar str='p'", "StoreVar int=1 str='#With1'", "PushInteger i64=3", "WithObject int=1 str='#With1'", "CallProc byte=255 int=-1 int3=393218 str='X' str2='TPoint'", "WithObject int=1 str='#With1'", "CallProc int=-1 int3=393217 str='X' str2='TPoint'", "PushOutput", "StoreGlobalVar int=1 str='y'", "PushInteger i64=1", "PushInteger i64=2", "WithObject int=1 str='#With1'", "CallProc byte=2 small=1 int=-1 int3=393219 str='Move' str2='TPoint'", "PushVar str='Result'", "Ret"}},
    {"ScriptRoutineCalls", "procedure P(a; var b); begin end; function F(a); begin end; var x; begin P(x, x); x := F(x) + F(1); end",
     {"Jump int=6", "Prepare str='P'", "Ret", "Prepare int=1 str='F'", "PushVar str='Result'", "Ret", "Prepare int=2 str='___MAIN___'", "PushVar int=1 str='x'", "PushVarByRef int=1 str='x'", "Call byte=2 int=1 str='P'", "PushVar int=1 str='x'", "Call byte=1 int=3 str='F'", "PushOutput", "PushInteger i64=1", "Call byte=1 int=3 str='F'", "PushOutput", "OperAdd", "StoreVar int=1 str='x'", "PushVar str='Result'", "Ret"}},
    {"IndexedVariables", "var a: array[3]; x; begin a[1] := 2; x := a[1]; x := a[1][2]; x := a[1, 2]; end",
     {"GlobalPrepare int=2", "PushInteger i64=3", "InitArray int=1", "StoreGlobalVar str='a'", "Drop int=1", "Prepare int=1 str='___MAIN___'", "PushInteger i64=2", "PushInteger i64=1", "StoreGlobalIdxVar byte=1 str='a'", "PushInteger i64=1", "PushGlobalIdxVar byte=1 str='a'", "StoreGlobalVar int=1 str='x'", "PushInteger i64=1", "PushInteger i64=2", "PushGlobalIdxVar byte=2 str='a'", "StoreGlobalVar int=1 str='x'", "PushInteger i64=1", "PushInteger i64=2", "PushGlobalIdxVar byte=2 str='a'", "StoreGlobalVar int=1 str='x'", "PushVar str='Result'", "Ret"}},
    {"IndexedByReferenceArgument", "procedure P(var v); begin v[0] := 1; end; begin end",
     {"Jump int=6", "Prepare str='P'", "PushInteger i64=1", "PushInteger", "StoreIdxVarRef byte=1 int=-1 str='v'", "Ret", "Prepare int=1 str='___MAIN___'", "PushVar str='Result'", "Ret"}},
};

// Writes push the value before the object and indexes, while calls push the object before their
// arguments. Inside a with block the arguments come before WithObject. After a result whose class
// is unknown, the chained members (the second Clone, Zip) carry the kind alone. A cast such as
// TPoint(o) emits nothing by itself and only gives the member its class, whereas "as" emits
// CastClass. Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(BaseLanguage, Members, ::testing::ValuesIn(kMemberCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Parameterized fixture for compile errors: each ErrorCase holds the whole message, ending in
// "@row,column" for where the compiler stopped.
class MemberErrors : public BaseLanguageTest, public ::testing::WithParamInterface<ErrorCase> {
protected:
    // The same host classes as Members, so TPoint's members ReadOnly, WriteOnly, Items, Add and
    // Swap resolve and their own checks can fail.
    void SetUp() override { RegisterTestHostClasses(*scripter); }
};

TEST_P(MemberErrors, AreReportedWhereTheyOccur)
{
    // compileError returns the message text. An empty string means the source compiled, which the
    // with-cast check below relies on.
    EXPECT_EQ(compileError(QString::fromUtf8(GetParam().source)), QString::fromUtf8(GetParam().error));
}

// The sources break lines with "\r\n", so the statement sits on row 2. The column lies just past
// the offending element, including any argument list. In "begin p.ReadOnly := 1; end" the name
// spans columns 9 to 16, giving @2,17. In "begin x := p.Move(1, 2); end" the closing parenthesis
// is column 23, giving @2,24. TPoint(1, 2), with two arguments, is not taken as a cast but
// reported as an unknown routine.
const ErrorCase kMemberErrors[] = {
    {"PropertyWithoutSetter", "var p: TPoint;\r\nbegin p.ReadOnly := 1; end",
     "Property 'ReadOnly' cannot be written @2,17"},
    {"PropertyWithoutGetter", "var p: TPoint; x;\r\nbegin x := p.WriteOnly; end",
     "Property 'WriteOnly' cannot be read @2,23"},
    {"IndexedPropertyWithoutIndexes", "var p: TPoint; x;\r\nbegin x := p.Items; end",
     "Invalid array indexing for property 'Items'. Expected 1 dimensions @2,19"},
    {"PropertyAsStatement", "var p: TPoint;\r\nbegin p.X; end",
     "Property 'X' cannot be called as a method @2,10"},
    {"ProcedureAsValue", "var p: TPoint; x;\r\nbegin x := p.Move(1, 2); end",
     "Method 'Move' not result any value @2,24"},
    {"NonObjectResultChained", "var p: TPoint; x;\r\nbegin x := p.Add(1).X; end",
     "Method 'Add' not result an object @2,20"},
    {"MethodWithoutCallback", "var p: TPoint; x;\r\nbegin x := p.Undefined; end",
     "Method 'Undefined' was not defined @2,23"},
    {"AssignToMethod", "var p: TPoint;\r\nbegin p.Clone := 1; end",
     "Assign to method 'Clone' is not allowed @2,14"},
    {"NotEnoughWithDefaults", "var p: TPoint; x;\r\nbegin x := p.Add(); end",
     "Not enough actual parameters for method 'Add'. Expected 1 to 2 parameters @2,19"},
    {"NotEnoughArguments", "var p: TPoint;\r\nbegin p.Move(1); end",
     "Not enough actual parameters for method 'Move'. Expected 2 parameters @2,16"},
    {"TooManyArguments", "var p: TPoint;\r\nbegin p.Move(1, 2, 3); end",
     "Too many parameters for method 'Move'. Expected 2 parameters @2,22"},
    {"ExpressionForByReferenceArgument", "var p: TPoint; a;\r\nbegin p.Swap(a, a + 1); end",
     "Method 'Swap' expects variable reference @2,16"},
    {"IndexedMethodResult", "var p: TPoint; x;\r\nbegin x := p.Clone()[1]; end",
     "Method indexation as an array is not supported @2,24"},
    {"NotEnoughForSubroutine", "procedure P(a, b); begin end;\r\nbegin P(1); end",
     "Not enough actual parameters for subroutine 'P'. Expected 2 parameters @2,11"},
    {"TooManyForSubroutine", "procedure P(a); begin end;\r\nbegin P(1, 2); end",
     "Too many parameters for subroutine 'P'. Expected 1 parameters @2,14"},
    {"ExpressionForVarParameter", "procedure P(a; var b); begin end;\r\nvar x;\r\nbegin P(x, 2); end",
     "Subroutine 'P' expects variable reference @3,11"},
    {"IndexedRoutineResult", "function F; begin end;\r\nvar x;\r\nbegin x := F[1]; end",
     "Call indexation as an array is not supported @3,16"},
    {"UnknownMemberMethod", "var p: TPoint;\r\nbegin p.Zap(1); end",
     "Unknown member method: 'Zap' @2,15"},
    {"UnknownMemberIdentifier", "var p: TPoint; x;\r\nbegin x := p.Zap; end",
     "Unknown member identifier: 'Zap' @2,17"},
    {"MemberMethodWithoutObject", "function F; begin end;\r\nvar x;\r\nbegin F.Go(1); end",
     "Object required to access member method: 'Go' @3,14"},
    {"MemberWithoutObject", "function F; begin end;\r\nvar x;\r\nbegin x := F.Go; end",
     "Object required to access member: 'Go' @3,16"},
    {"UnknownRoutine", "begin Nope(1); end",
     "Unknown method or routine: 'Nope' @1,14"},
    {"UnknownIdentifier", "var x;\r\nbegin x := nope; end",
     "Unknown identifier or variable is not declared: 'nope' @2,16"},
    {"WithOnAValueWithoutClass", "function F; begin end;\r\nbegin with F do F; end",
     "Object required in \"with\" clause @2,12"},
    {"CastWithoutObject", "function F; begin end;\r\nvar x;\r\nbegin x := F as TPoint; end",
     "Object required to cast to 'TPoint' @3,22"},
    {"VariableCalledWithArguments", "var x;\r\nbegin x(1); end",
     "Unknown method or routine: 'x' @2,11"},
    {"ClassNameWithTwoArguments", "var x;\r\nbegin x := TPoint(1, 2); end",
     "Unknown method or routine: 'TPoint' @2,24"},
};

// Each generated test is named after its case.
INSTANTIATE_TEST_SUITE_P(BaseLanguage, MemberErrors, ::testing::ValuesIn(kMemberErrors),
                         [](const auto &info) { return std::string(info.param.name); });

// Plain fixture for checks that need scripter options, the unknown-element hook or the compiled
// script's symbols rather than one fixed listing.
class MemberTest : public BaseLanguageTest {
protected:
    // Registers the same host classes, since these checks also use TPoint and THost.
    void SetUp() override { RegisterTestHostClasses(*scripter); }
};

} // namespace

TEST_F(MemberTest, WithObjectOfUnknownClassIsRefused)
{
    // An object variable declared without a class cannot open a with block, because its members
    // could not be resolved. The expected message itself contains a "\r\n".
    EXPECT_EQ(compileError(QStringLiteral("var o;\r\nbegin with o do o := 1; end")),
              QStringLiteral("Undefined class in \"with\" clause. \r\nCast the expression to a known class or use a "
                             "variable that was declared with a defined class @2,12"));
    // A cast names the class, so the same object is accepted.
    EXPECT_EQ(compileError(QStringLiteral("var o;\r\nbegin with TPoint(o) do X := 1; end")), QString());
}

// "with p, q" opens #With1 for p and #With2 for q, each typed with its variable's declared class.
// The later "with p" starts only after both are closed.
TEST_F(MemberTest, EveryOpenWithObjectHasItsOwnHiddenVariableAndALaterWithReusesThem)
{
    compile(QStringLiteral("var p, q: TPoint;\r\nbegin with p, q do X := 1; with p do X := 2; end"));
    // The hidden with variables are locals of the main routine, so they are looked up there.
    const TseRoutineInfo *main = script.ScriptInfo().MainRoutine;
    ASSERT_NE(main, nullptr);
    for (const char *name : {"#With1", "#With2"}) {
        const TseVariableInfo *variable = main->VariableByName(QLatin1String(name));
        ASSERT_NE(variable, nullptr) << name;
        EXPECT_EQ(variable->DeclaredClassName(), QStringLiteral("TPoint"));
    }
    // The second with statement holds its object where the first one's
    // outer object was: a long block of them keeps the frame small.
    EXPECT_EQ(main->VariableByName(QStringLiteral("#With3")), nullptr);
    // Disassembling from the first instruction gives the listing of the whole program.
    const QStringList listing = Disassemble(script.FirstInstruction());
    // Two stores into #With1: one for p in the first statement and one for p in the second, which
    // reuses that slot.
    EXPECT_EQ(listing.filter(QStringLiteral("StoreVar int=1 str='#With1'")).size(), 2);
    // The innermost with object answers first.
    EXPECT_TRUE(listing.contains(QStringLiteral("WithObject int=2 str='#With2'")));
}

// With DeferObjectResolution set, even members of a typed variable are left for run time.
TEST_F(MemberTest, DeferredObjectResolutionCompilesMembersByName)
{
    scripter->DeferObjectResolution = true;
    const QStringList listing = compile(QStringLiteral("var p: TPoint;\r\nbegin p.Anything(1); end"));
    // The call is packed as kind 3 alone, with no member or class index, so the undeclared
    // Anything compiles instead of failing as in UnknownMemberMethod.
    EXPECT_TRUE(listing.contains(QStringLiteral("CallProc byte=1 small=1 int=-1 int3=3 str='Anything'")));
}

TEST_F(MemberTest, UnknownElementHookMayRegisterTheElementAndAskAgain)
{
    // Every context the hook receives is copied here, so the number, order and contents of the
    // calls can be checked afterwards.
    std::vector<TElementContext> seen;
    scripter->OnUnknownElement = [&seen](TseCustomScripter &sender, TElementContext &context) {
        seen.push_back(context);
        // Only "Magic" is registered. Any other name stays unknown and produces the usual error.
        if (context.ElementName == QLatin1String("Magic")) {
            // Adding the method to THost makes Magic resolve as a default-instance member. As
            // THost's member 1 it packs to 4 shl 17 + 1 shl 2 + 3 = 524295, which the listing
            // check expects.
            TseMethod &method = sender.Classes().ClassByName(QStringLiteral("THost"))->AddMethod(QStringLiteral("Magic"));
            // A method without a callback fails as "was not defined" (see MethodWithoutCallback),
            // so an empty one is set. The test only compiles and never runs it.
            method.Proc = [](TseVirtualMachine &) {};
            // Two arguments, so the call Magic(1, 2) passes the argument-count check.
            method.ArgCount = 2;
            method.ResultDataType = engine::tkVariant;
            // Asks the compiler to look the name up again once the hook returns, which then finds
            // the new method.
            context.RepeatChecking = true;
        }
    };
    const QStringList listing = compile(QStringLiteral("var x;\r\nbegin x := Magic(1, 2); end"));
    // The undeclared p is reported at its own position, column 13 just past "p", and not at the
    // member Q.
    EXPECT_EQ(compileError(QStringLiteral("var x;\r\nbegin x := p.Q; end")),
              QStringLiteral("Unknown identifier or variable is not declared: 'p' @2,13"));
    EXPECT_TRUE(listing.contains(QStringLiteral("CallProc byte=2 small=1 int=1 int3=524295 str='Magic' str2='THost'")));
    // Two hook calls across both compiles: Magic once, found on the repeated lookup, and p once.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].ElementName, QStringLiteral("Magic"));
    EXPECT_TRUE(seen[0].HasArgList);
    EXPECT_FALSE(seen[0].HasUpnode);
    // Magic(1, 2) is read for its value, with two arguments and no indexes. No object stands
    // before it, so there is no upnode and no current class.
    EXPECT_EQ(seen[0].Operation, doRead);
    EXPECT_EQ(seen[0].ArgCount, 2);
    EXPECT_EQ(seen[0].IdxCount, 0);
    EXPECT_EQ(seen[0].CurrentClass, nullptr);
    // An undeclared "p" reaches the hook too; its member is never looked up.
    EXPECT_EQ(seen[1].ElementName, QStringLiteral("p"));
    EXPECT_TRUE(seen[1].HasSubNode);
    // Asked once only: an element still unknown after the hook is an error.
    seen.clear();
    // "Other" is undeclared, so the hook sees both of its indexes. The error column 23 is just
    // past the closing bracket.
    EXPECT_EQ(compileError(QStringLiteral("var x;\r\nbegin x := Other[1, 2]; end")),
              QStringLiteral("Unknown identifier or variable is not declared: 'Other' @2,23"));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].IdxCount, 2);
}

TEST_F(MemberTest, UndeclaredAssignmentTargetsBecomeLocalsUnlessDeclarationIsExplicit)
{
    // Listing entry 2 follows the Jump and P's Prepare. The undeclared target has become a local
    // of P and is stored with StoreVarInteger.
    EXPECT_EQ(compile(QStringLiteral("procedure P; begin fresh := 1; end;\r\nbegin end")).at(2),
              QStringLiteral("StoreVarInteger i64=1 str='fresh'"));
    // OptionExplicit turns that implicit local into an undeclared-identifier error at column 25,
    // just past "fresh".
    scripter->OptionExplicit = true;
    EXPECT_EQ(compileError(QStringLiteral("procedure P; begin fresh := 1; end;\r\nbegin end")),
              QStringLiteral("Unknown identifier or variable is not declared: 'fresh' @1,25"));
}

TEST_F(MemberTest, StatementWordsYieldToDeclaredNames)
{
    // A routine named Break is called, not taken for the statement word.
    const QStringList listing = compile(QStringLiteral("procedure Break; begin end;\r\nbegin Break; end"));
    // Call int=1 targets Break's Prepare, the instruction after the leading Jump.
    EXPECT_TRUE(listing.contains(QStringLiteral("Call int=1 str='Break'")));
    // Statement words are no values, and value words no statements: Null
    // is a word only; True is also the scripter's global constant.
    EXPECT_EQ(compileError(QStringLiteral("var x;\r\nbegin x := Exit; end")),
              QStringLiteral("Unknown identifier or variable is not declared: 'Exit' @2,16"));
    EXPECT_EQ(compileError(QStringLiteral("begin\r\n  Null;\r\nend")),
              QStringLiteral("Unknown identifier or variable is not declared: 'Null' @2,7"));
    // As a statement, True hits the same check as p.X in PropertyAsStatement.
    EXPECT_EQ(compileError(QStringLiteral("begin\r\n  True;\r\nend")),
              QStringLiteral("Property 'True' cannot be called as a method @2,7"));
}

TEST_F(MemberTest, LateBoundClassBelongsToNoScripter)
{
    // Neither the late-bound class object nor its name is found in this scripter's class list.
    EXPECT_EQ(scripter->Classes().IndexOf(&baselang::LateBoundClass()), -1);
    EXPECT_EQ(scripter->Classes().ClassByName(QStringLiteral("LateBoundClass")), nullptr);
}
