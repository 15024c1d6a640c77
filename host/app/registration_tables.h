#pragma once
// The script-visible vocabulary every prepared scripter receives, as tables
// in registration order: the class blocks, the records, the typed array
// classes and the two constant blocks.

#include <QString>

#include <span>

namespace host {

struct ScriptConstant {
    const char *name;
    int value;
};

// The first registration block (154 constants) and the form library's
// block (28).
std::span<const ScriptConstant> FirstConstantBlock();
std::span<const ScriptConstant> SecondConstantBlock();

// Class names in definition order: the first block, the classes defined
// after the records, and the form library's block. A name may repeat (its
// second definition changes nothing).
std::span<const char *const> FirstClassBlock();
std::span<const char *const> ClassesAfterRecords();
std::span<const char *const> SecondClassBlock();
// The records, in definition order.
std::span<const char *const> RecordNames();

} // namespace host
