/*
 * Checks Format in two ways. It compares results with an oracle table, turning each row's typed
 * argument fields into FormatArg values. It also checks that malformed or oversized directives in
 * the format text raise the single conversion error, while the largest allowed width still works.
 * Each argument field is a kind tag, a colon and the value text, such as "i:42".
 */
#include "rtl/format.h"

#include "rtl/exception.h"
#include "rtl/testsupport/oracle_table.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

using namespace testsupport;

// Splits at the first colon only, since section 1 onward keeps the rest, so a string value may
// itself contain colons. The d kind hands the whole field, tag included, to doubleArg. An unknown
// tag fails the test but still returns integer 0, so the row can run on.
FormatArg argFromField(const QString &field)
{
    const QString kind = field.section(u':', 0, 0);
    const QString value = field.section(u':', 1);
    if (kind == u"i")
        return FormatArg::integer(qint32(value.toLongLong()));
    if (kind == u"l")
        return FormatArg::int64(value.toLongLong());
    if (kind == u"d")
        return FormatArg::floating(doubleArg(field));
    if (kind == u"c")
        return FormatArg::currency(value.toLongLong());
    if (kind == u"s")
        return FormatArg::string(unescape(value));
    if (kind == u"ch")
        return FormatArg::character(unescape(value).at(0));
    if (kind == u"b")
        return FormatArg::boolean(value == u"1");
    if (kind == u"p")
        return FormatArg::pointer(value.toULongLong());
    ADD_FAILURE() << "unknown argument " << qPrintable(field);
    return FormatArg::integer(0);
}

TEST(Format, MatchesTheOracleInBothSettings)
{
    const std::map<QString, RoutineUnderTest> routines = {
        {u"Format"_qs, [](const OracleRow &r) {
             std::vector<FormatArg> args;
             // Field 0 is the format text, and each later field is one argument, in order.
             for (qsizetype i = 1; i < r.args.size(); ++i)
                 args.push_back(argFromField(r.args[i]));
             return captured([&] {
                 return textField(Format(textArg(r.args[0]), args, r.formatSettings()));
             });
         }}};
    checkOracleTable(loadOracleTable(u"format"_qs), routines);
}

// A script's format text is data: sizes it asks for are bounded, and every
// malformed directive is the one conversion error.
TEST(Format, HostileDirectivesRaiseTheFormatError)
{
    // Covers widths past int range and past the one-million limit, a huge precision, an index past
    // int range, and a directive cut off at the end of the text. The * forms draw 2000000 from the
    // first argument, which is above the width limit.
    const char16_t *formats[] = {u"%2147483648d", u"%1000001d", u"%.99999999999f", u"%*d",
                                 u"%99999999999:d", u"%-", u"%.*f"};
    for (const char16_t *f : formats) {
        const QString format = QString::fromUtf16(f);
        try {
            Format(format, {FormatArg::integer(2000000), FormatArg::integer(1)});
            ADD_FAILURE() << "no error for " << qPrintable(format);
        } catch (const EConvertError &e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
        }
    }
    // The largest allowed width still works.
    EXPECT_EQ(Format(u"%1000000d"_qs, {FormatArg::integer(1)}).size(), 1000000);
}

} // namespace
} // namespace rtl
