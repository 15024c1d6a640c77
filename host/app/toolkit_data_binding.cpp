// The script side of the toolkit's lists, grids, pages, values and data
// links: their classes, the indexed properties moc cannot declare, and the
// members whose platform form takes values of several kinds (AddPair of a
// text or a JSON value, TJSONArray.Add of a text, number, flag or value) or
// leaves arguments out (ParseJSONValue), which a scripter gets as methods
// of their own that look at the values they are given.

#include "host/app/toolkit_data_binding.h"

#include "engine/registry/class_binder.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/conversions.h"
#include "engine/registry/handles.h"
#include "engine/registry/typed_values.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

#include "platform/dataset.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/list_box.h"
#include "toolkit/controls/list_view.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/sensors.h"
#include "toolkit/controls/tab_control.h"
#include "toolkit/controls/touch_manager.h"
#include "toolkit/controls/ux_controls.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/data/data_links.h"
#include "toolkit/data/encoding.h"
#include "toolkit/data/file_stream.h"
#include "toolkit/data/json_value.h"
#include "toolkit/data/memory_stream.h"
#include "toolkit/data/string_list.h"

using namespace toolkit;

namespace toolkit_binding {

// Within each group, ancestors come before descendants, which the header requires; a new class
// belongs after its ancestors here.
const std::vector<const QMetaObject *> &ToolkitDataClasses()
{
    // A function-local static, built on the first call; every later call returns this same vector.
    static const std::vector<const QMetaObject *> classes = {
        // Lines, streams and JSON values.
        &TStringList::staticMetaObject, &TEncoding::staticMetaObject, &TCustomMemoryStream::staticMetaObject,
        &TMemoryStream::staticMetaObject, &TBytesStream::staticMetaObject, &TFileStream::staticMetaObject,
        &TJSONAncestor::staticMetaObject, &TJSONValue::staticMetaObject, &TJSONString::staticMetaObject,
        &TJSONNumber::staticMetaObject, &TJSONBool::staticMetaObject, &TJSONTrue::staticMetaObject,
        &TJSONFalse::staticMetaObject, &TJSONNull::staticMetaObject, &TJSONPair::staticMetaObject,
        &TJSONObject::staticMetaObject, &TJSONArray::staticMetaObject,
        // Datasets and links.
        &platform::DataSet::staticMetaObject, &platform::Field::staticMetaObject,
        &platform::BlobField::staticMetaObject, &TDataSource::staticMetaObject, &TBindSourceDB::staticMetaObject,
        &TBindingsList::staticMetaObject, &TContainedBindComponent::staticMetaObject,
        &TLinkGridToDataSource::staticMetaObject, &TFormatExpressionItem::staticMetaObject,
        &TLinkListControlToField::staticMetaObject,
        // The list view.
        &TCommonObjectAppearance::staticMetaObject, &TTextObjectAppearance::staticMetaObject,
        &TImageObjectAppearance::staticMetaObject, &TAccessoryObjectAppearance::staticMetaObject,
        &TTextButtonObjectAppearance::staticMetaObject, &TItemAppearanceObjects::staticMetaObject,
        &TListItemDrawable::staticMetaObject, &TListItemText::staticMetaObject, &TListItemImage::staticMetaObject,
        &TListItemAccessory::staticMetaObject, &TListItemTextButton::staticMetaObject,
        &TListViewItemObjects::staticMetaObject, &TListViewItem::staticMetaObject,
        &TListViewItems::staticMetaObject, &TItemAppearanceProperties::staticMetaObject,
        &TPublishedObjects::staticMetaObject, &TListView::staticMetaObject,
        // Lists, choices and entries.
        &TListBoxItemData::staticMetaObject, &TListBoxItem::staticMetaObject, &TListBoxStrings::staticMetaObject,
        &TCustomListBox::staticMetaObject, &TListBox::staticMetaObject, &TComboBoxStrings::staticMetaObject,
        &TCustomComboBox::staticMetaObject, &TComboBox::staticMetaObject, &TComboEdit::staticMetaObject,
        &TSearchBox::staticMetaObject, &TCustomEditBox::staticMetaObject, &TNumberBox::staticMetaObject,
        &TSpinBox::staticMetaObject, &TCustomDateTimeEdit::staticMetaObject, &TDateEdit::staticMetaObject,
        &TTimeEdit::staticMetaObject, &TCalendar::staticMetaObject,
        // Grids.
        &TColumn::staticMetaObject, &TStringColumn::staticMetaObject, &TCustomGrid::staticMetaObject,
        &TGrid::staticMetaObject, &TStringGrid::staticMetaObject,
        // Pages and groups, the component pack's stand-ins, the browser.
        &TTabItem::staticMetaObject, &TTabControl::staticMetaObject, &TExpander::staticMetaObject,
        &TGroupBox::staticMetaObject, &TUxPageControlContainer::staticMetaObject,
        &TUxPageControlPage::staticMetaObject, &TUxPageControlPages::staticMetaObject,
        &TUxPageControlTabSize::staticMetaObject, &TUxPageControl::staticMetaObject, &TUxMemo::staticMetaObject,
        &TUxRadioGroupTitle::staticMetaObject, &TUxRadioGroup::staticMetaObject,
        &TUxWaitingIndicator::staticMetaObject, &TWebBrowser::staticMetaObject,
        // Touch and sensors.
        &TTouchManager::staticMetaObject, &TCustomSensor::staticMetaObject,
        &TCustomOrientationSensor::staticMetaObject, &TCustomMotionSensor::staticMetaObject,
        &TSensorComponent::staticMetaObject, &TOrientationSensor::staticMetaObject,
        &TMotionSensor::staticMetaObject,
    };
    return classes;
}

// A binder member given only a getter (Names, Fields, Pairs, Items and the others) cannot be
// assigned from a script; the ones with a setter can. defaultProperty names which indexed property
// bound just before it is the class's default.
void BindToolkitData()
{
    // Objects, Values and ValueFromIndex can be read and assigned; Names can only be read.
    engine::BindClass<TStrings>()
        .indexedProperty("Objects", &TStrings::Objects, &TStrings::SetObjects)
        .indexedProperty("Names", &TStrings::Names)
        .indexedProperty("Values", &TStrings::Values, &TStrings::SetValues)
        .indexedProperty("ValueFromIndex", &TStrings::ValueFromIndex, &TStrings::SetValueFromIndex);
    engine::BindClass<TStream>().method("Read", &TStream::Read);
    // Fields can only be read; FieldValues can also be assigned and is the dataset's default
    // property.
    engine::BindClass<platform::DataSet>()
        .indexedProperty("Fields", &platform::DataSet::Fields)
        .indexedProperty("FieldValues", &platform::DataSet::FieldValues, &platform::DataSet::SetFieldValues)
        .defaultProperty("FieldValues");
    // A script's Values[...] on a JSON object reads through GetValue, and both properties can only
    // be read.
    engine::BindClass<TJSONObject>().indexedProperty("Pairs", &TJSONObject::Pairs).indexedProperty("Values", &TJSONObject::GetValue);
    engine::BindClass<TJSONArray>().indexedProperty("Items", &TJSONArray::Items).defaultProperty("Items");
    engine::BindClass<TListViewItems>().indexedProperty("Item", &TListViewItems::Item).defaultProperty("Item");
    engine::BindClass<TListViewItem>().indexedProperty("Data", &TListViewItem::Data, &TListViewItem::SetData);
    engine::BindClass<TCustomListBox>().indexedProperty("ListItems", &TCustomListBox::ListItems);
    engine::BindClass<TCustomComboBox>().indexedProperty("ListItems", &TCustomComboBox::ListItems);
    engine::BindClass<TTabControl>().indexedProperty("Tabs", &TTabControl::Tabs);
    engine::BindClass<TCustomGrid>().indexedProperty("Columns", &TCustomGrid::Columns);
    engine::BindClass<TStringGrid>().indexedProperty("Cells", &TStringGrid::Cells, &TStringGrid::SetCells);
}

namespace {

// Gives the object the current method runs on, cast to T. qobject_cast yields nullptr when there
// is no such object or it is not a T, and each method body then returns without an output.
template <class T>
T *self(TseVirtualMachine &machine)
{
    return qobject_cast<T *>(machine.CurrentObject());
}

// A JSON value from a script value: a JSON value object stays what it is
// (objects travel as integers holding their handle, and a live handle is
// never below 2^20, so small numbers are never taken for one), Null is
// JSON's null, and texts, flags and numbers become values of their kind
// (nil is the number 0 for scripts: a 0 is a number).
TJSONValue *jsonOf(const engine::Value &value)
{
    const engine::Value &v = engine::VariantFinal(value);
    if (v.isEmpty() || v.isNull())
        return nullptr;
    // Flags are tested before numbers, so True becomes a TJSONBool and never the number 1.
    if (v.isBoolean())
        return new TJSONBool(v.asBoolean());
    if (engine::VariantIsStr(v))
        return new TJSONString(engine::VariantToStr(v));
    // An integer that resolves to a TJSONValue is returned as that same object, not a new one. Any
    // other integer, such as 42, falls through and becomes TJSONNumber(42.0).
    if (engine::VariantIsOrdinal(v))
        if (auto *object = qobject_cast<TJSONValue *>(engine::VariantToObject(v)))
            return object;
    // Everything not caught above ends here, including floats and integers that are not JSON value
    // handles.
    return new TJSONNumber(engine::VariantToFloat(v));
}

// Each class is looked up by its script name, and a class that is absent is skipped without error,
// so this must run after the classes are imported into the scripter or it defines nothing.
void defineJSONMethods(TseCustomScripter &scripter)
{
    if (TseClass *object = scripter.Classes().ClassByName(QStringLiteral("TJSONObject"))) {
        object->DefineMethod(
            QStringLiteral("AddPair"), 2, engine::tkClass, &TJSONObject::staticMetaObject,
            [](TseVirtualMachine &machine) {
                TJSONObject *target = self<TJSONObject>(machine);
                if (!target)
                    return;
                // One argument is taken as a ready TJSONPair. With two, the first becomes the name
                // text and the second goes through jsonOf, so AddPair('n', 3) adds a number and
                // AddPair('n', 'x') adds a string.
                if (machine.InputArgCount() == 1) {
                    target->AddPair(engine::fromValue<TJSONPair *>(machine.GetInputArg(0)));
                } else {
                    target->AddPair(engine::VariantToStr(machine.GetInputArg(0)), jsonOf(machine.GetInputArg(1)));
                }
                // Returning the target lets a script chain calls, e.g. Obj.AddPair('a',
                // 1).AddPair('b', 2).
                machine.ReturnOutputArg(engine::toValue<QObject *>(target));
            },
            false, 1);
    }
    if (TseClass *array = scripter.Classes().ClassByName(QStringLiteral("TJSONArray"))) {
        array->DefineMethod(QStringLiteral("Add"), 1, engine::tkClass, &TJSONArray::staticMetaObject,
                            [](TseVirtualMachine &machine) {
                                TJSONArray *target = self<TJSONArray>(machine);
                                if (!target)
                                    return;
                                // Texts, numbers, flags and existing values all take the jsonOf
                                // route, so Add('x'), Add(1.5) and Add(True) each append an
                                // element of their kind.
                                target->AddElement(jsonOf(machine.GetInputArg(0)));
                                machine.ReturnOutputArg(engine::toValue<QObject *>(target));
                            });
    }
    // ParseJSONValue(Data[, UseBool, RaiseExc]) on the value classes.
    for (const char *name : {"TJSONValue", "TJSONObject", "TJSONArray"}) {
        TseClass *entry = scripter.Classes().ClassByName(QLatin1String(name));
        if (!entry)
            continue;
        // Passes true where AddPair and Add pass false, and, like the TEncoding entries, the body
        // never reads the current object.
        entry->DefineMethod(
            QStringLiteral("ParseJSONValue"), 3, engine::tkClass, &TJSONValue::staticMetaObject,
            [](TseVirtualMachine &machine) {
                // Raising is asked for only when a third argument is given and converts to true;
                // with one or two arguments, raise is false.
                const bool raise = machine.InputArgCount() >= 3 && engine::VariantToBool(machine.GetInputArg(2));
                machine.ReturnOutputArg(engine::toValue<QObject *>(
                    TJSONValue::ParseJSONValue(engine::VariantToStr(machine.GetInputArg(0)), false, raise)));
            },
            true, 2);
    }
}

// Each entry captures the accessor function rather than its result, so every script call returns
// whatever that TEncoding accessor gives at that moment.
void defineEncodings(TseCustomScripter &scripter)
{
    TseClass *encoding = scripter.Classes().ClassByName(QStringLiteral("TEncoding"));
    if (!encoding)
        return;
    // Pairs each script name with its accessor; a new shared encoding needs only a new row here.
    const std::pair<const char *, TEncoding *(*)()> shared[] = {
        {"Default", &TEncoding::Default}, {"ANSI", &TEncoding::ANSI},       {"ASCII", &TEncoding::ASCII},
        {"UTF8", &TEncoding::UTF8},       {"Unicode", &TEncoding::Unicode}, {"BigEndianUnicode", &TEncoding::BigEndianUnicode},
    };
    for (const auto &[name, instance] : shared)
        encoding->DefineMethod(
            QLatin1String(name), 0, engine::tkClass, &TEncoding::staticMetaObject,
            [instance](TseVirtualMachine &machine) { machine.ReturnOutputArg(engine::toValue<QObject *>(instance())); },
            true);
}

} // namespace

// Both steps find their classes by name, so the data classes must already be imported into the
// scripter; an absent class gets no methods.
void DefineToolkitDataMethods(TseCustomScripter &scripter)
{
    defineJSONMethods(scripter);
    defineEncodings(scripter);
}

} // namespace toolkit_binding
