// The language-neutral source editor: its default texts, the refactoring
// counter and the search in the upper-case copy of the source.

#include "engine/compiler/script_refactor.h"

#include "engine/compiler/testsupport/compiler_fixture.h"

using namespace testsupport;

namespace {

// The least an editor must say; everything else is the base's.
class TPlainRefactor : public TseScriptRefactor {
public:
    using TseScriptRefactor::TseScriptRefactor;
    // These three are the pure virtuals of the base. Every other hook keeps the base's behaviour
    // under test.
    bool IsStatementTerminator(QChar c) const override { return c == QLatin1Char(';'); }
    QString BuildMethodHeader(const TseMethod &method) const override { return method.Name(); }
    QString BuildPropertyDeclaration(const TseProperty &property) const override { return property.Name(); }
};

// The fixture supplies `script` and `scripter`, used below.
class ScriptRefactor : public CompilerFixture {
protected:
    // The editor is bound to the fixture's script but is not that script's own editor. Its
    // upper-case copy therefore changes only when a test calls SourceChanged or when it is first
    // built.
    TPlainRefactor editor{&script};
};

TEST_F(ScriptRefactor, PropertyIndexListsNameEveryIndex)
{
    TseClass &entry = scripter->Classes().Add(QStringLiteral("TGrid"));
    const struct {
        int indexes;
        const char *list;
    } cases[] = {{0, ""}, {1, "Index"}, {2, "Index0;Index1"}, {3, "Index0;Index1;Index2"}};
    for (const auto &row : cases) {
        TseProperty &property = entry.AddProperty(QStringLiteral("P%1").arg(row.indexes));
        property.IndexCount = row.indexes;
        EXPECT_EQ(editor.BuildPropertyArgs(property), QString::fromLatin1(row.list)) << row.indexes;
    }
    // The base has no method argument syntax, so a registered method gets an empty list.
    EXPECT_EQ(editor.BuildMethodArgs(entry.AddMethod(QStringLiteral("M"))), QString());
}

TEST_F(ScriptRefactor, DottedNamesAreOneIdentifier)
{
    // Both "." and "_" pass, so a dotted name such as "a.b_c" scans as one identifier.
    for (QChar c : QStringLiteral("azAZ09._"))
        EXPECT_TRUE(editor.IsIdentifierChar(c)) << QString(c).toStdString();
    for (QChar c : QStringLiteral("- ;(\u00e7"))
        EXPECT_FALSE(editor.IsIdentifierChar(c)) << QString(c).toStdString();
}

TEST_F(ScriptRefactor, BaseEditorChangesNothing)
{
    // The CR LF splits the text into the two source lines checked below.
    script.SetSourceText(QStringLiteral("global a;\r\nproc P; endproc"));
    // The base DeclareRoutine inserts nothing and reports position 0.
    EXPECT_EQ(editor.DeclareRoutine(QStringLiteral("OnClick")), 0);
    editor.AddUsedUnit(QStringLiteral("Unit1"));
    editor.UpdateFormHeader(QStringLiteral("TForm1"), QStringLiteral("f.xfm"));
    EXPECT_EQ(script.SourceCode(), (QStringList{"global a;", "proc P; endproc"}));
    // A script without an editor declares nothing either.
    EXPECT_EQ(script.DeclareRoutineInSource(QStringLiteral("OnClick")), 0);
}

TEST_F(ScriptRefactor, SearchesTheUpperCaseSourceFromAPosition)
{
    script.SetSourceText(QStringLiteral("proc a;\r\nendproc; Proc b;"));
    // Case is folded but the CR LF stays, so positions match the joined source.
    EXPECT_EQ(editor.UpcaseSource(), QStringLiteral("PROC A;\r\nENDPROC; PROC B;"));
    // Worked cases: from 2 the next "PROC" is the one inside "ENDPROC", which starts at 10, so it
    // is found at 13. From 20 no later "PROC" exists. Lower-case "proc" never matches the
    // upper-case copy. Empty text matches at the start.
    const struct {
        const char *text;
        int start;
        int found;
    } cases[] = {
        {"PROC", 0, 0},   {"PROC", -3, 0},   {"PROC", 1, 1},  {"PROC", 2, 13},
        {"PROC", 19, 19}, {"PROC", 20, 0},   {"B;", 24, 24},  {"B;", 25, 0},
        {"proc", 1, 0},   {"ENDPROC", 1, 10}, {"", 1, 1},     {"MISSING", 1, 0},
    };
    for (const auto &row : cases)
        EXPECT_EQ(editor.FindInSource(QString::fromLatin1(row.text), row.start), row.found)
            << row.text << " from " << row.start;

    // The copy is kept until the script says its source changed (a script
    // tells its own editor; this one is on its own).
    script.SetSourceText(QStringLiteral("global proc;"));
    // The copy is still "PROC A;...", so the hit is at 1 even though the script now reads "global
    // proc;".
    EXPECT_EQ(editor.FindInSource(QStringLiteral("PROC"), 1), 1);
    editor.SourceChanged();
    // After the rebuild the copy is "GLOBAL PROC;", so "PROC" starts at 8.
    EXPECT_EQ(editor.FindInSource(QStringLiteral("PROC"), 1), 8);
}

TEST_F(ScriptRefactor, FoldsOnlyAsciiSoPositionsStay)
{
    // A full Unicode fold turns "ß" into "SS" and moves everything after it.
    editor.SourceChanged();
    script.SetSourceText(QStringLiteral("global stra\u00dfe; global ziel;"));
    // "global straße; global ziel;" keeps "ß" as one character, so "ZIEL" sits at 23. Folding it
    // to "SS" would put it at 24.
    EXPECT_EQ(editor.FindInSource(QStringLiteral("ZIEL"), 1), 23);
}

TEST_F(ScriptRefactor, EditsRaiseTheScriptsRefactoringCounter)
{
    EXPECT_FALSE(script.Refactoring());
    {
        // Each batch raises the counter once, so the script stays refactoring until both
        // destructors have run.
        TRefactorBatch outer(editor);
        TRefactorBatch inner(editor);
        EXPECT_TRUE(script.Refactoring());
    }
    EXPECT_FALSE(script.Refactoring());
    // An EndRefactor with no matching BeginRefactor still leaves the script not refactoring.
    editor.EndRefactor();
    EXPECT_FALSE(script.Refactoring());

    // Without a script, BeginRefactor does nothing and the source is empty. A one-character search
    // then fails the fit check and returns 0.
    TPlainRefactor detached(nullptr);
    detached.BeginRefactor();
    EXPECT_EQ(detached.SourceCode(), nullptr);
    EXPECT_EQ(detached.FindInSource(QStringLiteral("A"), 1), 0);
    EXPECT_EQ(detached.DeclareRoutine(QStringLiteral("P")), 0);
}

} // namespace
