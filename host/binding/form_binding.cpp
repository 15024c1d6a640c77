#include "host/binding/form_binding.h"

#include "host/binding/control_kinds.h"
#include "host/binding/control_values.h"
#include "host/binding/field_dates.h"
#include "host/binding/numeric_text.h"
#include "host/controls/wrappers/text_wrappers.h"
#include "platform/dataset.h"
#include "platform/field_type.h"
#include "rtl/conversions.h"
#include "services/base_text.h"

#include <functional>
#include <optional>
#include <vector>

namespace host {

using controls::TMvLabel;
using controls::TMvOrLabel;
using controls::TMvSkinFMXEdit;
using controls::TSkinFMXEdit;

namespace {

// Calls `bind` for each field, in field order, that has a same-named
// component on the form.
void forEachBoundField(toolkit::TComponent &form, platform::DataSet &dataSet,
                       const std::function<void(platform::Field &, toolkit::TComponent &)> &bind)
{
    for (int index = 0; index < dataSet.fieldCount(); ++index) {
        platform::Field &field = dataSet.field(index);
        if (toolkit::TComponent *component = form.FindComponent(field.name()))
            bind(field, *component);
    }
}

bool readsAsNumber(const TSkinFMXEdit &edit)
{
    const auto *typed = qobject_cast<const TMvSkinFMXEdit *>(&edit);
    return IsNumericEdit(edit) || (typed && typed->BtTypeOfField == controls::taFloat);
}

// A typed number in the field's stored form, so that every conversion error
// is raised before the first field is written. A text column gets the
// number with a decimal point whatever the user's locale: the text is the
// record's value on the wire, and another user must read it back.
QVariant storedNumber(const platform::Field &field, double value)
{
    return platform::isTextType(field.type()) ? QVariant(rtl::FloatToStr(value, rtl::englishFormatSettings()))
                                              : field.toStored(value);
}

// A text column's number: written with a decimal point (as above, or by
// the cloud), or, from earlier versions, in a locale's convention.
std::optional<double> textColumnNumber(const QString &text)
{
    double value = 0;
    if (rtl::TryStrToFloat(text, value, rtl::englishFormatSettings()))
        return value;
    return TryNumericFieldValue(text);
}

// What a numeric edit shows: the number with thousands separators and two
// decimals. Text that is no number is shown as it stands, so that saving it
// back is refused rather than storing 0.
QString numberShown(const platform::Field &field)
{
    if (!platform::isTextType(field.type()))
        return services::FormatNumberText(2, field.isNull() ? 0 : field.asFloat());
    const QString text = field.asString();
    const std::optional<double> value = textColumnNumber(text);
    return value ? services::FormatNumberText(2, *value) : text;
}

// What a non-GUID edit shows for the field.
QString editShown(const platform::Field &field, const TSkinFMXEdit &edit)
{
    return IsNumericEdit(edit) ? numberShown(field) : field.asString();
}

// The item a combo box shows for the field: none (-1) for an empty field;
// nullopt for text that is no whole number.
std::optional<int> comboIndexShown(const platform::Field &field)
{
    const QString text = field.asString();
    if (text.isEmpty())
        return -1;
    if (!platform::isTextType(field.type()))
        return field.asInteger();
    int index = 0;
    return rtl::TryStrToInt(text, index) ? std::optional<int>(index) : std::nullopt;
}

QVariant storedInteger(const platform::Field &field, int value)
{
    return platform::isTextType(field.type()) ? QVariant(rtl::IntToStr(value))
                                              : field.toStored(QVariant(qint64(value)));
}

} // namespace

void FormControlsToDataSet(toolkit::TComponent &form, platform::DataSet &dataSet)
{
    std::vector<std::pair<platform::Field *, QVariant>> values;
    forEachBoundField(form, dataSet, [&](platform::Field &field, toolkit::TComponent &component) {
        if (IsAuditField(field.name()))
            return;
        QVariant stored;
        switch (InputKindOf(&component)) {
        case TInputKind::Edit: {
            const auto &edit = static_cast<const TSkinFMXEdit &>(component);
            if (IsGuidName(field.name())) {
                stored = field.toStored(edit.TagString());
            } else if (readsAsNumber(edit)) {
                // A number left as shown stays as the cloud sent it: the
                // edit shows it rounded to two decimals, and none as 0.
                if (edit.Text() == editShown(field, edit))
                    return;
                stored = storedNumber(field, NumericFieldValue(edit.Text()));
            } else {
                stored = field.toStored(edit.Text());
            }
            break;
        }
        case TInputKind::Memo:
            stored = field.toStored(ControlText(component));
            break;
        case TInputKind::DateEdit:
        case TInputKind::DatePicker: {
            // A date left as shown stays as it was: an empty date is not
            // the marker day, and a date-time keeps the time a date edit
            // does not show.
            const std::optional<rtl::DateTime> held = ControlDate(component);
            if (SameControlDate(FieldDate(field), held))
                return;
            stored = StoredDate(field, held);
            break;
        }
        case TInputKind::ComboBox: {
            const int index = ControlItemIndex(component);
            if (comboIndexShown(field) == index)
                return;  // an empty field stays empty rather than "-1"
            stored = storedInteger(field, index);
            break;
        }
        case TInputKind::None:
            return;
        }
        values.emplace_back(&field, stored);
    });
    for (auto &[field, stored] : values)
        field->setValue(stored);
}

void DataSetToFormControls(toolkit::TComponent &form, platform::DataSet &dataSet)
{
    forEachBoundField(form, dataSet, [&](platform::Field &field, toolkit::TComponent &component) {
        const QString text = field.asString();
        switch (InputKindOf(&component)) {
        case TInputKind::Edit: {
            auto &edit = static_cast<TSkinFMXEdit &>(component);
            if (!IsGuidName(field.name())) {
                edit.SetText(editShown(field, edit));
                break;
            }
            edit.SetTagString(text);
            edit.SetText(text);
            if (field.name() == QLatin1String("Detail_GUID"))
                break;
            QString nameField = field.name();
            nameField.replace(QLatin1String("_GUID"), QLatin1String("_Name"));
            if (const platform::Field *name = dataSet.findField(nameField))
                edit.SetText(name->asString());
            break;
        }
        case TInputKind::Memo:
            SetControlText(component, text);
            break;
        case TInputKind::DateEdit:
        case TInputKind::DatePicker:
            SetControlDate(component, FieldDate(field));
            break;
        case TInputKind::ComboBox: {
            // Text that is no whole number raises the field's conversion
            // error.
            const std::optional<int> index = comboIndexShown(field);
            SetControlItemIndex(component, index ? *index : field.asInteger());
            break;
        }
        case TInputKind::None:
            break;
        }
    });
}

void DataSetToThreadLabels(toolkit::TComponent &form, platform::DataSet &dataSet)
{
    forEachBoundField(form, dataSet, [&](platform::Field &field, toolkit::TComponent &component) {
        const QString text = field.asString();
        if (text.isEmpty())
            return;
        if (auto *label = qobject_cast<TMvOrLabel *>(form.FindComponent(QStringLiteral("Lbl_") + field.name())))
            label->SetCaption(text);
        if (InputKindOf(&component) == TInputKind::Edit)
            static_cast<TSkinFMXEdit &>(component).SetTextPrompt(text);
    });
}

void DataSetToDetailPrompts(toolkit::TComponent &form, platform::DataSet &dataSet)
{
    forEachBoundField(form, dataSet, [&](platform::Field &field, toolkit::TComponent &component) {
        const QString text = field.asString();
        if (text.isEmpty())
            return;
        switch (InputKindOf(&component)) {
        case TInputKind::Edit:
            static_cast<TSkinFMXEdit &>(component).SetTextPrompt(text);
            SetControlTagText(component, text);
            break;
        case TInputKind::Memo:
        case TInputKind::DateEdit:
        case TInputKind::DatePicker:
        case TInputKind::ComboBox:
            SetControlTagText(component, text);
            break;
        case TInputKind::None:
            break;
        }
    });
    ForEachVisibleLinkedLabel(form, [](TMvLabel &label, toolkit::TControl &linked) {
        const QString tag = linked.TagString();
        if (!tag.isEmpty())
            label.SetCaption(tag);
    });
}

} // namespace host
