#pragma once
// Indexed reads and writes of script variables: array elements (arrays of
// arrays take the remaining indexes), characters of strings, and the default
// property of an object value.

#include "engine/registry/value.h"

#include <span>

class TseVirtualMachine;

namespace vm_elements {

// The element of `container` (a final value) at the indexes. Errors: "String
// variable has only one dimension", "Variable is not an array", and the value
// model's bounds error.
engine::Value Read(TseVirtualMachine &vm, const engine::Value &container, std::span<const engine::Value> indexes);

// Assigns `value` (dereferenced) to the element of the variable `container`
// (a final value) at the indexes. A string's character is replaced by the
// value's text, which may be longer or shorter than one character.
void Write(TseVirtualMachine &vm, engine::Value &container, std::span<const engine::Value> indexes,
           const engine::Value &value);

} // namespace vm_elements
