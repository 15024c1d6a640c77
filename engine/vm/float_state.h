#pragma once
// The machine's emulated floating-point unit lives with the value operators
// that obey it.
#include "engine/registry/value_float_environment.h"
