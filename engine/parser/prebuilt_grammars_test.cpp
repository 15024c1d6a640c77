// The languages' grammars come with the program already read and compiled:
// what a parser gets from those tables must be what reading the same text
// at run time makes, and only that exact text may take them.

#include "engine/parser/prebuilt_grammars.h"
#include "engine/parser/syntax_parser.h"
#include "engine/parser/text_lines.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using namespace syntax_parser;

namespace {

// A failed open is reported, but the test goes on with the empty text that readAll gives.
QString languageGrammarText(const char *name)
{
    QFile file(QStringLiteral(MORVANE_SOURCE_DIR "/languages/grammars/") + QLatin1String(name) +
               QStringLiteral(".grammar"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QString::fromUtf8(file.readAll());
}

// Equal texts, and null exactly where the other is null.
void expectSameText(const QString &prebuilt, const QString &read, const QString &what)
{
    // QString equality treats null and empty as the same, so nullness is checked separately below.
    EXPECT_EQ(prebuilt, read) << qPrintable(what);
    EXPECT_EQ(prebuilt.isNull(), read.isNull()) << qPrintable(what);
}

template <typename T>
bool sameItems(std::span<const T> a, std::span<const T> b)
{
    // The four-iterator form of std::equal also fails when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

TEST(PrebuiltGrammars, AreWhatReadingTheLanguagesGrammarTextsMakes)
{
    for (const char *name : {"base", "kestrel", "basic"}) {
        SCOPED_TRACE(name);
        const QString text = languageGrammarText(name);
        const std::shared_ptr<const LoadedGrammar> prebuilt = prebuiltGrammar(text);
        ASSERT_TRUE(prebuilt);
        const std::shared_ptr<const LoadedGrammar> read = loadedGrammar(SplitTextLines(text));
        // Distinct objects prove the comparisons below set the tables against a fresh read and not
        // against the cached grammar itself.
        ASSERT_NE(prebuilt, read);

        // Sizes are asserted first so that the indexed loops below stay in range.
        ASSERT_EQ(prebuilt->lines.size(), read->lines.size());
        for (qsizetype i = 0; i < read->lines.size(); ++i)
            expectSameText(prebuilt->lines[i], read->lines[i], QStringLiteral("line %1").arg(i));
        ASSERT_EQ(prebuilt->rules.Count(), read->rules.Count());
        for (int i = 0; i < read->rules.Count(); ++i) {
            const TNoTerminal &a = prebuilt->rules.Items(i);
            const TNoTerminal &b = read->rules.Items(i);
            expectSameText(a.IdS, b.IdS, QStringLiteral("name of rule %1").arg(i));
            expectSameText(a.Syntax, b.Syntax, QStringLiteral("syntax of rule %1").arg(i));
            expectSameText(a.SyntaxText, b.SyntaxText, QStringLiteral("syntax text of rule %1").arg(i));
            EXPECT_EQ(a.ReverseScanning, b.ReverseScanning) << i;
            EXPECT_EQ(a.compiledSequence, b.compiledSequence) << i;
        }
        EXPECT_EQ(prebuilt->startSequence, read->startSequence);
        // The compiled elements, sequences and alternatives must match item by item, which relies
        // on their equality operators.
        EXPECT_TRUE(sameItems(prebuilt->compiled.allElements(), read->compiled.allElements()));
        EXPECT_TRUE(sameItems(prebuilt->compiled.allSequences(), read->compiled.allSequences()));
        EXPECT_TRUE(sameItems(prebuilt->compiled.allAlternatives(), read->compiled.allAlternatives()));
        EXPECT_EQ(prebuilt->compiled.allErrorMessages(), read->compiled.allErrorMessages());
    }
}

TEST(PrebuiltGrammars, AnyOtherTextIsReadAsWritten)
{
    const QString base = languageGrammarText("base");
    QString renamed = base;
    // Renaming one rule changes the text while keeping its line count.
    renamed.replace(QStringLiteral("<program>:"), QStringLiteral("<script>:"));
    struct Case {
        const char *what;
        QString text;
        const char *firstRuleName;
    };
    // The added rule keeps every original line, so the first rule is still "program". The renamed
    // case instead expects "script" first.
    const Case cases[] = {
        {"a rule renamed", renamed, "script"},
        {"a rule added", base + QStringLiteral("\r\n<extra>:x"), "program"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.text, base);
        // Neither text may take a table. The parser must then read it: its grammar is the split
        // lines, with one rule per line.
        EXPECT_FALSE(prebuiltGrammar(c.text));
        TseSyntaxParser parser;
        parser.SetGrammarText(c.text);
        EXPECT_EQ(parser.Grammar(), SplitTextLines(c.text));
        EXPECT_EQ(parser.NoTerminals().Count(), SplitTextLines(c.text).size());
        EXPECT_EQ(parser.NoTerminals()[0].IdS, QLatin1String(c.firstRuleName));
    }
}

} // namespace
