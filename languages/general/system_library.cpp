#include "languages/general/system_library.h"

#include "engine/compiler/script.h"
#include "engine/registry/class_registry.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "languages/general/object_class.h"
#include "languages/general/routine_table.h"
#include "languages/general/script_objects.h"
#include "languages/general/text_file_class.h"

namespace {

using LastExceptionField = engine::Value (*)(const TseVirtualMachine &machine);

struct TLastExceptionProperty {
    const char *Name;
    engine::TseTypeKind Kind;
    LastExceptionField Read;
};

// The running machine's last-exception fields, read-only.
const TLastExceptionProperty kLastExceptionProperties[] = {
    {"LastExceptionMessage", engine::tkString,
     [](const TseVirtualMachine &m) { return engine::Value::makeUString(m.LastExceptionMessage()); }},
    {"LastExceptionHelpContext", engine::tkInteger,
     [](const TseVirtualMachine &m) { return engine::Value::makeInteger(m.LastExceptionHelpContext()); }},
    {"LastExceptionClassName", engine::tkString,
     [](const TseVirtualMachine &m) { return engine::Value::makeUString(m.LastExceptionClassName()); }},
    {"LastExceptionLine", engine::tkInteger,
     [](const TseVirtualMachine &m) { return engine::Value::makeInteger(m.LastExceptionLine()); }},
    {"LastExceptionCol", engine::tkInteger,
     [](const TseVirtualMachine &m) { return engine::Value::makeInteger(m.LastExceptionCol()); }},
};

} // namespace

void TseSystemLibrary::Init()
{
    TseClass &own = *Scripter().DefineClass(metaObject());
    for (const general::TRoutine &routine : general::Routines()) {
        TseMethod *method = own.DefineMethod(QLatin1String(routine.Name), routine.ArgCount, routine.ResultKind,
                                             routine.ResultClass, routine.Proc, false, routine.DefaultArgCount,
                                             QLatin1String(routine.Hint));
        if (!routine.ByRef.empty())
            method->SetVarArgs(routine.ByRef);
    }
    for (const TLastExceptionProperty &property : kLastExceptionProperties)
        own.DefineProp(QLatin1String(property.Name), property.Kind,
                       [read = property.Read](TseVirtualMachine &machine) { machine.ReturnOutputArg(read(machine)); },
                       nullptr);
    general::DefineObjectClass(Scripter().Classes());
    // The file objects scripts hold descend from TObject, so they can be freed.
    TseClass &files = *Scripter().DefineClass(&TFileClass::staticMetaObject);
    files.AncestorName = QStringLiteral("TObject");
    files.LinkToAncestor();
}

namespace general {

QString ScriptPath(QString path)
{
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

QObject &ScriptObjectOwner(TseVirtualMachine &machine)
{
    // The routines are called on the library's default instance.
    if (auto *library = qobject_cast<TseSystemLibrary *>(machine.CurrentObject()))
        return *library;
    TseCustomScripter &scripter = machine.Scripter();
    for (int i = 0; i < scripter.LibraryInstanceCount(); ++i)
        if (auto *library = qobject_cast<TseSystemLibrary *>(&scripter.LibraryInstance(i)))
            return *library;
    // Only a host that took the library out again gets here.
    machine.RuntimeError(QStringLiteral("The General library is not loaded"));
}

} // namespace general
