#pragma once
// Integer Left and Top of the product's controls.

#include "toolkit/control.h"

namespace host::controls {

// Left and Top as whole numbers: each setter stores the number and moves
// the control on that axis; mvSetPosition sets left, then top.
class TIntegerPosition {
public:
    explicit TIntegerPosition(toolkit::TControl &control) : control_(control) {}
    int left() const { return left_; }
    int top() const { return top_; }
    void setLeft(int value);
    void setTop(int value);
    void set(int left, int top)
    {
        setLeft(left);
        setTop(top);
    }

private:
    toolkit::TControl &control_;
    int left_ = 0;
    int top_ = 0;
};

} // namespace host::controls
