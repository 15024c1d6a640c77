/*
 * Keeps four separate stacks of owned elements, one per TStackType. Each element links to the one
 * below it and carries its depth. Push, Top and Pop each act on the one stack named by their
 * argument, while Clear empties all four. A pointer returned by Top stays valid only until that
 * element is popped or the stacks are cleared.
 */
#include "engine/compiler/compile_stacks.h"

#include <cassert>

QLatin1StringView StackTypeName(TStackType stack)
{
    switch (stack) {
    case stPendingOperators:
        return QLatin1StringView("stPendingOperators");
    case stIdentifierList:
        return QLatin1StringView("stIdentifierList");
    case stContext:
        return QLatin1StringView("stContext");
    case stTempVariables:
        return QLatin1StringView("stTempVariables");
    }
    return {};
}

void TCompileStacks::Push(TStackType stack, engine::Value value)
{
    auto &elements = stacks_[stack];
    auto element = std::make_unique<TStackElement>();
    element->Previous = elements.empty() ? nullptr : elements.back().get();
    // Numbering continues from Previous->Index, so the element above a Null one starts again at 0.
    // For example, pushing 5, Null and 7 gives the indexes 0, -1 and 0.
    element->Index = value.isNull() ? -1 : (element->Previous ? element->Previous->Index + 1 : 0);
    element->Element = std::move(value);
    elements.push_back(std::move(element));
}

TStackElement *TCompileStacks::Top(TStackType stack) const
{
    const auto &elements = stacks_[stack];
    return elements.empty() ? nullptr : elements.back().get();
}

engine::Value TCompileStacks::Pop(TStackType stack)
{
    auto &elements = stacks_[stack];
    assert(!elements.empty());
    // The value is moved out before pop_back destroys the element that owns it.
    engine::Value value = std::move(elements.back()->Element);
    elements.pop_back();
    return value;
}

void TCompileStacks::Clear()
{
    for (auto &elements : stacks_)
        elements.clear();
}
