// The grammar texts of the three script languages, loaded as the languages
// load them, against small programs written the way scripts are written.

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

using namespace parser_test;

namespace {

// Covers much of the Base grammar in one program. It has declarations, a forward procedure, for,
// if/else, while, repeat, case with else, try/except and with. It also has a hex constant, a
// string with a doubled quote followed by #13#10, and three comment forms. repeatCount and
// Items.Repeat check that neither a keyword prefix nor a member name is read as repeat.
const char *const kBaseProgram = R"(program Demo;
uses Classes, SysUtils;

const Limit = 10;
var
  total, i: Integer;
  repeatCount: Integer;
  names: array [0..10] of String;

function Square(x: Integer): Integer;
begin
  Result := x * x;
end;

procedure Report(var count: Integer; title: String);
var line: String;
begin
  line := title + ': ' + IntToStr(count); // shown in the log
  ShowMessage(line);
  count := count + 1;
end;

procedure Later; forward;

begin
  total := 0;
  repeatCount := $FF;
  for i := 1 to Limit do
    total := total + Square(i) * 2 - (i mod 3);
  if (total > 100) and not (total = 385) then
    Report(total, 'big')
  else
  begin
    Report(total, 'it''s small'#13#10);
  end;
  while total > 0 do total := total div 2;
  repeat
    total := total + 1;
  until total >= 3;
  case total of
    1, 2: total := 0;
    3: begin total := 10; end;
  else
    total := -1;
  end;
  try
    Query.Open;
    Items.Repeat := 2;
    names[0] := Format('%d', [total, 1.5e3]);
  except
    ShowMessage('failed');
  end;
  /* a block comment */ (* and another *)
  with Query do First;
end.)";

// Kestrel puts blocks in braces and ends statements with semicolons. This program covers for with
// to and downto, do ... while, case ... of with a braced body, try/except, and an assignment to a
// variable named end. RealisticProgramsParse expects all of it to parse.
const char *const kKestrelProgram = R"(uses Classes;

var total, i: Integer;

function Square(x: Integer): Integer
{ Result = x * x; }

void Report(var count: Integer; title: String)
{ count = count + 1;
  ShowMessage(title + ': ' + IntToStr(count)); // shown in the log
}

{ total = 0;
  for (i = 1 to 10) total = total + Square(i);
  for ( i = 10 downto 1 ) total = total - 1;
  if (total == 385 && total > 0) Report(total, 'big') else Report(total, 'small');
  while (total > 0) total = total div 2;
  do { total = total + 1; } while (total >= 3);
  case total of {1, 2: total = 0; }
  try { Query.Open; } except { ShowMessage('failed'); } }
  end = 1;
}
)";

// Every line ends in CRLF, the last one included. The program covers ', REM and # comments, a
// string with a doubled quote, and If/ElseIf/Else blocks. It also has a one-line If whose
// statements are separated by colons, the Do and While loop forms, Select Case, Try/Catch and a
// 0xFF literal.
const char *const kBasicProgram = "Imports Classes\r\n"
                                  "Dim total As Integer = 0\r\n"
                                  "Const Limit = 10\r\n"
                                  "\r\n"
                                  "Function Square(x As Integer) As Integer\r\n"
                                  "  Square = x * x\r\n"
                                  "End Function\r\n"
                                  "\r\n"
                                  "Private Sub Report(ByRef count, title As String)\r\n"
                                  "  count = count + 1 ' counted\r\n"
                                  "  ShowMessage(title & \": \" & \"it\"\"s\")\r\n"
                                  "End Sub\r\n"
                                  "\r\n"
                                  "REM the main part\r\n"
                                  "For i = 1 To Limit Step 2\r\n"
                                  "  total = total + Square(i)\r\n"
                                  "Next\r\n"
                                  "If total > 100 Then\r\n"
                                  "  Report(total, \"big\")\r\n"
                                  "ElseIf total > 10 Then\r\n"
                                  "  Report(total, \"middle\")\r\n"
                                  "Else\r\n"
                                  "  Report(total, \"small\")\r\n"
                                  "End If\r\n"
                                  "If total = 0 Then total = 1 : total = 2 Else total = 3\r\n"
                                  "Do Until total > 3\r\n"
                                  "  total = total + 1\r\n"
                                  "Loop\r\n"
                                  "Do\r\n"
                                  "  total = total - 1\r\n"
                                  "Loop While total > 0\r\n"
                                  "While total < 5\r\n"
                                  "  total = total + 1 : total = total * 2\r\n"
                                  "End While\r\n"
                                  "Select Case total\r\n"
                                  "  Case 1, 2\r\n"
                                  "    total = 0\r\n"
                                  "  Case Else\r\n"
                                  "    total = -1\r\n"
                                  "End Select\r\n"
                                  "Try\r\n"
                                  "  Set list = New TStringList()\r\n"
                                  "  list.Add(0xFF)\r\n"
                                  "Catch\r\n"
                                  "  Return\r\n"
                                  "End Try\r\n"
                                  "# a note at the end\r\n";

} // namespace

