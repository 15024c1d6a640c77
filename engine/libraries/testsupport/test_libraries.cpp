/*
 * Test libraries: TDoublerLibrary's Init defines its class with a Twice method and adds a global
 * constant, AnswerEveryName serves any name with a reused or new TEmptyLibrary, and ListedLibrary
 * keeps a class on the list for its own lifetime.
 */
#include "engine/libraries/testsupport/test_libraries.h"

#include "engine/compiler/script.h"
#include "engine/scripter/scripter.h"
#include "engine/vm/virtual_machine.h"

namespace libtest {

void TDoublerLibrary::Init()
{
    TseClass *own = Scripter().DefineClass(metaObject());
    own->DefineMethod(QStringLiteral("Twice"), 1, engine::tkVariant, nullptr, [](TseVirtualMachine &machine) {
        // Example: Twice(21) returns 42.
        machine.ReturnOutputArg(engine::Value::makeInteger(2 * machine.GetInputArgAsInteger(0)));
    });
    Scripter().AddConstant(QStringLiteral("Answer"), engine::Value::makeInteger(42));
}

void AnswerEveryName(TseCustomScripter &sender, const QString &libraryName, bool isDefault,
                     TseScripterLibrary *&library, bool &handled)
{
    handled = true;
    // A name asked for again gets the instance already added under it, so repeated loads share one
    // library.
    for (int i = 0; i < sender.LibraryInstanceCount(); ++i) {
        auto *known = qobject_cast<TEmptyLibrary *>(&sender.LibraryInstance(i));
        if (known && SameName(known->Name, libraryName)) {
            library = known;
            return;
        }
    }
    auto made = std::make_unique<TEmptyLibrary>(sender);
    made->Name = libraryName;
    // The scripter takes ownership; library points at the instance it keeps.
    library = &sender.AddLibraryInstance(std::move(made), libraryName, isDefault, true, QString());
}

ListedLibrary::ListedLibrary(const TseLibraryClass &libraryClass, bool explicitLoad) : meta_(libraryClass.Meta())
{
    RegisterLibraryClass(libraryClass, explicitLoad);
}

// Removes by meta-object, even if the class was already listed before this object registered it.
ListedLibrary::~ListedLibrary() { LibraryList().Remove(meta_); }

} // namespace libtest
