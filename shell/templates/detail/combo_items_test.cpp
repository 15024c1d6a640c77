// The three forms of a styled combo box's item parameter.
#include "shell/templates/detail/combo_items.h"

#include "rtl/exception.h"

#include <gtest/gtest.h>

namespace {

using shell::templates::detail::ComboItemsFromParam;

// Fills only the two members ComboItemsFromParam reads; the others keep their defaults.
services::TParamValue param(const QString &str, const QString &text)
{
    services::TParamValue value;
    value.Value_Str = str;
    value.Value_Text = text;
    return value;
}

TEST(ComboItems, EachFormOfTheParameterGivesItsItems)
{
    struct Case {
        const char *name;
        services::TParamValue param;
        QStringList items;
    };
    // "longer Value_Str means lines" checks that a two-character Value_Str is not taken as a
    // separator, and "nothing" checks that an empty text gives an empty list.
    const Case cases[] = {
        {"json", param(QStringLiteral("json"), QStringLiteral("{\"ItemString\":\"Open\"},{\"ItemString\":\"Done\"}")),
         {QStringLiteral("Open"), QStringLiteral("Done")}},
        {"json without rows", param(QStringLiteral("JSON"), QStringLiteral("  ")), {}},
        {"one separator, three parts", param(QStringLiteral(";"), QStringLiteral("Red;Green;Blue")),
         {QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}},
        {"separator keeps blanks", param(QStringLiteral(","), QStringLiteral("a b,,c")),
         {QStringLiteral("a b"), QString(), QStringLiteral("c")}},
        {"lines", param(QString(), QStringLiteral("One\r\nTwo\nThree")),
         {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}},
        {"longer Value_Str means lines", param(QStringLiteral("ab"), QStringLiteral("a;b")), {QStringLiteral("a;b")}},
        {"nothing", param(QString(), QString()), {}},
    };
    for (const Case &c : cases) {
        // Every case shares one assertion line, so the trace names the failing case.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComboItemsFromParam(c.param, QStringLiteral("Task_Status")), c.items);
    }
}

TEST(ComboItems, BrokenJsonNamesTheCombo)
{
    try {
        // The text is an unfinished object, so parsing fails and the combo name given here must
        // appear in the message.
        ComboItemsFromParam(param(QStringLiteral("JSON"), QStringLiteral("{\"ItemString\":")), QStringLiteral("Task_Status"));
        // Reached only when nothing is thrown; an exception of another type escapes the catch and
        // fails the test as well.
        FAIL() << "no error";
    } catch (const rtl::Exception &error) {
        EXPECT_EQ(error.message(), QStringLiteral("The items of Task_Status are not JSON"));
    }
}

} // namespace
