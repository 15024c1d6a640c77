#include "languages/kestrel/kestrel_profile.h"

#include "languages/embedded_texts.h"

const TLanguageProfile &KestrelLanguageProfile()
{
    static const TLanguageProfile profile = [] {
        TLanguageProfile p;
        p.DisplayName = QStringLiteral("Kestrel Language");
        p.GrammarText = languages::EmbeddedText("kestrel.grammar");
        p.ReservedWords = languages::EmbeddedText("kestrel.reserved").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The base language's table with three texts changed; the opcodes,
        // and with them the precedences, stay.
        p.OperatorTexts = BaseLanguageProfile().OperatorTexts;
        p.OperatorTexts.remove(QStringLiteral("="));
        p.OperatorTexts.remove(QStringLiteral("OR"));
        p.OperatorTexts.remove(QStringLiteral("AND"));
        p.OperatorTexts.insert(QStringLiteral("=="), inOperEqual);
        p.OperatorTexts.insert(QStringLiteral("||"), inOperOr);
        p.OperatorTexts.insert(QStringLiteral("&&"), inOperAnd);
        // Braces are blocks here, so only the form and class directives
        // are brace comments, written as in the base language
        // ("{$CLASS TMine}"). The whole directive word opens them: a case
        // branch may start with a hex label right after its brace ("{$1:").
        p.Comments = {{QStringLiteral("(*"), QStringLiteral("*)")},
                      {QStringLiteral("/*"), QStringLiteral("*/")},
                      {QStringLiteral("//"), QStringLiteral("\r")},
                      {QStringLiteral("{$FORM"), QStringLiteral("}")},
                      {QStringLiteral("{$CLASS"), QStringLiteral("}")}};
        // The base language's template in Kestrel's own syntax. The empty
        // routine comes first so that the variable is a local of the main
        // block (declarations before the first routine would be globals), as
        // in the base language's template.
        p.WatchTemplate = QStringLiteral("void ____Dummy; { }\r\nvar %1;\r\n{\r\n  %1 = %2;\r\n}");
        // The source editor writes Kestrel: "void" headers and brace bodies.
        p.ProcedureWord = QStringLiteral("void");
        p.FunctionWord = QStringLiteral("function");
        p.BodyOpen = QStringLiteral("{");
        p.BodyClose = QStringLiteral("}");
        return p;
    }();
    return profile;
}
