#include "languages/language_profile.h"

#include "languages/embedded_texts.h"

#include <QStringList>

TRuleNumbers BaseRuleNumbers()
{
    TRuleNumbers rules{};
    for (int rule = 0; rule < kBaseRuleCount; ++rule)
        rules[std::size_t(rule)] = rule;
    return rules;
}

const TLanguageProfile &BaseLanguageProfile()
{
    static const TLanguageProfile profile = [] {
        TLanguageProfile p;
        p.DisplayName = QStringLiteral("Base Language");
        p.GrammarText = languages::EmbeddedText("base.grammar");
        p.ReservedWords = languages::EmbeddedText("base.reserved").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        p.OperatorTexts = {
            {QStringLiteral("<>"), inOperNE},     {QStringLiteral(">="), inOperGE},
            {QStringLiteral("<="), inOperLE},     {QStringLiteral("="), inOperEqual},
            {QStringLiteral(">"), inOperGreater}, {QStringLiteral("<"), inOperLess},
            {QStringLiteral("+"), inOperAdd},     {QStringLiteral("-"), inOperSub},
            {QStringLiteral("OR"), inOperOr},     {QStringLiteral("XOR"), inOperXor},
            {QStringLiteral("*"), inOperMul},     {QStringLiteral("/"), inOperSlash},
            {QStringLiteral("DIV"), inOperDiv},   {QStringLiteral("MOD"), inOperMod},
            {QStringLiteral("AND"), inOperAnd},   {QStringLiteral("SHL"), inOperShl},
            {QStringLiteral("SHR"), inOperShr},   {QStringLiteral("^"), inOperExp},
            {QStringLiteral("IS"), inOperIs},
        };
        // The form and class directives stand in "{$" comments
        // ("{$FORM TForm1, form1.xfm}"), as the source editor writes them.
        // A plain brace stays no comment: a Kestrel source taken for this
        // language must fail at its first block, not compile as comments.
        p.Comments = {{QStringLiteral("/*"), QStringLiteral("*/")},
                      {QStringLiteral("(*"), QStringLiteral("*)")},
                      {QStringLiteral("//"), QStringLiteral("\r")},
                      {QStringLiteral("{$"), QStringLiteral("}")}};
        p.WatchTemplate = QStringLiteral("procedure ____Dummy; begin end;\r\nvar %1;\r\nbegin\r\n  %1 := %2;\r\nend;");
        return p;
    }();
    return profile;
}
