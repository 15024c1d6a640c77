/*
 * Checks FormatFloat against a stored table of expected results; each row gives the picture, the
 * value and the settings to format with.
 */
#include "rtl/format_float.h"

#include "rtl/testsupport/oracle_table.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

using namespace testsupport;

TEST(FormatFloat, MatchesTheOracleInBothSettings)
{
    const std::map<QString, RoutineUnderTest> routines = {
        {u"FormatFloat"_qs, [](const OracleRow &r) {
             return textField(FormatFloat(textArg(r.args[0]), doubleArg(r.args[1]), r.formatSettings()));
         }}};
    checkOracleTable(loadOracleTable(u"format_float"_qs), routines);
}

} // namespace
} // namespace rtl
