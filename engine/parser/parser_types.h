#pragma once
// The result record of a grammar check and the parser's error class.

#include "rtl/exception.h"

#include <QChar>
#include <cstdint>

// Grammar errors and misuse of the parser's API.
RTL_DECLARE_EXCEPTION(EParserError, rtl::Exception)

enum TSyntaxResult : std::uint8_t {
    srNotDefined,
    srCorrect,    // syntax and input ended together
    srIncomplete, // the input ended first
    srOverFlow,   // the syntax ended with input left over
    srIncorrect,  // a mismatch
};

struct TParsingResults {
    TSyntaxResult Result = srNotDefined;
    // The single character that was expected where the input ended; 0 when none.
    QChar Suggestion;
    int InputPos = 0;
    // 1-based position in the compiled syntax text of the rule being matched
    // where matching stopped; diagnostic only.
    int SyntaxPos = 0;
    // The furthest input position at which a rule attempt ended without
    // srCorrect, the rule matched there and that attempt's result: where a
    // syntax error is reported.
    int NoTerminalIndex = -1;
    int MaxInputPos = 0;
    TSyntaxResult LastResult = srNotDefined;
    // The check stopped where rules nested deeper than the parser goes
    // (MaxInputPos), not at a mismatch.
    bool NestingTooDeep = false;
};
