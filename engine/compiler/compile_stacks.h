#pragma once
// The four compile-time stacks that code generators keep their pending work
// on: operators waiting for their right operand, identifiers read but not yet
// used, the context of enclosing constructs, and the hidden variables of open
// with statements. Each element remembers its depth (-1 for a Null element).

#include "engine/registry/value.h"

#include <QLatin1StringView>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

enum TStackType : std::uint8_t { stPendingOperators, stIdentifierList, stContext, stTempVariables };

// "stContext" and its kin, as error texts name them.
QLatin1StringView StackTypeName(TStackType stack);

struct TStackElement {
    // The element below; nullptr at the bottom.
    TStackElement *Previous = nullptr;
    engine::Value Element;
    // 0 for the bottom element, one more for each element above; -1 when
    // Element is Null.
    int Index = 0;
};

class TCompileStacks {
public:
    void Push(TStackType stack, engine::Value value);
    // The top element; nullptr when the stack is empty.
    TStackElement *Top(TStackType stack) const;
    bool Empty(TStackType stack) const { return stacks_[stack].empty(); }
    // Removes the top element and returns its value; the stack must not be empty.
    engine::Value Pop(TStackType stack);
    void Clear();

private:
    std::array<std::vector<std::unique_ptr<TStackElement>>, 4> stacks_;
};
