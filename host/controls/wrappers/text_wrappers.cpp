/*
 * Gives the typed edit its kind's character filter and keyboard, also when its view is made later,
 * and reads the skinned edit's text through the shared field helpers.
 */
#include "host/controls/wrappers/text_wrappers.h"

#include "host/controls/skin/char_filter.h"
#include "host/controls/styled/typed_field.h"

#include <QLineEdit>

namespace host::controls {

void TMvEdit::SetMvTypeOfField(TTypeOfField value)
{
    // Setting the same kind again leaves a keyboard chosen since untouched.
    if (value == typeOfField_)
        return;
    typeOfField_ = value;
    SetKeyboardType(toolkit::TVirtualKeyboardType::Default);
    if (const std::optional<TTypedFieldInput> input = TypedFieldInput(value)) {
        filterChar_ = input->filterChar;
        ApplyCharFilter(lineEdit(), filterChar_);
        SetKeyboardType(input->keyboardType);
    }
}

QWidget *TMvEdit::createView()
{
    QWidget *view = TEdit::createView();
    ApplyCharFilter(qobject_cast<QLineEdit *>(view), filterChar_);
    return view;
}

bool TMvSkinFMXEdit::IsNull() const { return FieldTextIsNull(BtTypeOfField, Text()); }

double TMvSkinFMXEdit::GetAsFloat() const { return FieldTextAsFloat(Text()); }

} // namespace host::controls
