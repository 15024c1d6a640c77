#pragma once
// What one script language is made of, apart from its code generators.
//
// The base language and Kestrel share one script class, one handler table and
// one code generation; they differ only in the texts below. A language is
// therefore a profile handed to that class (TseKSTPascalScript), not a copy
// of it.

#include "engine/compiler/opcodes.h"
#include "languages/base/grammar_rules.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

struct TLanguageCommentPair {
    QString Open;
    QString Close;
    // One of these characters must come before the opening (empty: any).
    QString PriorDelims = QString();
};

// Where each rule of the base family's grammar stands in a language's own
// grammar: the generators the languages share look for children by these
// numbers. -1: the language has no such rule.
using TRuleNumbers = std::array<int, kBaseRuleCount>;
TRuleNumbers BaseRuleNumbers();

struct TLanguageProfile {
    // The display name ("Base Language").
    QString DisplayName;
    // One rule a line, CR LF after every line; the rule numbers are those of
    // TBaseRule for every language of this family.
    QString GrammarText;
    // Lowered words the identifier rule refuses outside member names.
    QStringList ReservedWords;
    // Binary operators: the text as compared after upper-casing, to opcode.
    // The precedence follows from the opcode and is the same in every profile.
    QHash<QString, TInstruction> OperatorTexts;
    // Added to the parser in this order.
    std::vector<TLanguageCommentPair> Comments;
    QChar StringDelimiter = QLatin1Char('\'');
    // String literals may hold character codes ("#65", "#$41").
    bool CharacterCodes = true;
    // The debug script that evaluates a watch: %1 the variable (declared and
    // assigned), %2 the expression.
    QString WatchTemplate;
    // Where the shared generators find the rules they look for.
    TRuleNumbers Rules = BaseRuleNumbers();
    // The words that stand for a constant value (pushed with inPushConst and
    // their position as vByte), upper-cased.
    QStringList ValueWords = {QStringLiteral("TRUE"), QStringLiteral("FALSE"), QStringLiteral("NULL"),
                              QStringLiteral("UNASSIGNED"), QStringLiteral("NIL")};
    // Exit, Break, Continue, Abort and Nothing are statements when written
    // alone.
    bool StatementWords = true;
    // Compile errors whose wording differs between languages.
    QString PropertyNotReadable = QStringLiteral("Property '%1' cannot be read");
    QString WithObjectRequired = QStringLiteral("Object required in \"with\" clause");
    // What the source editor writes: the words that open a routine header and
    // the lines that open and close an empty routine body.
    QString ProcedureWord = QStringLiteral("procedure");
    QString FunctionWord = QStringLiteral("function");
    QString BodyOpen = QStringLiteral("begin");
    QString BodyClose = QStringLiteral("end;");
};

// The base language: the Pascal-syntax script language.
const TLanguageProfile &BaseLanguageProfile();
