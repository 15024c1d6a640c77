// The fixed screens are read from their form texts: every event a screen's
// parts answer is a method of the screen, named in its text, and every text
// reads in and writes back unchanged.

#include "host/testsupport/form_text_checks.h"
#include "shell/testsupport/fixed_screens.h"
#include "shell/testsupport/shell_standin.h"

#include <gtest/gtest.h>

namespace {

class ScreenFormTexts : public shelltest::ShellStandInTest {};

TEST_F(ScreenFormTexts, EveryEventOfEveryScreenIsAMethodOfThatScreenByName)
{
    formtexttest::ExpectEveryEventOfEveryScreenIsAMethod(shelltest::FixedScreens());
}

TEST_F(ScreenFormTexts, EveryTextReadsInAndWritesBackUnchanged)
{
    formtexttest::ExpectEveryTextReadsInAndWritesBackUnchanged(shelltest::FixedScreens());
}

// No form text the program carries goes unchecked.
TEST_F(ScreenFormTexts, EveryEmbeddedTextBelongsToAScreen)
{
    formtexttest::ExpectEveryEmbeddedTextBelongsToAScreen(QStringLiteral(":/shell"), shelltest::FixedScreens());
}

} // namespace
