/*
 * Registers the General library with its scripter and gives the helpers its routines share. Init
 * defines the library's own class from its meta-object and adds each entry of the routine table as
 * a method. It then adds the read-only last-exception properties from a static table, defines the
 * object class, and defines the file class linked under TObject. Names and hints reach the
 * registry as QStrings over the tables' static UTF-16 literals, without copying them. ScriptPath
 * and ScriptObjectOwner are what the text-file and object routines use to read a script's path and
 * to find the library instance that owns what they create.
 */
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

// A text over the table's static UTF-16 literal, not a copy of it.
QString textOverRoutineLiteral(QStringView literal) { return QString::fromRawData(literal.constData(), literal.size()); }

using LastExceptionField = engine::Value (*)(const TseVirtualMachine &machine);

// One row of the property table: the script-visible name, its type kind, and the function that
// reads the value from the running machine.
struct TLastExceptionProperty {
    QStringView Name;
    engine::TseTypeKind Kind;
    LastExceptionField Read;
};

// The running machine's last-exception fields, read-only.
const TLastExceptionProperty kLastExceptionProperties[] = {
    {u"LastExceptionMessage", engine::tkString,
     [](const TseVirtualMachine &m) { return engine::Value::makeUString(m.LastExceptionMessage()); }},
    {u"LastExceptionHelpContext", engine::tkInteger,
     [](const TseVirtualMachine &m) { return engine::Value::makeInteger(m.LastExceptionHelpContext()); }},
    {u"LastExceptionClassName", engine::tkString,
     [](const TseVirtualMachine &m) { return engine::Value::makeUString(m.LastExceptionClassName()); }},
    {u"LastExceptionLine", engine::tkInteger,
     [](const TseVirtualMachine &m) { return engine::Value::makeInteger(m.LastExceptionLine()); }},
    {u"LastExceptionCol", engine::tkInteger,
     [](const TseVirtualMachine &m) { return engine::Value::makeInteger(m.LastExceptionCol()); }},
};

} // namespace

// The object class is defined before the file class, which then names TObject as its ancestor and
// links to it.
void TseSystemLibrary::Init()
{
    TseClass &own = *Scripter().DefineClass(metaObject());
    for (const general::TRoutine &routine : general::Routines()) {
        TseMethod *method = own.DefineMethod(textOverRoutineLiteral(routine.Name), routine.ArgCount, routine.ResultKind,
                                             routine.ResultClass, routine.Proc, false, routine.DefaultArgCount,
                                             textOverRoutineLiteral(routine.Hint));
        // Only routines with by-reference parameters carry a ByRef list; the others keep the
        // method's default.
        if (!routine.ByRef.empty())
            method->SetVarArgs(routine.ByRef);
    }
    // The setter is nullptr, so scripts can read these properties but not assign them; the getter
    // lambda holds the table's function pointer by value.
    for (const TLastExceptionProperty &property : kLastExceptionProperties)
        own.DefineProp(textOverRoutineLiteral(property.Name), property.Kind,
                       [read = property.Read](TseVirtualMachine &machine) { machine.ReturnOutputArg(read(machine)); },
                       nullptr);
    general::DefineObjectClass(Scripter().Classes());
    // The file objects scripts hold descend from TObject, so they can be freed.
    TseClass &files = *Scripter().DefineClass(&TFileClass::staticMetaObject);
    files.AncestorName = QStringLiteral("TObject");
    files.LinkToAncestor();
}

namespace general {

// Each backslash becomes a slash and slashes stay, so "dir\sub/a.txt" becomes "dir/sub/a.txt".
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
    // If the current object is not the library, the scripter's library instances are searched in
    // order and the first TseSystemLibrary among them is used.
    TseCustomScripter &scripter = machine.Scripter();
    for (int i = 0; i < scripter.LibraryInstanceCount(); ++i)
        if (auto *library = qobject_cast<TseSystemLibrary *>(&scripter.LibraryInstance(i)))
            return *library;
    // Only a host that took the library out again gets here.
    machine.RuntimeError(QStringLiteral("The General library is not loaded"));
}

} // namespace general
