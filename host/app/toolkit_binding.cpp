/*
 * Gathers the toolkit classes and record types that scripts can reach and puts them into a
 * scripter. ToolkitClasses and ToolkitRecords are lists built once per process. BindToolkit
 * attaches indexed and default properties to the class bindings. DefineToolkit then defines each
 * listed class and record from its run-time type information and adds record class methods and
 * data-class methods. Record class methods are plain static functions wrapped by
 * defineClassFunction, which converts the virtual machine's input arguments into C++ values and
 * converts the result back.
 */
#include "host/app/toolkit_binding.h"

#include "host/app/script_event_properties.h"
#include "host/app/toolkit_data_binding.h"

#include "engine/compiler/script.h"
#include "engine/registry/class_binder.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/typed_values.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

#include "toolkit/collection.h"
#include "toolkit/controls/ani_indicator.h"
#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/controls/timer.h"
#include "toolkit/data/stream.h"
#include "toolkit/data/strings.h"
#include "toolkit/forms/application.h"
#include "toolkit/forms/form.h"
#include "toolkit/graphics/bitmap.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/font.h"
#include "toolkit/graphics/path_data.h"
#include "toolkit/io_path.h"
#include "toolkit/records.h"
#include "toolkit/value_record.h"

#include <type_traits>
#include <utility>

using namespace toolkit;

namespace toolkit_binding {

// Returns the toolkit's own classes followed by those of ToolkitDataClasses; every call returns
// the same vector, so callers may keep the reference.
const std::vector<const QMetaObject *> &ToolkitClasses()
{
    // DefineToolkit defines exactly these classes, plus the data classes appended below.
    static const std::vector<const QMetaObject *> classes = {
        // The tree.
        &TPersistent::staticMetaObject, &TComponent::staticMetaObject, &TFmxObject::staticMetaObject,
        &TControl::staticMetaObject, &TStyledControl::staticMetaObject, &TPresentedControl::staticMetaObject,
        &TTextControl::staticMetaObject,
        // Parts of controls.
        &TOwnedPersistent::staticMetaObject, &TPosition::staticMetaObject, &TBounds::staticMetaObject,
        &TControlSize::staticMetaObject, &TCollectionItem::staticMetaObject, &TCollection::staticMetaObject,
        &TStrings::staticMetaObject, &TMemoLines::staticMetaObject, &TStream::staticMetaObject,
        // Graphics.
        &TFont::staticMetaObject, &TTextSettings::staticMetaObject, &TGradientPoint::staticMetaObject,
        &TGradient::staticMetaObject, &TBrushBitmap::staticMetaObject, &TBrush::staticMetaObject,
        &TStrokeBrush::staticMetaObject, &TBitmap::staticMetaObject, &TBitmapItem::staticMetaObject,
        &TMultiResBitmap::staticMetaObject, &TCanvas::staticMetaObject, &TPathData::staticMetaObject,
        // Forms.
        &TCommonCustomForm::staticMetaObject, &TCustomForm::staticMetaObject, &TForm::staticMetaObject,
        &TApplication::staticMetaObject, &TScreen::staticMetaObject, &TStyleBook::staticMetaObject,
        // Shapes.
        &TShape::staticMetaObject, &TRectangle::staticMetaObject, &TRoundRect::staticMetaObject,
        &TEllipse::staticMetaObject, &TCircle::staticMetaObject, &TLine::staticMetaObject,
        &TPathShape::staticMetaObject,
        // Controls.
        &TLayout::staticMetaObject, &TScaledLayout::staticMetaObject, &TPanel::staticMetaObject,
        &TLabel::staticMetaObject, &TText::staticMetaObject, &TCustomButton::staticMetaObject,
        &TButton::staticMetaObject, &TSpeedButton::staticMetaObject, &TCustomEdit::staticMetaObject,
        &TEdit::staticMetaObject, &TCustomMemo::staticMetaObject, &TMemo::staticMetaObject,
        &TCheckBox::staticMetaObject, &TRadioButton::staticMetaObject, &TSwitch::staticMetaObject,
        &TImage::staticMetaObject, &TImageControl::staticMetaObject, &TScrollContent::staticMetaObject,
        &TCustomScrollBox::staticMetaObject, &TScrollBox::staticMetaObject, &TVertScrollBox::staticMetaObject,
        &THorzScrollBox::staticMetaObject, &TTrackBar::staticMetaObject, &TProgressBar::staticMetaObject,
        &TAniIndicator::staticMetaObject, &TTimer::staticMetaObject,
    };
    // Built once, on the first call, as a copy of `classes` with the data classes appended; C++
    // guarantees that a function-local static is initialised only once, even when called from
    // several threads.
    static const std::vector<const QMetaObject *> all = [] {
        std::vector<const QMetaObject *> list = classes;
        list.insert(list.end(), ToolkitDataClasses().begin(), ToolkitDataClasses().end());
        return list;
    }();
    return all;
}

const std::vector<QMetaType> &ToolkitRecords()
{
    // In the order scripters define them.
    static const std::vector<QMetaType> records = {
        QMetaType::fromType<TGestureEventInfo>(), QMetaType::fromType<TRectF>(),
        QMetaType::fromType<TPointF>(),           QMetaType::fromType<TPoint3D>(),
        QMetaType::fromType<TValue>(),            QMetaType::fromType<TPath>(),
        QMetaType::fromType<TShiftStateRecord>(),
    };
    return records;
}

// Components, Children and Forms are given only a getter. Items and Strings are also made default
// properties, so a script can index the object itself. Only Strings gets a setter, so its entries
// can be assigned. The data-class and event-property bindings come after these.
void BindToolkit()
{
    engine::BindClass<TComponent>().indexedProperty("Components", &TComponent::Components);
    engine::BindClass<TFmxObject>().indexedProperty("Children", &TFmxObject::Children);
    engine::BindClass<TScreen>().indexedProperty("Forms", &TScreen::Forms);
    engine::BindClass<TCollection>().indexedProperty("Items", &TCollection::Items).defaultProperty("Items");
    engine::BindClass<TStrings>()
        .indexedProperty("Strings", &TStrings::Strings, &TStrings::SetStrings)
        .defaultProperty("Strings");
    BindToolkitData();
    host::BindScriptEventProperties();
}

namespace {

// Strips const, volatile and references, so a parameter declared const QString & is read and
// converted as QString.
template <class T>
using Plain = std::remove_cvref_t<T>;

// A static function of a record as a class method of its entry.
template <class R, class... A>
void defineClassFunction(TseClass &entry, const char *name, R (*function)(A...))
{
    const QMetaType result = QMetaType::fromType<Plain<R>>();
    // Registers the function under its name with one script parameter per C++ parameter and a
    // result kind taken from its return type, or tkNone for void; the callback reads the arguments
    // back from the machine when a script calls it.
    entry.DefineMethod(
        QString::fromLatin1(name), int(sizeof...(A)),
        std::is_void_v<R> ? engine::tkNone : engine::ScrTypeKind(result), nullptr,
        [function](TseVirtualMachine &machine) {
            // Immediately invoked lambda over the index pack 0..N-1: for a function taking (const
            // QString &, int), input argument 0 goes through fromValue<QString> and input argument
            // 1 through fromValue<int>, and then the call is made.
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                // A void function has no result to hand back; any other result passes through
                // toValue into the machine's output argument.
                if constexpr (std::is_void_v<R>)
                    function(engine::fromValue<Plain<A>>(machine.GetInputArg(int(I)))...);
                else
                    machine.ReturnOutputArg(
                        engine::toValue(function(engine::fromValue<Plain<A>>(machine.GetInputArg(int(I)))...)));
            }(std::index_sequence_for<A...>{});
        },
        true);
}

} // namespace

