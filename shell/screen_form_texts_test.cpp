// The fixed screens are read from their form texts: every event a screen's
// parts answer is a method of the screen, named in its text, and every text
// reads in and writes back unchanged.

#include "host/testsupport/form_text_checks.h"
#include "shell/testsupport/fixed_screens.h"
#include "shell/testsupport/shell_standin.h"

#include "toolkit/forms/form.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace shelltest;

class ScreenFormTexts : public ShellStandInTest {};

TEST_F(ScreenFormTexts, EveryEventOfEveryScreenIsAMethodOfThatScreenByName)
{
    toolkit::TForm host(nullptr);
    for (const FixedScreen &row : FixedScreens()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<toolkit::TComponent> screen;
        ASSERT_NO_THROW(screen.reset(row.make(host)));
        formtexttest::ExpectEveryEventIsAMethodOfTheScreen(*screen, host);
    }
}

TEST_F(ScreenFormTexts, EveryTextReadsInAndWritesBackUnchanged)
{
    toolkit::TForm host(nullptr);
    for (const FixedScreen &row : FixedScreens()) {
        SCOPED_TRACE(row.name);
        formtexttest::ExpectTextReadsInAndWritesBackUnchanged(
            row.formText, std::unique_ptr<toolkit::TComponent>(row.make(host)), host);
    }
}

// No form text the program carries goes unchecked.
TEST_F(ScreenFormTexts, EveryEmbeddedTextBelongsToAScreen)
{
    QStringList known;
    for (const FixedScreen &row : FixedScreens())
        known << row.formText;
    formtexttest::ExpectEveryEmbeddedTextIsKnown(QStringLiteral(":/shell"), known);
}

} // namespace