// The counts fix the size of each grammar. The indexes fix where each rule name lands, which is
// the number that other rules' syntax uses in place of the name. A name not in the grammar gives
// -1.
TEST(LanguageGrammars, RuleCountsAndIndexes)
{
    struct Case {
        Language language;
        int ruleCount;
        QString name;
        int index;
    } cases[] = {
        {Language::Base, 73, "program", 0},
        {Language::Base, 73, "ID", 52},
        {Language::Base, 73, "push_output", 36},
        {Language::Base, 73, "arraydecl", 72},
        {Language::Base, 73, "nothere", -1},
        {Language::Kestrel, 73, "try", 59},
        {Language::Kestrel, 73, "until", 44},
        {Language::Basic, 81, "main", 1},
        {Language::Basic, 81, "unary", 54},
        {Language::Basic, 81, "with_obj", 80},
    };
    for (const Case &c : cases) {
        // A fresh LanguageParser per row loads that language's grammar text.
        LanguageParser language(c.language);
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(language.parser.NoTerminals().Count(), c.ruleCount);
        EXPECT_EQ(language.parser.NoTerminals().IndexOf(c.name), c.index);
    }

    LanguageParser base(Language::Base);
    const TNoTerminals &rules = base.parser.NoTerminals();
    // Rule 0's syntax after loading, with each rule reference replaced by the referenced rule's
    // index, as in <3> and <6>.
    EXPECT_EQ(rules[0].Syntax, " [program {@|_}[({@|#|_})][ ;]] [<3>] [<1>] [( <6>)] <2>");
    EXPECT_TRUE(rules[4].ReverseScanning);
    EXPECT_TRUE(rules[35].ReverseScanning);
    EXPECT_FALSE(rules[34].ReverseScanning);
    // Rule 36 is push_output, as the table above shows. Its syntax is empty, so it matches without
    // consuming input.
    EXPECT_EQ(rules[36].Syntax, "");

    // Basic refers to <Unary> in upper case; names compare without case.
    LanguageParser basic(Language::Basic);
    EXPECT_TRUE(basic.parser.NoTerminals()[52].Syntax.contains("[<54>]{<28>|<24>|"));
}

TEST(LanguageGrammars, RealisticProgramsParse)
{
    struct Case {
        Language language;
        const char *source;
    } cases[] = {
        {Language::Base, kBaseProgram},
        {Language::Kestrel, kKestrelProgram},
        {Language::Basic, kBasicProgram},
    };
    for (const Case &c : cases) {
        LanguageParser language(c.language);
        // If the result is wrong, the message shows the furthest failure as line,column next to
        // the source.
        const TParsingResults result = language.check(QString::fromUtf8(c.source));
        EXPECT_EQ(result.Result, srCorrect)
            << "furthest failure at " << language.failurePosition(result).toStdString() << "\n"
            << c.source;
    }
}

