#pragma once
// The field layouts of the thread entry form: which input each layout
// holds (named like its thread column), of which kind, its allowed
// characters, label caption, prompt and guide.

#include <vector>

namespace shell::templates::detail {

enum class TThreadFieldKind { Edit, Guide, DateTimePicker, DateEdit, Memo };

struct TThreadField {
    int layout;               // LytField<layout>
    const char *column;       // the input's name
    TThreadFieldKind kind = TThreadFieldKind::Edit;
    const char *filter = "";  // allowed characters; empty: any
    const char *caption = ""; // of the label "Lbl_" + column; empty: no label
    const char *prompt = "";
    const char *guideButton = "";
    int guideKind = 0;
};

// The 26 inputs of layouts 1 to 21 and 25 to 28, in layout order; layouts
// 23 (the pictures) and 24 (the user actions) are built apart.
const std::vector<TThreadField> &ThreadFields();
// The nine guides in the order FillSelectedInfo fills them: type, item,
// customer, employee, product, group, task, master, activity.
const std::vector<const TThreadField *> &ThreadGuidesInFillOrder();

} // namespace shell::templates::detail