// Finds the TPath record by name, so it must run after DefineRecordByRTTI has defined TPath; if
// TPath is not defined, nothing is added.
void DefineRecordClassMethods(TseCustomScripter &scripter)
{
    if (TseClass *path = scripter.Classes().ClassByName(QStringLiteral("TPath"))) {
        defineClassFunction(*path, "GetTempPath", &TPath::GetTempPath);
        defineClassFunction(*path, "GetHomePath", &TPath::GetHomePath);
        defineClassFunction(*path, "GetDocumentsPath", &TPath::GetDocumentsPath);
        defineClassFunction(*path, "GetTempFileName", &TPath::GetTempFileName);
        defineClassFunction(*path, "Combine", &TPath::Combine);
        defineClassFunction(*path, "GetFileName", &TPath::GetFileName);
        defineClassFunction(*path, "GetFileNameWithoutExtension", &TPath::GetFileNameWithoutExtension);
        defineClassFunction(*path, "GetExtension", &TPath::GetExtension);
        defineClassFunction(*path, "GetDirectoryName", &TPath::GetDirectoryName);
        defineClassFunction(*path, "ChangeExtension", &TPath::ChangeExtension);
        defineClassFunction(*path, "HasExtension", &TPath::HasExtension);
        defineClassFunction(*path, "GetFullPath", &TPath::GetFullPath);
        defineClassFunction(*path, "DirectorySeparatorChar", &TPath::DirectorySeparatorChar);
    }
}

// Bindings are registered first, then classes and records are defined from RTTI, then the TPath
// class methods that need the record, and then the data methods.
void DefineToolkit(TseCustomScripter &scripter)
{
    BindToolkit();
    for (const QMetaObject *meta : ToolkitClasses())
        scripter.DefineClassByRTTI(meta);
    for (QMetaType record : ToolkitRecords())
        scripter.DefineRecordByRTTI(record);
    DefineRecordClassMethods(scripter);
    DefineToolkitDataMethods(scripter);
}

} // namespace toolkit_binding
