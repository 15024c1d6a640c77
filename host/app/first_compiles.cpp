/*
 * Compiles a fixed main script, in a throwaway scripter prepared as a project's would be, for the
 * language given. The script uses a small library unit. The unit is always added in the base
 * language, and only the main script's text depends on the language. Nothing is executed; the
 * compile only warms up what later compiles reuse.
 */
#include "host/app/first_compiles.h"

#include "engine/compiler/script.h"
#include "host/app/mrv_app.h"
#include "languages/app_scripter.h"

namespace host {

namespace {

// What most main scripts hold: a library unit in use, typed variables,
// routines with locals, the loops, a case, library routines and a form made
// and set through its properties. Library units are always of the base
// language, whatever the main script's.
const char *const kUnitName = "FirstCompileUnit";

// The unit's one function is called from Fill's loop, so the compile has to resolve a routine
// across units.
const char *const kUnitText = "function FirstCompileTwice(Value: Integer): Integer;\r\n"
                              "begin\r\n"
                              "  Result := Value * 2;\r\n"
                              "end;\r\n";

// The two languages spell their declarations alike.
const char *const kDeclarations = "uses FirstCompileUnit;\r\n"
                                  "\r\n"
                                  "var\r\n"
                                  "  Form: TForm;\r\n"
                                  "  Total: Integer;\r\n"
                                  "  Text: string;\r\n"
                                  "\r\n";

// Base-language main script: a function with if/else, a procedure with a local, for, while and
// case-else, library calls such as IntToStr and Trim, and a TForm made, set through its properties
// and freed.
const char *const kBaseText = "function Describe(Value: Integer): string;\r\n"
                              "begin\r\n"
                              "  if Value > 10 then\r\n"
                              "    Result := 'many ' + IntToStr(Value)\r\n"
                              "  else\r\n"
                              "    Result := Trim(IntToStr(Value));\r\n"
                              "end;\r\n"
                              "\r\n"
                              "procedure Fill(Count: Integer);\r\n"
                              "var\r\n"
                              "  I: Integer;\r\n"
                              "begin\r\n"
                              "  for I := 1 to Count do\r\n"
                              "    Total := Total + FirstCompileTwice(I);\r\n"
                              "  while Total > 100 do\r\n"
                              "    Total := Total div 2;\r\n"
                              "  case Total of\r\n"
                              "    1: Text := 'one';\r\n"
                              "  else\r\n"
                              "    Text := Describe(Total);\r\n"
                              "  end;\r\n"
                              "end;\r\n"
                              "\r\n"
                              "begin\r\n"
                              "  Fill(3);\r\n"
                              "  Form := TForm.Create(Application);\r\n"
                              "  Form.Caption := Text;\r\n"
                              "  Form.ClientWidth := 320;\r\n"
                              "  Form.Free;\r\n"
                              "end.\r\n";

// The same program in the other language's syntax: braces for blocks, '=' for assignment, 'void'
// for procedures and parentheses around conditions.
const char *const kKestrelText = "function Describe(Value: Integer): string\r\n"
                                 "{\r\n"
                                 "  if (Value > 10)\r\n"
                                 "    Result = 'many ' + IntToStr(Value)\r\n"
                                 "  else\r\n"
                                 "    Result = Trim(IntToStr(Value));\r\n"
                                 "}\r\n"
                                 "\r\n"
                                 "void Fill(Count: Integer)\r\n"
                                 "var\r\n"
                                 "  I: Integer;\r\n"
                                 "{\r\n"
                                 "  for (I = 1 to Count)\r\n"
                                 "    Total = Total + FirstCompileTwice(I);\r\n"
                                 "  while (Total > 100)\r\n"
                                 "    Total = Total div 2;\r\n"
                                 "  case Total of {\r\n"
                                 "    1: Text = 'one';\r\n"
                                 "    else Text = Describe(Total);\r\n"
                                 "  }\r\n"
                                 "}\r\n"
                                 "\r\n"
                                 "{\r\n"
                                 "  Fill(3);\r\n"
                                 "  Form = TForm.Create(Application);\r\n"
                                 "  Form.Caption = Text;\r\n"
                                 "  Form.ClientWidth = 320;\r\n"
                                 "  Form.Free;\r\n"
                                 "}\r\n";

} // namespace

void CompileAheadInLanguage(TMrvApp &app, TScriptLanguage language)
{
    // The scratch scripter is local, so it is freed at return whether the compile succeeds or
    // throws.
    KSTScripter scratch(language);
    app.PrepareScripter(scratch, nullptr, QString());
    // The unit is slPascal whatever the main language is.
    TseScript &unit = scratch.AddScript(slPascal);
    unit.SetSourceText(QString::fromLatin1(kUnitText));
    // This name must match the 'uses FirstCompileUnit' clause in kDeclarations, or the main script
    // cannot resolve the unit.
    unit.UnitName = QString::fromLatin1(kUnitName);
    // Any language other than slKestrel gets the base-language text after the shared declarations.
    scratch.CurrentScript->SetSourceText(QString::fromLatin1(kDeclarations)
                                         + QString::fromLatin1(language == slKestrel ? kKestrelText : kBaseText));
    scratch.CurrentScript->Compile();
}

} // namespace host
