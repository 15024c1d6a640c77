#pragma once
// Kestrel: the C-like script language. It is the base language's script class
// with another profile (grammar text, reserved words, operator texts, comment
// order, watch template and editor words); every rule number, generator and
// piece of generated code is shared.

#include "languages/language_profile.h"

const TLanguageProfile &KestrelLanguageProfile();
