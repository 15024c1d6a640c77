#pragma once
// Every fixed screen read from a form text, with how a test makes one.
// A screen made here may need the stand-in fixture's settings and services.

#include "host/testsupport/form_text_checks.h"

#include <vector>

namespace shelltest {

using formtexttest::FixedScreen;

const std::vector<FixedScreen> &FixedScreens();

} // namespace shelltest