TEST(LanguageGrammars, SyntaxErrorsReportTheFurthestPosition)
{
    struct Case {
        Language language;
        const char *source;
        const char *position;
    } cases[] = {
        // The missing operand after ":=" is as far as any attempt got.
        {Language::Base, "begin\r\n  x := 1;\r\n  y := ;\r\nend.", "3,8"},
        // A reserved word is read as an identifier before it is refused, so
        // the furthest position lies just after it.
        {Language::Base, "begin\r\n  if x then\r\nend.", "3,4"},
        {Language::Base, "var then: Integer;\r\nbegin end.", "1,9"},
        {Language::Kestrel, "{ x = 1; y = ; }", "1,14"},
        // "then" is not Kestrel.
        {Language::Kestrel, "{ if (a) then b = 1 }", "1,14"},
        // For without Next: the input ends first.
        {Language::Basic, "For i = 1 To 3\r\n  x = 1\r\n", "3,1"},
    };
    for (const Case &c : cases) {
        LanguageParser language(c.language);
        const TParsingResults result = language.check(QString::fromUtf8(c.source));
        // Either srIncorrect or srIncomplete passes; only the position is pinned.
        EXPECT_NE(result.Result, srCorrect) << c.source;
        // In the Basic row, "3,1" is the start of the empty line after the final CRLF, where the
        // input runs out.
        EXPECT_EQ(language.failurePosition(result), QString::fromLatin1(c.position)) << c.source;
    }
}

// A reserved word is refused as a plain identifier but accepted after a dot, where it names a
// member. So obj.Repeat and obj.Then parse, while end and Then as assignment targets do not.
TEST(LanguageGrammars, ReservedWordsOnlyAsMemberNames)
{
    // One parser serves every row, and each check starts from the same loaded grammar.
    LanguageParser base(Language::Base);
    struct Case {
        const char *source;
        bool parses;
    } cases[] = {
        {"begin Query.Open; obj.Repeat := 1; x := obj.Then; end.", true},
        {"begin end := 1; end.", false},
        {"begin Then := 1; end.", false},
        // Words the list leaves out are ordinary identifiers.
        {"begin else_ := 1; of := nil; end.", true},
        // A keyword followed by an identifier character is an identifier.
        {"begin repeatCount := 1; ifx := 2; endPoint := 3; end.", true},
        {"begin repeat x := 1; until x = 1; end.", true},
        // A comment written right after a keyword does not make it an identifier.
        {"begin x := 1; end// done\r\n.", true},
    };
    for (const Case &c : cases) {
        const TParsingResults result = base.check(QString::fromLatin1(c.source));
        EXPECT_EQ(result.Result == srCorrect, c.parses) << c.source;
    }
}

TEST(LanguageGrammars, DeepNestingIsASyntaxError)
{
    // The 11 characters "begin x := " put the first parenthesis at position 12 and the 1 at 5012.
    // The bounds therefore say matching got past the first parenthesis but never beyond the run of
    // parentheses.
    LanguageParser base(Language::Base);
    const QString deep = QStringLiteral("begin x := ") + QString(5000, QLatin1Char('(')) + QLatin1Char('1')
                         + QString(5000, QLatin1Char(')')) + QStringLiteral("; end.");
    const TParsingResults tooDeep = base.check(deep);
    EXPECT_EQ(tooDeep.Result, srIncorrect);
    EXPECT_GT(tooDeep.MaxInputPos, 12);
    EXPECT_LE(tooDeep.MaxInputPos, 12 + 5000);

    const QString nested = QStringLiteral("begin x := ") + QString(200, QLatin1Char('(')) + QLatin1Char('1')
                           + QString(200, QLatin1Char(')')) + QStringLiteral("; end.");
    // At 200 levels the expression stays within the limit and parses.
    EXPECT_EQ(base.check(nested).Result, srCorrect);
}

// Each source uses a word that begins with a loop keyword (repeatCount, doWork or whileCount)
// inside that same loop. The same parser is then checked again with only WholeWordKeywords
// changed, so any difference in result comes from that setting.
TEST(LanguageGrammars, KeywordPrefixesAreIdentifiersWithWholeWordKeywords)
{
    struct Case {
        Language language;
        const char *source;
    } cases[] = {
        {Language::Base, "begin repeat repeatCount := repeatCount + 1; until repeatCount > 3; end."},
        {Language::Kestrel, "{ do doWork(); while (x); }"},
        {Language::Basic, "While x\r\n  whileCount = 1\r\nEnd While\r\n"},
    };
    for (const Case &c : cases) {
        LanguageParser language(c.language);
        EXPECT_EQ(language.check(QString::fromLatin1(c.source)).Result, srCorrect) << c.source;
        // Without the option the inner statement is read as a loop that
        // takes the outer loop's end, and the program is refused.
        language.parser.WholeWordKeywords = false;
        EXPECT_NE(language.check(QString::fromLatin1(c.source)).Result, srCorrect) << c.source;
    }
}
