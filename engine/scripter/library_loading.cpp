// TseCustomScripter: adding, removing and loading libraries.
//
// LoadLibrary tries its sources in order until one gives a library: the
// engine's library list, the scripts of this scripter (by unit name), script
// files on the library search path, and the host's OnLoadLibrary handler.

#include "engine/compiler/script.h"
#include "engine/libraries/library_search.h"
#include "engine/libraries/script_based_library.h"
#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"
#include "rtl/bounded_file.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// Every class, method and property made while a library's Init runs records
// the library's name; the name is cleared again however Init ends.
class RegistrationScope {
public:
    // Stores the library name in the referenced field, which belongs to classes_, so anything
    // registered while the scope lives is tagged with it; the tests see "Doubler" as the
    // LibContext of a method and a property made by Init.
    RegistrationScope(QString &underRegistration, const QString &name) : underRegistration_(underRegistration)
    {
        underRegistration_ = name;
    }
    // Runs on every way out of the scope, including an Init that throws, so later registrations
    // are never tagged with this library's name.
    ~RegistrationScope() { underRegistration_.clear(); }
    RegistrationScope(const RegistrationScope &) = delete;
    RegistrationScope &operator=(const RegistrationScope &) = delete;

private:
    QString &underRegistration_;
};

// Reads at most rtl::kScriptFileMaxBytes through ReadBoundedFile, raises an internal error naming
// the file and the reported problem when the read fails, then decodes the bytes as UTF-8.
QString readScriptText(const QString &fileName)
{
    const rtl::BoundedRead unit = rtl::ReadBoundedFile(fileName, rtl::kScriptFileMaxBytes);
    if (!unit.ok())
        seInternalError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, unit.problem));
    QByteArray bytes = unit.bytes;
    // When the file begins with these three bytes, they are dropped before decoding so they do not
    // reach the source text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}

// Gives the last suffix with a leading dot, to compare against CompiledFileExt: "lib.psc" gives
// ".psc", "a.tar.gz" gives ".gz", "lib" gives an empty string, and "lib." gives "." because a
// trailing dot counts even though QFileInfo reports an empty suffix.
QString extensionOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() && !fileName.endsWith(QLatin1Char('.')) ? QString() : QLatin1Char('.') + suffix;
}

} // namespace

// A null class gives nullptr. A class already held is returned as it is, so adding twice yields
// one instance. Otherwise the new library gets its global method and no default-instance name.
TseScripterLibrary *TseCustomScripter::AddLibrary(const TseLibraryClass &libraryClass, bool isDefault)
{
    if (!libraryClass)
        return nullptr;
    // The match is by exact meta-object, so a subclass such as TMoreDoubler counts as a different
    // library from TDoublerLibrary.
    if (TseScripterLibrary *loaded = FindLibraryByClass(libraryClass.Meta()))
        return loaded;
    return &AddLibraryInstance(libraryClass.Create(*this), libraryClass.LibraryName(), isDefault, true, QString());
}

TseScripterLibrary *TseCustomScripter::FindLibraryByClass(const QMetaObject *libraryClass) const
{
    for (const auto &library : libInstances_)
        if (library->metaObject() == libraryClass)
            return library.get();
    return nullptr;
}

// The library joins libInstances_ before its method is defined and before Init runs, so an Init
// that throws leaves it held by the scripter. DefaultInstanceName is set only after Init.
TseScripterLibrary &TseCustomScripter::AddLibraryInstance(std::unique_ptr<TseScripterLibrary> owned,
                                                          const QString &name, bool isDefault, bool addMethod,
                                                          const QString &defaultInstanceName)
{
    TseScripterLibrary &library = *owned;
    libInstances_.push_back(std::move(owned));
    // Defines a global method named after the library, taking no arguments and typed tkClass with
    // the library's meta-object. This lets scripts write LibraryName.Routine. ResultClassName is
    // empty for host libraries.
    if (addMethod) {
        // LibraryName.Routine: the method yields the library object.
        TseMethod *method = InternalClass().DefineMethod(
            name, 0, engine::tkClass, library.metaObject(),
            [held = QPointer<TseScripterLibrary>(&library)](TseVirtualMachine &machine) {
                machine.ReturnOutputArg(engine::ObjectToVariant(held.data()));
            });
        method->ResultClassName = defaultInstanceName;
    }
    {
        RegistrationScope scope(classes_.LibraryNameUnderRegistration, name);
        library.Init();
    }
    library.DefaultInstanceName = defaultInstanceName;
    // The default instance is named defaultInstanceName, or LibraryName() when that is empty;
    // AddLibrary of TDoublerLibrary therefore gives a default instance "Doubler".
    if (isDefault)
        UsesObject(&library, defaultInstanceName.isEmpty() ? library.LibraryName() : defaultInstanceName,
                   defaultInstanceName);
    return library;
}

