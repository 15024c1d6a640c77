#pragma once
// The fields of the thread entry form as its code needs them: the layout
// that holds each input (named like its thread column) and the guide a
// guide field opens. How they look is in the form's text.

#include <vector>

namespace shell::templates::detail {

struct TThreadField {
    int layout;                   // LytField<layout>
    const char *column;           // the input's name
    const char *guideButton = ""; // empty: not a guide field
    int guideKind = 0;
};

// The 26 inputs of layouts 1 to 21 and 25 to 28, in layout order; layouts
// 23 (the pictures) and 24 (the user actions) hold no thread column input.
const std::vector<TThreadField> &ThreadFields();
// The nine guides in the order FillSelectedInfo fills them: type, item,
// customer, employee, product, group, task, master, activity.
const std::vector<const TThreadField *> &ThreadGuidesInFillOrder();

} // namespace shell::templates::detail
