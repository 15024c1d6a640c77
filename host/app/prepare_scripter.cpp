// TMrvApp::PrepareScripter: everything a scripter that runs project code
// receives before it compiles anything, in this order: the project's library
// units, the product library, the classes and records, the form library's
// block, the constants, the named objects and, for a form, the form and its
// components.

#include "host/app/mrv_app.h"

#include "host/app/helper_objects.h"
#include "host/drawing/alpha_color_object.h"
#include "host/app/morvane_library.h"
#include "host/app/registration_tables.h"
#include "host/app/script_classes.h"
#include "host/app/script_console.h"
#include "host/app/script_held_objects.h"
#include "host/app/script_host.h"
#include "host/app/toolkit_binding.h"
#include "host/app/toolkit_data_binding.h"
#include "host/controls/control_classes.h"
#include "host/services/mv_utils.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"
#include "engine/registry/value.h"
#include "languages/app_scripter.h"
#include "platform/dialogs.h"
#include "services/lang_texts.h"
#include "services/selected_info.h"
#include "services/session_globals.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/memo.h"
#include "toolkit/forms/application.h"
#include "toolkit/streaming/class_table.h"

#include <algorithm>

namespace host {

namespace {

void registerStreamingClasses()
{
    // Of TMvEdit, TMvButton, TMemo, TEdit, TComboEdit and TListBox, those
    // that exist; form texts may name them.
    static const bool registered = [] {
        toolkit::RegisterClasses({&toolkit::TMemo::staticMetaObject, &toolkit::TEdit::staticMetaObject});
        controls::RegisterStreamedControlClasses();
        return true;
    }();
    (void)registered;
}

// The classes of the registration blocks (and the toolkit's tree and the
// parts of its controls) are defined when a script or the engine first
// names one: every class import is built once per process and shared, and
// a scripter pays only for the classes it uses.
bool defineOnFirstUse(TseClasses &classes, const QString &name)
{
    const QMetaObject *meta = ScriptClassNamed(name);
    if (!meta)
        return false;
    TseClass *entry = classes.DefineClass(meta, TDefineClassOptions(), engine::HostClassName(meta));
    // The toolkit's tree refuses to free parts itself; the other classes
    // learn it here (script_held_objects.h).
    if (entry && !meta->inherits(&toolkit::TPersistent::staticMetaObject))
        InstallFreeRefusal(*entry);
    return true;
}

// A named object of the host: scripts use it, never free it.
void addHostObject(KSTScripter &scripter, const QString &name, QObject *object)
{
    MarkHostHeld(object);
    scripter.AddObject(name, object);
}

void addConstants(KSTScripter &scripter, std::span<const ScriptConstant> constants)
{
    for (const ScriptConstant &constant : constants)
        scripter.AddConstant(QLatin1String(constant.name), engine::Value::makeInteger(constant.value));
}

// The form library's block (step 7).
// Its classes, the typed arrays among them, come on first use.
void registerFormLibrary(KSTScripter &scripter)
{
    addConstants(scripter, SecondConstantBlock());
    addHostObject(scripter, QStringLiteral("mvAlphaColor"), AlphaColorHelper());
    if (TmvProLVPanelObject *panelSlots = ProLVObjectsHelper())
        addHostObject(scripter, QStringLiteral("mvProLVObjects"), panelSlots);
    if (TMvUtils *utils = UtilsHelper())
        addHostObject(scripter, QStringLiteral("mvUtils"), utils);
    controls::PublishStyledControlObjects(scripter);
}

} // namespace

void TMrvApp::PrepareScripter(KSTScripter &ScripterObj, toolkit::TComponent *FormObj, const QString &FormName)
{
    KSTScripter &scripter = ScripterObj;
    // 1. The project's library units.
    if (!scripter.Running()) {
        scripter.Clear();
        if (KSTScripter *library = LibraryScripter())
            CopyScripterScripts(*library, scripter);
    }
    // 2. The product library.
    RegisterHostLibraries();
    scripter.AddLibrary<TseMorvaneLibrary>(true);
    // 3. Classes form texts may name.
    registerStreamingClasses();
    // 4. The classes, on first use.
    toolkit_binding::BindToolkit();
    scripter.Classes().OnClassNotFound = defineOnFirstUse;
    // 5. The records.
    for (QMetaType record : toolkit_binding::ToolkitRecords())
        scripter.DefineRecordByRTTI(record);
    toolkit_binding::DefineRecordClassMethods(scripter);
    toolkit_binding::DefineToolkitDataMethods(scripter);
    // 6. and 7.
    registerFormLibrary(scripter);
    // 8.
    addConstants(scripter, FirstConstantBlock());
    // 9. The named objects.
    if (TMrvApp *app = MrvApp())
        addHostObject(scripter, QStringLiteral("Morvane"), app);
    else
        platform::dialogs().showMessage(services::PickLangText(QStringLiteral(
            "Morvane Object is Nil. Project Closed Or In Terminate|Morvane Nesnesi Nil. Proje Kapandı veya Kapanmak "
            "Üzere")));
    if (TmvConsole *console = ScriptConsole())
        addHostObject(scripter, QStringLiteral("Console"), console);
    if (services::SelectedInfo)
        addHostObject(scripter, QStringLiteral("mvTemplateValues"), services::SelectedInfo);
    scripter.AddObject(QStringLiteral("Application"), toolkit::Application());
    addHostObject(scripter, QStringLiteral("Self"), this);
    // 10. The form and its components.
    if (FormObj) {
        ScripterActiveForm = FormObj;
        // The form's scripts reach this object: a later project's host
        // keeps it until the form is gone.
        if (std::find(preparedForms_.begin(), preparedForms_.end(), FormObj) == preparedForms_.end()) {
            std::erase_if(preparedForms_, [](const QPointer<toolkit::TComponent> &form) { return !form; });
            preparedForms_.emplace_back(FormObj);
            QObject::connect(FormObj, &QObject::destroyed, this, [] { CheckSupersededHosts(); });
        }
        // The form's class comes whole (its methods too) before AddForm
        // gives it the form's components: AddForm alone would define it
        // with its published properties only. A screen of the shell, which
        // the host's tables cannot name, is imported here the same way, so
        // its hooks reach the operations it opens to scripts.
        const QString formClass = engine::HostClassName(FormObj->metaObject());
        if (!scripter.Classes().ClassByName(formClass))
            scripter.Classes().DefineClass(FormObj->metaObject(), TDefineClassOptions(), formClass);
        scripter.AddForm(FormObj);
        if (!FormName.isEmpty())
            scripter.AddObject(FormName, FormObj);
        AddFormComponentsToScripter(scripter, *FormObj);
    }
}

} // namespace host
