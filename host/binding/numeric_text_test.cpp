// Numbers typed into or shown in numeric input fields, in both locales.
#include "host/binding/numeric_text.h"

#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One row of the table gives the locale name, the text as typed and the number expected.
struct NumericCase {
    const char *locale;
    const char *text;
    std::optional<double> value;  // nullopt: refused
};

// Any name other than "tr-TR" gets the English settings.
const rtl::FormatSettings &settingsOf(const char *locale)
{
    return QLatin1String(locale) == QLatin1String("tr-TR") ? rtl::turkishFormatSettings()
                                                           : rtl::englishFormatSettings();
}

class NumericFieldText : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericFieldText, ReadsBothConventionsWithSeparatorsAndRefusesTheRest)
{
    const NumericCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // A readable case compares values. A refused case must throw EConvertError whose message
    // quotes the text exactly as given, untrimmed.
    if (c.value) {
        EXPECT_DOUBLE_EQ(host::NumericFieldValue(text, settingsOf(c.locale)), *c.value) << c.locale << " " << c.text;
        return;
    }
    try {
        host::NumericFieldValue(text, settingsOf(c.locale));
        // This is reached only when no exception was thrown.
        ADD_FAILURE() << c.locale << " '" << c.text << "' was read";
    } catch (const rtl::EConvertError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("'%1' is not a valid floating point value").arg(text));
    }
}

// "12,34.5" and "1,234.5.6" fail the three-digit grouping in both conventions. "1.2.3" holds two
// decimal marks under English, and its groups are too short under the other convention. Blank and
// spaces-only texts give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericFieldText,
    ::testing::Values(
        // What the form itself shows: thousands separators, two decimals.
        NumericCase{"en-US", "1,234.50", 1234.5}, NumericCase{"tr-TR", "1.234,50", 1234.5},
        NumericCase{"en-US", "-12,345,678.00", -12345678.0}, NumericCase{"tr-TR", "1.234.567", 1234567.0},
        // What users type: either decimal mark.
        NumericCase{"en-US", "1234.5", 1234.5}, NumericCase{"en-US", "7,5", 7.5}, NumericCase{"tr-TR", "7,5", 7.5},
        NumericCase{"tr-TR", "1.5", 1.5}, NumericCase{"tr-TR", "1,234.50", 1234.5},
        NumericCase{"en-US", "  42 ", 42.0},
        // Blank is 0, as before.
        NumericCase{"en-US", "", 0.0}, NumericCase{"tr-TR", "   ", 0.0},
        // Not numbers: refused, never stored as 0.
        NumericCase{"en-US", "12,34.5", std::nullopt}, NumericCase{"en-US", "1.2.3", std::nullopt},
        NumericCase{"tr-TR", "abc", std::nullopt}, NumericCase{"en-US", "NAN", std::nullopt},
        NumericCase{"en-US", "1,234.5.6", std::nullopt}));

} // namespace
