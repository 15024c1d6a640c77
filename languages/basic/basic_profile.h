#pragma once
// The Basic dialect's texts: grammar, reserved words, operator texts,
// comments, value words and where its grammar keeps the rules the shared
// generators look for.

#include "languages/language_profile.h"

const TLanguageProfile &BasicLanguageProfile();
