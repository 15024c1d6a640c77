/*
 * Builds MorvaneLib's routine table. Each entry pairs a name, an argument count, a result kind, a
 * class flag, a default count and hint text with a lambda. The lambda reads the virtual machine's
 * arguments and hands them to the application object, the dialogs, text and path helpers, the
 * float animation engine or late-bound property access. The argument readers at the top supply
 * fallbacks, so a short call reads empty texts, zero or a given default. The table is built once
 * into a static vector. Init registers TSuperRecord, then defines each routine on the library's
 * own class in table order.
 */
#include "host/app/morvane_library.h"

#include "host/app/float_animation.h"
#include "host/app/mrv_app.h"
#include "host/app/mv_rtti.h"
#include "host/app/script_host.h"
#include "engine/registry/typed_values.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "languages/libraries.h"
#include "platform/dialogs.h"
#include "services/base_files.h"
#include "services/base_text.h"
#include "services/cloud/web_helpers.h"
#include "services/lang_texts.h"
#include "toolkit/control.h"
#include "toolkit/io_path.h"

#include <QFileInfo>

#include <vector>

using engine::Value;

namespace host {

namespace {

using Machine = TseVirtualMachine;

// Shown in place of the input dialog when InputAndCall names a routine to run but no scripter is
// active.
const QString kNoActiveScripterText = QStringLiteral("ActiveScripter is Nil");
// Omitted durations and delays: the hints' 0.2, read as an integer.
constexpr double kDefaultSeconds = 0.2;

// An argument counts as given only when its index is below the count the script passed. This tells
// omitted trailing arguments apart from empty ones.
bool given(Machine &m, int i) { return i < m.InputArgCount(); }
QString text(Machine &m, int i) { return given(m, i) ? m.GetInputArgAsString(i) : QString(); }
// The fallback applies only to omitted arguments; a given one is converted by the machine and can
// raise its own error.
int integer(Machine &m, int i, int fallback = 0) { return given(m, i) ? m.GetInputArgAsInteger(i) : fallback; }

// Unlike the other readers, an object argument has no fallback: an omitted or nil one throws. The
// message gives a one-based position, e.g. index 0 of mvRTSetProperty gives "mvRTSetProperty:
// argument 1 must be an object".
QObject *object(Machine &m, int i, const char *routine)
{
    QObject *found = given(m, i) ? m.GetInputArgAsObject(i) : nullptr;
    if (!found)
        throw rtl::Exception(QStringLiteral("%1: argument %2 must be an object").arg(QLatin1String(routine)).arg(i + 1));
    return found;
}

void returnText(Machine &m, const QString &value) { m.ReturnOutputArg(Value::makeUString(value)); }

// Routines reach the application object through here, so a closed project raises a script error.
// The two-language message goes through PickLangText, which chooses one half for the user.
TMrvApp &app()
{
    if (TMrvApp *application = MrvApp())
        return *application;
    throw rtl::Exception(services::PickLangText(QStringLiteral(
        "Morvane Object is Nil. Project Closed Or In Terminate|Morvane Nesnesi Nil. Proje Kapandı veya Kapanmak Üzere")));
}

// Scripts pass the name first and the folder second, but TPath::Combine takes the folder first, so
// the order is swapped here.
QString pathCombine(const QString &name, const QString &folder)
{
    if (!name.isEmpty() && !folder.isEmpty() && (name.contains(QChar(0)) || folder.contains(QChar(0))))
        throw rtl::Exception(QStringLiteral("Illegal characters in path."));
    return toolkit::TPath::Combine(folder, name);
}

// The duration (and delay) arguments: integers, with the script rule for
// tenths; omitted ones the hints' 0.2, which reads as 0.
double seconds(Machine &m, int i)
{
    // Given integers go through ScriptAnimationSeconds, which the tests show maps 10 to 10 s but
    // 15 to 1.5 s.
    return ScriptAnimationSeconds(given(m, i) ? m.GetInputArgAsInteger(i) : int(kDefaultSeconds));
}

// Reads the arguments by position: object, path, value, duration, then a delay only in the delayed
// form. The delay shifts the type and interpolation indices by one, e.g. mvAnimateFloatDelay reads
// them at 5 and 6, and mvAnimateFloat at 4 and 5.
void animate(Machine &m, const char *routine, bool withDelay, bool wait)
{
    FloatAnimation animation;
    animation.object = object(m, 0, routine);
    animation.propertyPath = text(m, 1);
    // An omitted target value is 0.
    animation.newValue = given(m, 2) ? m.GetInputArgAsFloat(2) : 0.0;
    animation.durationSeconds = seconds(m, 3);
    int next = 4;
    if (withDelay)
        animation.delaySeconds = seconds(m, next++);
    animation.animationType = integer(m, next++, int(TAnimationType::In));
    animation.interpolation = integer(m, next, int(TInterpolationType::Linear));
    // The waiting form returns only when the run has ended; the other form only starts it.
    if (wait)
        RunFloatAnimationAndWait(animation);
    else
        StartFloatAnimation(animation);
}

// Reads argument 0 as the title and 1 as the default text; the dialog's prompt is passed as an
// empty text.
void inputAndCall(Machine &m)
{
    const QString title = text(m, 0), defaultText = text(m, 1), okName = text(m, 2), cancelName = text(m, 3);
    TMrvApp &application = app();
    // The scripter check applies only when a routine is named, so with both names empty the dialog
    // shows without a scripter. With a name but no scripter, the message shows and the routine
    // returns without a result.
    if (!(okName.isEmpty() && cancelName.isEmpty()) && !application.ActiveScripter()) {
        platform::dialogs().showMessage(kNoActiveScripterText);
        return;
    }
    QString entered = defaultText;
    // entered starts as the default, and inputQuery edits it in place. On OK the text is stored in
    // fGlobalResult and returned before the OK routine runs, so that routine can already read it.
    // On cancel nothing is returned and only the cancel routine runs.
    if (platform::dialogs().inputQuery(title, QString(), entered)) {
        application.fGlobalResult = entered;
        returnText(m, entered);
        application.RunByCallRule(okName);
    } else {
        application.RunByCallRule(cancelName);
    }
}

// A value for a property: Booleans, integers, texts, floats and dates pass;
// anything else is empty.
QVariant propertyValue(const Value &value)
{
    // Booleans, texts, both float widths, currency, dates and every integer width pass through;
    // any other kind, such as an object, becomes an invalid QVariant.
    if (value.isBoolean() || value.isText() || value.isSingle() || value.isDouble() || value.isCurrency() ||
        value.isDate() || value.isInteger() || value.isSmallint() || value.isShortInt() || value.isByte() ||
        value.isWord() || value.isLongWord() || value.isInt64())
        return engine::VariantToQVariant(value);
    return QVariant();
}

// Shared by mvAnimateFloat and mvAnimateFloatWait. The golden table in the tests compares this
// text character for character, including its double space.
constexpr const char *kAnimateHints =
    "AFMXObject:TFMXObject; APropertyName: string; NewValue: Single; Duration: Single = 0.2;  AType: "
    "TAnimationType = TAnimationType.In; AInterpolation: TInterpolationType = TInterpolationType.Linear";

// Entry order is registration order. Each entry is: name, argument count, result kind,
// class-method flag, count of defaulted arguments, hint text, handler.
std::vector<MorvaneRoutine> makeRoutines()
{
    using namespace engine;
    return {
        {"APISearchBooks", 1, tkUString, false, 0, "",
         [](Machine &m) { returnText(m, services::SearchBooksJSON(text(m, 0))); }},
        {"QuotedStr", 1, tkUString, false, 0, "",
         [](Machine &m) { returnText(m, u'\'' + text(m, 0).replace(u'\'', QStringLiteral("''")) + u'\''); }},
        {"Ask", 1, tkVariant, false, 1, "AskStr:String",
         [](Machine &m) { m.ReturnOutputArg(Value::makeBoolean(app().Ask(text(m, 0)))); }},
        {"AskAndCall", 3, tkNone, false, 3, "AskStr:WideString; CallYesProc:String; CallNoProc:String",
         [](Machine &m) { app().AskAndCall(text(m, 0), text(m, 1), text(m, 2)); }},
        {"InputAndCall", 4, tkUString, false, 4,
         "TitleStr:WideString; DefaultStr:WideString; CallOKProc:String; CallCancelProc:String", inputAndCall},
        {"mvGetStringTo", 2, tkUString, false, 2, "MainString:WideString; ConditionString:String",
         [](Machine &m) { returnText(m, services::mvGetStringTo(text(m, 0), text(m, 1))); }},
        {"mvGetStringAfter", 2, tkUString, false, 2, "MainString:WideString; ConditionString:String",
         [](Machine &m) { returnText(m, services::mvGetStringAfter(text(m, 0), text(m, 1))); }},
        {"mvGetStringReplace", 3, tkUString, false, 3, "MainString:WideString; OldString:String; NewString:String",
         [](Machine &m) {
             // An empty old text returns the main text unchanged. Otherwise every match is
             // replaced regardless of case, so replacing 'hello' with 'x' in 'Hello hello HELLO'
             // gives 'x x x'.
             QString main = text(m, 0);
             const QString old = text(m, 1);
             returnText(m, old.isEmpty() ? main : main.replace(old, text(m, 2), Qt::CaseInsensitive));
         }},
        {"mvFileExists", 2, tkVariant, false, 2, "FileNameString:WideString; CombinePathString:String",
         [](Machine &m) {
             // True only for an existing regular file; a folder gives False.
             m.ReturnOutputArg(Value::makeBoolean(QFileInfo(pathCombine(text(m, 0), text(m, 1))).isFile()));
         }},
        {"mvPathCombine", 2, tkUString, false, 2, "FileNameString:WideString; CombinePathString:String",
         [](Machine &m) { returnText(m, pathCombine(text(m, 0), text(m, 1))); }},
        {"mvAnimateFloat", 6, tkVariant, true, 6, kAnimateHints,
         [](Machine &m) { animate(m, "mvAnimateFloat", false, false); }},
        {"mvAnimateFloatWait", 6, tkVariant, true, 6, kAnimateHints,
         [](Machine &m) { animate(m, "mvAnimateFloatWait", false, true); }},
        {"mvAnimateFloatDelay", 7, tkVariant, true, 6,
         "AFMXObject:TFMXObject; APropertyName: string; NewValue: Single; Duration: Single = 0.2; Delay: Single = "
         "0.2; AType: TAnimationType = TAnimationType.In; AInterpolation: TInterpolationType = "
         "TInterpolationType.Linear",
         [](Machine &m) { animate(m, "mvAnimateFloatDelay", true, false); }},
        {"mvDoClick", 1, tkVariant, true, 1, "AFMXObject:TFMXObject",
         [](Machine &m) {
             // An object that is not a TControl, or a control with no OnClick assigned, makes the
             // call do nothing; the object argument itself is still required.
             auto *control = qobject_cast<toolkit::TControl *>(object(m, 0, "mvDoClick"));
             if (control && control->OnClick.assigned())
                 (void)control->OnClick.fire(control);
         }},
        {"mvShowMessage", 1, tkNone, false, 0, "", [](Machine &m) { platform::dialogs().showMessage(text(m, 0)); }},
        {"mvStrToLan", 1, tkUString, false, 0, "",
         [](Machine &m) { returnText(m, services::PickLangText(text(m, 0))); }},
        {"mvInteger", 1, tkInteger, false, 0, "",
         [](Machine &m) { m.ReturnOutputArg(Value::makeInteger(m.GetInputArgAsInteger(0))); }},
        {"mvLoadFromFile", 1, tkUString, false, 1, "AFileName:String",
         [](Machine &m) { returnText(m, services::LoadTextFromFile(text(m, 0))); }},
        {"mvSaveToFile", 2, tkUString, false, 2, "AFileName:String; AContent:String",
         [](Machine &m) { services::SaveTextToFile(text(m, 0), text(m, 1)); }},
        {"mvRTMethod", 2, tkVariant, true, 2, "MethodObject:TFmxObject; MethodName:String",
         [](Machine &m) { InvokeMethodNamed(object(m, 0, "mvRTMethod"), text(m, 1)); }},
        // The property's own value (a number, a text, an object, a wrapped
        // record), so the result is declared a variant: scripts use it as it
        // is, and member chains on it are bound when they run.
        {"mvRTGetProperty", 2, tkVariant, false, 2, "PropertyObject:TFmxObject; PropName:String",
         [](Machine &m) { m.ReturnOutputArgValue(GetPropertyNamed(object(m, 0, "mvRTGetProperty"), text(m, 1))); }},
        {"mvRTSetProperty", 3, tkNone, false, 3, "PropertyObject:TFmxObject; PropName:String; PropValue:Variant",
         [](Machine &m) {
             QObject *target = object(m, 0, "mvRTSetProperty");
             // An omitted value sets an invalid QVariant; a given one is filtered through
             // propertyValue first.
             SetPropertyNamed(target, text(m, 1), given(m, 2) ? propertyValue(m.GetInputArg(2)) : QVariant());
         }},
    };
}

} // namespace

std::span<const MorvaneRoutine> MorvaneRoutines()
{
    // Built on the first call and kept for the process, so the returned span stays valid.
    static const std::vector<MorvaneRoutine> routines = makeRoutines();
    return routines;
}

void TseMorvaneLibrary::Init()
{
    // The record is registered before the class made from this library's meta-object.
    TseCustomScripter &scripter = Scripter();
    scripter.DefineRecordByRTTI(QMetaType::fromType<TSuperRecord>());
    TseClass *own = scripter.DefineClass(metaObject());
    for (const MorvaneRoutine &routine : MorvaneRoutines()) {
        // The table's handler goes in as proc, with nullptr in the position before it; the name
        // and hints are passed as Latin-1 texts.
        own->DefineMethod(QLatin1String(routine.name), routine.argCount, routine.result, nullptr, routine.proc,
                          routine.classMethod, routine.defaults, QLatin1String(routine.hints));
    }
}

void RegisterHostLibraries()
{
    // The lambda runs once per process, as the static's initialiser. It registers the language
    // libraries first, then MorvaneLib with the flag true, which the header calls explicit load.
    static const bool registered = [] {
        RegisterLanguageLibraries();
        RegisterLibraryClass<TseMorvaneLibrary>(true);
        return true;
    }();
    (void)registered;
}

} // namespace host
