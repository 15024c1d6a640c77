#pragma once
// Every fixed screen read from a form text, with how a test makes one.
// A screen made here may need the stand-in fixture's settings and services.

#include <QString>

#include <functional>
#include <vector>

namespace toolkit {
class TComponent;
class TForm;
} // namespace toolkit

namespace shelltest {

struct FixedScreen {
    const char *name;
    // Its form text, as embedded in the program.
    QString formText;
    // Makes the screen; frames are placed on `host`. The caller owns what
    // it returns.
    std::function<toolkit::TComponent *(toolkit::TForm &host)> make;
};

const std::vector<FixedScreen> &FixedScreens();

} // namespace shelltest
