#pragma once
// Form field binding: the record forms bind their input controls to the
// fields of a dataset by name alone. A control whose component name equals
// a field name (case ignored) shows and edits that field; a GUID field's
// control keeps the GUID in its tag text and shows the name of the record
// it refers to. Main thread only.

namespace platform {
class DataSet;
}
namespace toolkit {
class TComponent;
}

namespace host {

// Copies the controls into the current row, which must be in edit or insert
// state; nothing is posted. Audit fields are left alone. A date control, a
// numeric edit or a combo box that still shows what the field holds leaves
// the field as it is (an empty date stays empty, a date-time keeps its time,
// a number its decimals). Picked dates are stored in a text field as
// "yyyy-mm-dd hh:nn:ss", typed numbers with a decimal point, whatever the
// locale. A numeric edit whose text is not a number raises EConvertError
// before any field is written.
void FormControlsToDataSet(toolkit::TComponent &form, platform::DataSet &dataSet);
// Copies the current row into the controls; an empty or unreadable date
// shows as no date.
void DataSetToFormControls(toolkit::TComponent &form, platform::DataSet &dataSet);
// The thread form: "Lbl_" + field labels show the values, edits prompt them.
void DataSetToThreadLabels(toolkit::TComponent &form, platform::DataSet &dataSet);
// The detail form: values as prompts and tag texts, then the captions of the
// labels linked to them.
void DataSetToDetailPrompts(toolkit::TComponent &form, platform::DataSet &dataSet);

} // namespace host
