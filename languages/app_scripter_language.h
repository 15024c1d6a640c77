#pragma once
// The languages of the application's scripters, how a source text's language
// is guessed, and how a language is named in messages.

#include <QString>

#include <cstdint>

enum TScriptLanguage : std::uint8_t {
    slKSTPascal = 0, // the base language
    slPascal = 1,    // the base language too; what detection answers
    slBasic = 2,
    slKestrel = 3,
};

// Whether the normalised source has a line "BEGIN" and a line "END;", each
// first met below the first line. Normalising upper-cases the text (ASCII
// only) and removes every blank and tab, so only lines that hold nothing but
// the word count.
bool SourceHasBeginEnd(const QString &source);
// The same test; the script host calls it under this name.
bool SourceHasBeginEnd2(const QString &source);
// The same test for a line "{" and a line "}".
bool SourceHasBraces(const QString &source);

// slKestrel when the source has brace lines and no begin/end lines;
// otherwise slPascal. Never slBasic or slKSTPascal.
TScriptLanguage DetectScriptLanguage(const QString &source);

// "Kestrel Language" for slKestrel, "Base Language" for every other value.
QString ScriptLanguageName(TScriptLanguage language);
