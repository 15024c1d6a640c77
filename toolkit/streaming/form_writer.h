#pragma once
// Writing components as a form text: the root, then what it owns, nested as
// the visual tree nests them (owned components without a parent first).
// Published properties are written where they differ from a new object of
// the same class, sub-objects as dotted names, collections, lines and
// binary data as their defined properties, references to components by
// name, event handlers by the names they stand for. What the writer writes
// the reader reads back to the same tree.

#include <QString>

namespace toolkit {

class TComponent;
struct TFormObject;

TFormObject DescribeComponent(TComponent *root);
QString WriteComponentText(TComponent *root);

} // namespace toolkit
