/*
 * Test helpers that load a language's grammar and reserved words from test data files into a
 * TseSyntaxParser, run a check on source text, print a parse tree as nested text and turn a
 * failure into a "row,col" string.
 */
#include "engine/parser/testsupport/parser_fixture.h"

#include "engine/parser/text_lines.h"

#include <QFile>
#include <stdexcept>

namespace parser_test {

// A leaf prints as rule name plus its token in brackets, an inner node as rule name plus its
// children in parentheses, e.g. Sum(Num[1] Op[+] Num[2]); withRoot false drops the node's own
// part, giving Num[1] Op[+] Num[2].
QString dumpTree(const TNoTerminalNode *node, bool withRoot)
{
    QString out;
    if (withRoot) {
        const TNoTerminal *rule = node->NoTerminal();
        out += rule ? rule->IdS : QStringLiteral("?");
    }
    if (node->Count() == 0)
        return withRoot ? out + QLatin1Char('[') + node->InputToken() + QLatin1Char(']') : out;
    QStringList children;
    for (const TNoTerminalNode *child : node->Nodes())
        children << dumpTree(child, true);
    return withRoot ? out + QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')')
                    : children.join(QLatin1Char(' '));
}

TParsingResults check(TseSyntaxParser &parser, const QString &input)
{
    // SetStringsText joins the lines with CR LF, so the line comments ending at "\r" below close
    // at each line end.
    parser.SetStringsText(input);
    TParsingResults result;
    parser.CheckLanguage(result);
    return result;
}

QString readTestData(const QString &fileName)
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/testdata/") + fileName);
    // A missing file throws rather than returning an empty text.
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    return QString::fromUtf8(file.readAll());
}

LanguageParser::LanguageParser(Language language)
{
    const char *name = language == Language::Base ? "base" : language == Language::Kestrel ? "kestrel" : "basic";
    parser.SetGrammarText(readTestData(QString::fromLatin1(name) + QStringLiteral(".grammar")));
    reserved_ = std::make_unique<TReservedWords>(
        readTestData(QString::fromLatin1(name) + QStringLiteral(".reserved")).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    // Clear first removes the "{" "}" pair a new parser starts with.
    parser.Comments().Clear();
    switch (language) {
    case Language::Base:
        parser.Comments().Add("/*", "*/");
        parser.Comments().Add("(*", "*)");
        parser.Comments().Add("//", "\r");
        identifierRule = 52;
        break;
    case Language::Kestrel:
        parser.Comments().Add("(*", "*)");
        parser.Comments().Add("/*", "*/");
        parser.Comments().Add("//", "\r");
        identifierRule = 52;
        break;
    case Language::Basic:
        parser.Comments().Add("'", "\r");
        parser.Comments().Add("REM ", "\r", " :\r\n");
        parser.Comments().Add("#", "\r", " :\r\n");
        parser.SetStringDelimitter(QLatin1Char('"'));
        identifierRule = 56;
        break;
    }
    parser.WholeWordKeywords = true;
    const TReservedWords *words = reserved_.get();
    // The lambda keeps a raw pointer into reserved_, so it stays valid only while this object owns
    // that list.
    parser.NoTerminals()[identifierRule].OnAcceptNode = [words](TNoTerminalNode *node) {
        return words->AcceptIdentifier(node);
    };
}

TParsingResults LanguageParser::check(const QString &source)
{
    return parser_test::check(parser, source);
}

QString LanguageParser::failurePosition(const TParsingResults &result) const
{
    int row = 0;
    int col = 0;
    // MaxInputPos, the furthest position reached, is passed less one before it is converted to a
    // row and a column.
    StringsPosToRowCol(parser.Strings(), result.MaxInputPos - 1, row, col);
    return QStringLiteral("%1,%2").arg(row).arg(col);
}

} // namespace parser_test
