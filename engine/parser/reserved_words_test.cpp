/*
 * Checks that lookup folds ASCII case only: every case variant of a listed word is found, while
 * prefixes, extensions, the empty word and a non-ASCII capital are not.
 */
#include "engine/parser/reserved_words.h"

#include "engine/parser/testsupport/parser_fixture.h"

#include <gtest/gtest.h>

TEST(ReservedWords, LookupIgnoresAsciiCaseOnly)
{
    const TReservedWords words({"begin", "end", "if", "shl", "&&"});
    for (const char *word : {"begin", "BEGIN", "Begin", "end", "If", "SHL", "&&"})
        EXPECT_TRUE(words.Contains(QString::fromLatin1(word))) << word;
    for (const char *word : {"", "beg", "beginx", "en", "i", "iff", "repeat"})
        EXPECT_FALSE(words.Contains(QString::fromLatin1(word))) << word;
    // The dotted capital I is not an I.
    EXPECT_FALSE(words.Contains(QString::fromUtf8("İF")));
}