// Hands ownership back to the caller. A library not held gives nullptr and changes nothing.
// Otherwise it finalizes the library, drops it, removes the global method under the given name and
// drops its default instance. For script-based libraries it also clears the other scripts.
std::unique_ptr<TseScripterLibrary> TseCustomScripter::RemoveLibraryInstance(TseScripterLibrary *library,
                                                                            const QString &name)
{
    const auto it = std::find_if(libInstances_.begin(), libInstances_.end(),
                                 [library](const auto &held) { return held.get() == library; });
    if (it == libInstances_.end())
        return nullptr;
    auto *scriptBased = qobject_cast<TseScriptBasedLibrary *>(library);
    const TseScript *ownScript = scriptBased ? scriptBased->InternalScript() : nullptr;
    // The other scripts are compiled against the library's members, which go
    // now; they must be cleared, which a running script refuses. Refuse
    // before anything is undone.
    const bool clearOthers = scriptBased && !destroying_;
    if (clearOthers)
        for (int i = 0; i < scripts_->Count(); ++i)
            TseScript::RefuseClearWhile(&scripts_->Items(i) != ownScript && scripts_->Items(i).Running());

    // Finalize runs while the library is still listed; the tests expect exactly one call.
    library->Finalize();
    std::unique_ptr<TseScripterLibrary> owned = std::move(*it);
    libInstances_.erase(it);
    // The method is removed by the name the caller passes, not by asking the library.
    InternalClass().RemoveMethod(name);
    // Only the first default instance holding this library is removed; the break also avoids
    // stepping over entries after Remove shifts them.
    for (int i = 0; i < defaultInstances_.Count(); ++i) {
        if (defaultInstances_.Items(i).Instance == library) {
            defaultInstances_.Remove(defaultInstances_.Items(i).Name);
            break;
        }
    }
    if (clearOthers)
        for (int i = 0; i < scripts_->Count(); ++i) {
            TseScript &script = scripts_->Items(i);
            // A script being compiled (the one whose uses clause got here)
            // has nothing solved yet; clearing it would pull its code away
            // from under the compiler.
            if (&script != ownScript && !script.Compiling())
                script.Clear();
        }
    return owned;
}

// Sources are tried in order: the engine list, matched in any case, with AddLibrary reusing an
// existing instance; then scripts by unit name; then script files when UseScriptFiles is set; then
// the host. An empty name skips scripts and files but still asks the host.
TseScripterLibrary *TseCustomScripter::LoadLibrary(const QString &libraryName, bool isDefault, bool silent)
{
    if (const TseLibraryListItem *item = LibraryList().FindByLibraryName(libraryName))
        return AddLibrary(item->LibraryClass, isDefault);
    if (!libraryName.isEmpty()) {
        if (TseScripterLibrary *library = loadScriptLibrary(libraryName, isDefault))
            return library;
        if (libOptions_.UseScriptFiles)
            if (TseScripterLibrary *library = loadScriptFileLibrary(libraryName))
                return library;
    }
    if (OnLoadLibrary) {
        TseScripterLibrary *library = nullptr;
        bool handled = false;
        // The handler reports through two out-parameters; both the flag and a non-null library are
        // needed for success.
        OnLoadLibrary(*this, libraryName, isDefault, library, handled);
        // A handler that claims success without a library found nothing.
        if (handled && library)
            return library;
    }
    // Silent loads give nullptr. Otherwise the internal error reads, for example, "Library
    // 'Nowhere' not found" after the "INTERNAL ERROR\r\n" prefix the tests expect.
    if (!silent)
        seInternalError(QStringLiteral("Library '%1' not found").arg(libraryName));
    return nullptr;
}

// Takes the first script whose own unit name or symbol-table unit name matches; "TOOLS" finds
// "Tools". Registering renames UnitName to the requested spelling and compiles the script if
// needed. Later loads return the registered library.
TseScripterLibrary *TseCustomScripter::loadScriptLibrary(const QString &libraryName, bool)
{
    TseScript *unit = nullptr;
    for (int i = 0; i < scripts_->Count() && !unit; ++i) {
        TseScript &script = scripts_->Items(i);
        if (SameName(script.UnitName, libraryName) || SameName(script.ScriptInfo().UnitName, libraryName))
            unit = &script;
    }
    if (!unit)
        return nullptr;
    // A unit still compiling was reached again through its own uses chain.
    if (unit->Compiling())
        seInternalError(QStringLiteral("Circular reference for unit %1.").arg(libraryName));
    if (TseScriptBasedLibrary *registered = unit->LibraryIn(*this))
        return registered;
    unit->SelfRegisterAsLibrary(*this, libraryName);
    return unit->LibraryIn(*this);
}

// A script already holding the found file, compared case-insensitively and registered here, is
// reused. A matching script not registered in this scripter is passed over, and a new one is
// added.
TseScripterLibrary *TseCustomScripter::loadScriptFileLibrary(const QString &libraryName)
{
    const QString fileName = FindLibraryFile(libOptions_, libraryName);
    if (fileName.isEmpty())
        return nullptr;
    const QString lowered = fileName.toLower();
    for (int i = 0; i < scripts_->Count(); ++i) {
        TseScript &script = scripts_->Items(i);
        if (script.FileName.toLower() == lowered)
            if (TseScriptBasedLibrary *registered = script.LibraryIn(*this))
                return registered;
    }

    TseScript &script = scripts_->Add();
    try {
        // The extension is compared case-sensitively: a file that matches is loaded as compiled
        // code, and any other file is read as source.
        if (extensionOf(fileName) == libOptions_.CompiledFileExt)
            script.LoadCodeFromFile(fileName);
        else
            script.SetSourceText(readScriptText(fileName));
        script.SelfRegisterAsLibrary(*this, libraryName);
    } catch (...) {
        // A unit that does not load leaves nothing behind.
        scripts_->Remove(&script);
        throw;
    }
    // FileName and loadedScripts_ are set only after registration succeeded.
    script.FileName = fileName;
    loadedScripts_.push_back(&script);
    return script.LibraryIn(*this);
}
