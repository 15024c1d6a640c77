/*
 * Reads and writes indexed elements by walking nested arrays. Each array takes as many of the
 * remaining indexes as it has dimensions, and its dereferenced element continues with the rest;
 * when no index is left, that element is the answer. A text then takes exactly one 1-based index,
 * and an object takes its default property with the indexes that remain. Any other value raises
 * "Variable is not an array". Write follows the same path over mutable values.
 */
#include "engine/vm/element_access.h"

#include "engine/registry/conversions.h"
#include "engine/registry/value_ops.h"
#include "engine/vm/handlers.h"
#include "engine/vm/machine_messages.h"
#include "engine/vm/member_access.h"
#include "engine/vm/virtual_machine.h"

#include <vector>

namespace vm_elements {

namespace {

std::int32_t indexOf(const engine::Value &value)
{
    // An Integer index is used directly. Any other kind is converted by VariantToInt.
    return value.isInteger() ? value.asInteger() : engine::VariantToInt(value);
}

// The element of an array for the first dimensionCount() indexes; the rest
// stay for the element.
template <class Array, class Element>
Element &elementOf(Array &array, std::span<const engine::Value> &indexes)
{
    const int dimensions = array.dimensionCount();
    // A single dimension is the common case and needs no vector of indexes.
    if (dimensions == 1 && !indexes.empty()) {
        const std::int32_t index = indexOf(indexes[0]);
        indexes = indexes.subspan(1);
        return array.at(std::span<const std::int32_t>(&index, 1));
    }
    std::vector<std::int32_t> taken;
    // For example, a 2-dimensional array given 3 indexes takes 2 of them and leaves 1 for its
    // element.
    const std::size_t count = std::min(indexes.size(), std::size_t(dimensions));
    for (std::size_t i = 0; i < count; ++i)
        taken.push_back(indexOf(indexes[i]));
    // The span is passed by reference, so the caller continues with only the indexes not yet
    // taken.
    indexes = indexes.subspan(count);
    return array.at(std::span<const std::int32_t>(taken));
}

// A 1-based position of a text.
qsizetype characterIndex(const QString &text, const engine::Value &index)
{
    // For "abc", index 1 maps to position 0 and index 3 to position 2. Index 0 or 4 raises the
    // range error.
    const std::int32_t position = indexOf(index);
    if (position < 1 || position > text.size())
        engine::RaiseRangeError();
    return position - 1;
}

} // namespace

engine::Value Read(TseVirtualMachine &vm, const engine::Value &container, std::span<const engine::Value> indexes)
{
    const engine::Value *value = &container;
    while (value->isArray()) {
        value = &deref(elementOf<const engine::ValueArray, const engine::Value>(value->asArray(), indexes));
        // When indexes remain and the element is not an array, the code falls through to the text
        // and object cases.
        if (indexes.empty())
            return *value;
    }
    if (value->isText()) {
        // A text reached with two or more indexes left is an error, for example s[1, 2], or a[1,
        // 2] on a 1-dimensional array of strings.
        if (indexes.size() != 1)
            vm.RuntimeError(vm_messages::StringHasOneDimension());
        const QString &text = value->asText();
        return engine::Value::makeUString(QString(text.at(characterIndex(text, indexes[0]))));
    }
    if (const engine::ObjectRef object = TMachineHandlers::objectOf(*value)) {
        engine::Value result;
        // When the object has no usable default property, the code falls through to the error.
        if (vm_members::ReadDefaultProperty(vm, object, indexes, result))
            return result;
    }
    vm.RuntimeError(vm_messages::VariableIsNotAnArray());
}

void Write(TseVirtualMachine &vm, engine::Value &container, std::span<const engine::Value> indexes,
           const engine::Value &value)
{
    engine::Value *target = &container;
    while (target->isArray()) {
        // Detaches when shared, so the write never shows in a copy.
        target = &deref(elementOf<engine::ValueArray, engine::Value>(target->mutableArray(), indexes));
        if (indexes.empty()) {
            *target = deref(value);
            return;
        }
    }
    if (target->isText()) {
        if (indexes.size() != 1)
            vm.RuntimeError(vm_messages::StringHasOneDimension());
        // The piece may be of any length: writing "xy" at index 2 of "abc" gives "axyc".
        const QString piece = engine::VariantToStr(value);
        const qsizetype at = characterIndex(target->asText(), indexes[0]);
        target->mutableText().replace(at, 1, piece);
        return;
    }
    if (const engine::ObjectRef object = TMachineHandlers::objectOf(*target))
        if (vm_members::WriteDefaultProperty(vm, object, indexes, deref(value)))
            return;
    vm.RuntimeError(vm_messages::VariableIsNotAnArray());
}

} // namespace vm_elements
