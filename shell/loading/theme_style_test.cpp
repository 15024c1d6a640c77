// The themes: defaults, the colour parameter's rules, and values that stay
// from one project to the next.

#include "shell/loading/theme_style.h"

#include "platform/tasks.h"
#include "rtl/exception.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

using shell::TMvScreenType;

// Both the constructor and the destructor empty every slot, so each test starts with no themes.
// The destructor first waits for pending platform tasks, so a picture fetch started by one test
// cannot land in the next.
class ThemeStyles : public ::testing::Test {
protected:
    ThemeStyles() { shell::ForgetThemeStyles(); }
    ~ThemeStyles() override
    {
        platform::waitForTasks();
        shell::ForgetThemeStyles();
    }
    // A project whose parameters are these (module "USERDEFINEDPARAMS").
    shell::TThemeParamReader project(QMap<QString, QString> colours)
    {
        // Only Value_Str is filled. A name missing from the map gives an empty QString through
        // QMap::value.
        return [colours](const QString &module, const QString &name) {
            services::TParamValue value;
            if (module == QStringLiteral("USERDEFINEDPARAMS"))
                value.Value_Str = colours.value(name);
            return value;
        };
    }
    shell::TMvThemeStyle &load(TMvScreenType type, QMap<QString, QString> colours)
    {
        // The receiver is nullptr, so fetch callbacks are tied to the application object.
        return shell::LoadThemeStyle(type, nullptr, {}, project(colours));
    }
};

TEST_F(ThemeStyles, TheColourParameterTable)
{
    // Colours compare as ARGB with alpha FF, and mixed case is accepted: "#1a2B3c" gives
    // 0xFF1A2B3C. "  #ff  " trims to "#ff", which is two digits without the "#", so the default
    // stays.
    const struct {
        const char *text;
        toolkit::TAlphaColor colour;
    } rows[] = {
        {"", shell::kDefaultThemeColor},
        {"#fff", shell::kDefaultThemeColor},   // three characters or fewer: ignored
        {"fff", shell::kDefaultThemeColor},
        {"  #ff  ", shell::kDefaultThemeColor},
        {"#FF0000", 0xFFFF0000},
        {"  00ff7f ", 0xFF00FF7F},
        {"#1a2B3c", 0xFF1A2B3C},
    };
    for (const auto &row : rows) {
        // A theme keeps its colour across loads, so each row starts from empty slots. Without
        // this, one row's colour would carry into the next.
        shell::ForgetThemeStyles();
        EXPECT_EQ(load(shell::mvProjectPage, {{QStringLiteral("Morvane_Theme"), QString::fromUtf8(row.text)}})
                      .mvThemeMainColor,
                  row.colour)
            << row.text;
    }
}

TEST_F(ThemeStyles, EachScreenTypeReadsItsOwnParameter)
{
    const QMap<QString, QString> colours{{QStringLiteral("Morvane_Theme"), QStringLiteral("#112233")},
                                         {QStringLiteral("Survey_Theme"), QStringLiteral("#445566")}};
    EXPECT_EQ(load(shell::mvSurvey, colours).mvThemeMainColor, 0xFF445566u);
    EXPECT_EQ(load(shell::mvProjectPage, colours).mvThemeMainColor, 0xFF112233u);
    // Only the survey screen has a parameter of its own. The general theme reads "Morvane_Theme",
    // just as the project page does.
    EXPECT_EQ(load(shell::mvGeneralTheme, colours).mvThemeMainColor, 0xFF112233u);
}

TEST_F(ThemeStyles, AProjectThatSetsNothingKeepsTheEarlierProjectsTheme)
{
    EXPECT_EQ(shell::ThemeStyle(shell::mvProjectPage), nullptr);
    load(shell::mvProjectPage, {{QStringLiteral("Morvane_Theme"), QStringLiteral("#102030")}});
    // An empty map gives an empty colour text, which is ignored, so the earlier project's colour
    // stays.
    EXPECT_EQ(load(shell::mvProjectPage, {}).mvThemeMainColor, 0xFF102030u);
    // The other types are untouched.
    EXPECT_EQ(load(shell::mvGeneralTheme, {}).mvThemeMainColor, shell::kDefaultThemeColor);
}

TEST_F(ThemeStyles, AMalformedColourRaisesAndChangesNothing)
{
    load(shell::mvProjectPage, {{QStringLiteral("Morvane_Theme"), QStringLiteral("#102030")}});
    // "#zz0000" passes the length rule with six characters, so it reaches MvHexToColor. That call
    // throws before the assignment, so the colour is not changed.
    EXPECT_THROW(load(shell::mvProjectPage, {{QStringLiteral("Morvane_Theme"), QStringLiteral("#zz0000")}}),
                 rtl::Exception);
    EXPECT_EQ(shell::ThemeStyle(shell::mvProjectPage)->mvThemeMainColor, 0xFF102030u);
}

} // namespace
