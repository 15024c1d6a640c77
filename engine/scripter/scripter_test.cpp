// The scripter: what a new one holds, its registration API, how it reports
// compile and run-time errors, and the compiled code it keeps with its
// persisted state.

#include "engine/compiler/disassembler.h"
#include "engine/compiler/script.h"
#include "engine/compiler/testsupport/test_language.h"
#include "engine/libraries/testsupport/test_libraries.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/registry/handles.h"
#include "engine/registry/testsupport/fake_host_call.h"
#include "engine/registry/testsupport/message_of.h"
#include "engine/scripter/scripter.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Each script the collection creates is a TestScript built with the MainBlock text. Every test in
// this file that calls newScripter gets scripters whose scripts come from here.
std::unique_ptr<TseCustomScripter> newScripter()
{
    return std::make_unique<TseCustomScripter>([](TseScripts &collection) -> std::unique_ptr<TseScript> {
        return std::make_unique<testsupport::TestScript>(collection, testsupport::TTestText::MainBlock);
    });
}

using testsupport::messageOf;

// ---- a new scripter ------------------------------------------------------------------------

TEST(NewScripter, HoldsTheDefaultsItsHostsStartFrom)
{
    // Both libraries are listed before the scripter is built. The one whose flag is false is
    // instantiated automatically; the one whose flag is true is not, as the checks below show.
    libtest::ListedLibrary automatic(TseLibraryClass::Of<libtest::TDoublerLibrary>(), false);
    libtest::ListedLibrary onRequest(TseLibraryClass::Of<libtest::TPlainLib>(), true);
    auto scripter = newScripter();

    const TScripterLibraryOptions &options = scripter->LibOptions();
    // Two search-path entries, in this order, and no file extensions.
    EXPECT_EQ(options.SearchPath, (QStringList{QStringLiteral("$(CURDIR)"), QStringLiteral("$(APPDIR)")}));
    EXPECT_FALSE(options.UseScriptFiles);
    EXPECT_TRUE(options.SourceFileExt.isEmpty() && options.CompiledFileExt.isEmpty() && options.FormFileExt.isEmpty());

    // A new scripter holds exactly one script, and that script is its current one.
    ASSERT_EQ(scripter->Scripts().Count(), 1);
    EXPECT_EQ(scripter->CurrentScript, &scripter->Scripts().Items(0));

    // Default instance 0 is the internal object, whose class holds the globals.
    const TseObject &internal = scripter->DefaultInstances().Items(0);
    EXPECT_EQ(internal.Name, QStringLiteral("TseInternalObject"));
    EXPECT_EQ(internal.seClass, &scripter->InternalClass());
    EXPECT_EQ(scripter->InternalClass().Name(), QStringLiteral("TseInternalObject"));

    // Exactly the library without the explicit flag, as a default instance
    // and as a global method of its name.
    ASSERT_EQ(scripter->LibraryInstanceCount(), 1);
    EXPECT_EQ(scripter->LibraryInstance(0).LibraryName(), QStringLiteral("Doubler"));
    const int doubler = scripter->DefaultInstances().IndexOf(QStringLiteral("Doubler"));
    ASSERT_GE(doubler, 0);
    EXPECT_EQ(scripter->DefaultInstances().Items(doubler).seClass->Name(), QStringLiteral("TDoublerLibrary"));
    EXPECT_NE(scripter->InternalClass().MethodByName(QStringLiteral("Doubler")), nullptr);
    EXPECT_EQ(scripter->InternalClass().MethodByName(QStringLiteral("PlainLib")), nullptr);

    // The global constants True and False.
    for (const bool value : {true, false}) {
        // The names are looked up in mixed case, "true" and "FALSE", so these lookups ignore case.
        // Each constant is read-only and stores a Boolean.
        const QString name = value ? QStringLiteral("true") : QStringLiteral("FALSE");
        EXPECT_TRUE(scripter->PropertyExists(name)) << name.toStdString();
        const TseProperty *constant = scripter->InternalClass().PropertyByName(name);
        ASSERT_NE(constant, nullptr);
        EXPECT_FALSE(constant->Writeable());
        EXPECT_EQ(engine::VariantDebugText(constant->StoredValue), value ? "Boolean:True" : "Boolean:False");
    }

    // Objects of script-declared classes are made by "Create".
    const TseClass *base = scripter->ClassByName(QStringLiteral("TScriptBaseObject"));
    ASSERT_NE(base, nullptr);
    // Create is a class method with no arguments. Script-declared classes inherit it, as
    // AScriptDeclaredClassDerivesFromTheScriptBaseObjectClass checks.
    const TseMethod *create = base->MethodByName(QStringLiteral("Create"));
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->IsClassMethod);
    EXPECT_EQ(create->ArgCount, 0);
    EXPECT_EQ(scripter->ScriptBaseObjectClass(), &TScriptBaseObject::staticMetaObject);

    // Event support is on, so method-type properties pass the type filter. Events replace existing
    // handlers when set and replace them with nil when unset.
    EXPECT_TRUE(scripter->EventSupport());
    EXPECT_TRUE(scripter->TypeInfoFilter().contains(engine::tkMethod));
    EXPECT_EQ(scripter->EventSetMode, esReplaceEvent);
    EXPECT_EQ(scripter->EventUnsetMode, euReplaceNil);
    // All of these options start out false.
    EXPECT_FALSE(scripter->OptionExplicit || scripter->ShortBooleanEval || scripter->DeferObjectResolution
                 || scripter->AllowDLLCalls || scripter->SaveCompiledCode || scripter->PreventStackInitialization);
    EXPECT_EQ(TseCustomScripter::ProductVersion(), QStringLiteral("1.0"));
}

TEST(NewScripter, EventSupportDecidesWhetherEventPropertiesAreImported)
{
    auto scripter = newScripter();
    // Turning event support off removes only tkMethod from the filter; other kinds such as
    // tkInteger stay.
    scripter->SetEventSupport(false);
    EXPECT_FALSE(scripter->TypeInfoFilter().contains(engine::tkMethod));
    EXPECT_TRUE(scripter->TypeInfoFilter().contains(engine::tkInteger));
    scripter->SetEventSupport(true);
    // Turning it back on restores the full default filter, not just tkMethod.
    EXPECT_EQ(scripter->TypeInfoFilter(), DefaultTypeInfoFilter());
}

TEST(NewScripter, AScriptDeclaredClassDerivesFromTheScriptBaseObjectClass)
{
    auto scripter = newScripter();
    TseScript &script = *scripter->CurrentScript;
    // The directive registers TCounter in the scripter with this script as its BaseScript.
    script.ApplyClassDirective(QStringLiteral("TCounter"));
    const TseClass *counter = scripter->ClassByName(QStringLiteral("TCounter"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->BaseScript, &script);
    ASSERT_NE(counter->Ancestor(), nullptr);
    EXPECT_EQ(counter->Ancestor()->Name(), QStringLiteral("TScriptBaseObject"));
    // Create is found on TCounter as a class method, inherited from TScriptBaseObject.
    EXPECT_NE(counter->ClassMethodByName(QStringLiteral("Create")), nullptr);
}

// ---- event handler names --------------------------------------------------------------------

TEST(Scripter, EventHandlerNamesDropALeadingOnInAnyCase)
{
    QObject button;
    button.setObjectName(QStringLiteral("Button1"));
    const struct {
        const char *property;
        const char *handler;
    } rows[] = {
        {"OnClick", "Button1Click"},
        {"ONCLICK", "Button1CLICK"},
        {"Click", "Button1Click"},
        {"onEnter", "Button1Enter"},
        {"On", "Button1"},
    };
    // The object's name is prefixed to the property name after a leading "On" is dropped in any
    // case. "ONCLICK" becomes Button1CLICK, "Click" is kept whole as Button1Click, and "On" alone
    // leaves just Button1.
    for (const auto &row : rows)
        EXPECT_EQ(TseCustomScripter::BuildEventHandlerName(&button, QLatin1String(row.property)),
                  QLatin1String(row.handler))
            << row.property;
}

// ---- compile and run-time errors --------------------------------------------------------------

TEST(ScripterErrors, CompileErrorsNameTheUnitAndMayBeRewrittenOrSuppressed)
{
    auto scripter = newScripter();
    TseScript &script = *scripter->CurrentScript;
    // Every call reports the same error at row 3 and column 5. Each check therefore differs only
    // in the scripter's state at the time.
    auto report = [&] { scripter->CompileError(script, QStringLiteral("Syntax error"), 3, 5); };

    // The formatted message adds a period and the source position.
    EXPECT_EQ(messageOf<EseCompileError>(report), QStringLiteral("Syntax error.\r\nSource position: 3,5"));
    script.UnitName = QStringLiteral("Lib");
    // Once the script has a UnitName, "Unit Lib: " is prefixed to the message.
    EXPECT_EQ(messageOf<EseCompileError>(report), QStringLiteral("Unit Lib: Syntax error.\r\nSource position: 3,5"));

    QString seen;
    scripter->OnCompileError = [&seen](TseCustomScripter &, QString &message, int row, int col, bool &) {
        seen = QStringLiteral("%1 @%2,%3").arg(message).arg(row).arg(col);
        message = QStringLiteral("Rewritten");
    };
    EXPECT_EQ(messageOf<EseCompileError>(report), QStringLiteral("Rewritten.\r\nSource position: 3,5"));
    // The handler saw the prefixed message. Its rewrite replaces the prefix too, leaving
    // "Rewritten." with the position.
    EXPECT_EQ(seen, QStringLiteral("Unit Lib: Syntax error @3,5"));

    scripter->OnCompileError = [](TseCustomScripter &, QString &, int, int, bool &show) { show = false; };
    // Clearing show turns the error into EAbort.
    EXPECT_THROW(report(), EAbort);

    // A debug script's errors go to its caller untouched.
    script.SetDebugScript(true);
    // The suppressing handler is still installed, yet a debug script throws the full message
    // unchanged.
    EXPECT_EQ(messageOf<EseCompileError>(report), QStringLiteral("Unit Lib: Syntax error.\r\nSource position: 3,5"));
}

TEST(ScripterErrors, ASuppressedCompileErrorEndsTheCompilationSilently)
{
    auto scripter = newScripter();
    scripter->OnCompileError = [](TseCustomScripter &, QString &, int, int, bool &show) { show = false; };
    scripter->CurrentScript->SetSourceText(QStringLiteral("x := := 1"));
    // The bad source reaches the suppressing handler, so Compile throws EAbort, and the scripter
    // is left uncompiled.
    EXPECT_THROW(scripter->Compile(), EAbort);
    EXPECT_FALSE(scripter->Compiled());
}

TEST(ScripterErrors, RuntimeErrorsNameTheUnitAndMayBeRewrittenOrSuppressed)
{
    auto scripter = newScripter();
    TseScript &script = *scripter->CurrentScript;
    // Returns the OriginalMessage of the thrown run-time error. Reaching past the try means
    // nothing was thrown, which counts as a failure.
    auto original = [&] {
        try {
            scripter->RuntimeError(script, QStringLiteral("Boom"));
        } catch (const EseScripterRuntime &error) {
            return error.OriginalMessage;
        }
        ADD_FAILURE() << "no run-time error";
        return QString();
    };

    EXPECT_EQ(original(), QStringLiteral("Boom"));
    // The symbol table's unit name serves when the script has none itself.
    script.ScriptInfo().UnitName = QStringLiteral("Loaded");
    // Run-time errors use the prefix "File library <name>: " instead of the "Unit" prefix used by
    // compile errors.
    EXPECT_EQ(original(), QStringLiteral("File library Loaded: Boom"));
    script.UnitName = QStringLiteral("Lib");
    // The script's own UnitName takes precedence over the symbol table's.
    EXPECT_EQ(original(), QStringLiteral("File library Lib: Boom"));

    scripter->OnRuntimeError = [](TseCustomScripter &, QString &message, int, int, bool &) {
        message += QStringLiteral(" (seen)");
    };
    // The handler's change to the message shows up in OriginalMessage as well.
    EXPECT_EQ(original(), QStringLiteral("File library Lib: Boom (seen)"));
    scripter->OnRuntimeError = [](TseCustomScripter &, QString &, int, int, bool &show) { show = false; };
    EXPECT_THROW(scripter->RuntimeError(script, QStringLiteral("Boom")), EAbort);
}

TEST(ScripterErrors, ForwardingWithoutACurrentScriptIsAnInternalError)
{
    auto scripter = newScripter();
    // With no current script, calls that need one throw this internal error.
    scripter->CurrentScript = nullptr;
    EXPECT_EQ(messageOf<EseInternalError>([&] { scripter->SourceCode(); }),
              QStringLiteral("INTERNAL ERROR\r\nDefault script is not available"));
    EXPECT_EQ(messageOf<EseInternalError>([&] { scripter->Execute(); }),
              QStringLiteral("INTERNAL ERROR\r\nDefault script is not available"));
    // Compiling without a current script does nothing.
    scripter->Compile();
    scripter->SilentCompile();
}

TEST(ScripterErrors, AScriptWithoutMachineCannotBeRunThroughTheScripter)
{
    // Built with an empty script factory and an empty machine factory. Execute then fails with the
    // internal error about the missing machine class.
    TseCustomScripter scripter({}, TseCustomScripter::MachineFactoryProc());
    EXPECT_EQ(messageOf<EseInternalError>([&] { scripter.Execute(); }),
              QStringLiteral("INTERNAL ERROR\r\nVirtual Machine class not specified. Please add unit "
                             "\"ScriptMachineInit\" to the uses clause of your application"));
}

// ---- registration -------------------------------------------------------------------------------

class TFormWithParts : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFormWithParts")

public:
    using QObject::QObject;
};

TEST(ScripterRegistration, GlobalMembersLiveOnTheInternalClass)
{
    auto scripter = newScripter();
    TseClass &globals = scripter->InternalClass();

    // The argument text is parsed into ArgDefs, including the default value "1" for ATimes. The
    // method lives on the internal class and is found again under the lower-case name "greet".
    TseMethod *method = scripter->DefineMethod(QStringLiteral("Greet"), 2, engine::tkUString, nullptr,
                                               [](TseVirtualMachine &) {}, false, 1,
                                               QStringLiteral("AName: string; ATimes: Integer = 1"));
    EXPECT_EQ(globals.MethodByName(QStringLiteral("greet")), method);
    EXPECT_EQ(method->ArgDefs.Items(1).Name, QStringLiteral("ATimes"));
    EXPECT_EQ(method->ArgDefs.Items(1).DefaultValueText, QStringLiteral("1"));

    scripter->AddConstant(QStringLiteral("Limit"), engine::Value::makeInteger(7));
    EXPECT_TRUE(scripter->PropertyExists(QStringLiteral("LIMIT")));
    regtest::FakeHostCall call;
    // The constant is read through its Getter like any property, returning 7. It can also be
    // removed by name.
    call.run(globals.PropertyByName(QStringLiteral("Limit"))->Getter);
    EXPECT_EQ(call.result().asInteger(), 7);
    EXPECT_TRUE(scripter->RemoveProperty(QStringLiteral("Limit")));
    EXPECT_FALSE(scripter->PropertyExists(QStringLiteral("Limit")));

    // A variant property without getter, setter and class is not made.
    EXPECT_EQ(scripter->DefineProp(QStringLiteral("Nothing"), engine::tkVariant, nullptr, nullptr), nullptr);

    std::int32_t counter = 3;
    // The property is bound to the local counter, so its Setter writes straight into that
    // variable, from 3 to 9. The variable must outlive the property's use.
    TseProperty *variable = scripter->AddVariable(QStringLiteral("Counter"), counter);
    call.args = {engine::Value::makeInteger(9)};
    call.run(variable->Setter);
    EXPECT_EQ(counter, 9);

    QObject owner;
    owner.setObjectName(QStringLiteral("Owner"));
    auto *first = new QObject(&owner);
    first->setObjectName(QStringLiteral("First"));
    auto *second = new QObject(&owner);
    second->setObjectName(QStringLiteral("Second"));
    scripter->AddComponent(&owner);
    // AddComponent adds the owner and AddComponents its named children. Each becomes a read-only
    // global property holding the object, under the object's name.
    scripter->AddComponents(&owner);
    for (QObject *object : {static_cast<QObject *>(&owner), first, second}) {
        const TseProperty *property = globals.PropertyByName(object->objectName());
        ASSERT_NE(property, nullptr) << object->objectName().toStdString();
        EXPECT_EQ(engine::VariantToObject(property->StoredValue), object);
        EXPECT_FALSE(property->Writeable());
    }

    // AddFunction with a nullptr procedure throws this definition error.
    EXPECT_EQ(messageOf<EseDefinitionError>([&] { scripter->AddFunction(QStringLiteral("F"), nullptr); }),
              QStringLiteral("Definition ERROR\r\nUse SetProc instead"));
}

TEST(ScripterRegistration, AFormClassReachesTheNamedComponentsOfEachForm)
{
    auto scripter = newScripter();
    TFormWithParts form;
    // A form or data module without an objectName is refused with a definition error.
    EXPECT_EQ(messageOf<EseDefinitionError>([&] { scripter->AddForm(&form, QStringLiteral("TMainForm")); }),
              QStringLiteral("Definition ERROR\r\nCannot add form without a name"));
    EXPECT_EQ(messageOf<EseDefinitionError>([&] { scripter->AddDataModule(&form); }),
              QStringLiteral("Definition ERROR\r\nCannot add data module without a name"));

    form.setObjectName(QStringLiteral("MainForm"));
    auto *button = new QObject(&form);
    button->setObjectName(QStringLiteral("Button1"));
    new QObject(&form); // without a name: no property
    // Besides the class, the form itself becomes the global property MainForm. Each named child
    // becomes a read-only class-typed property of TMainForm.
    TseClass *formClass = scripter->AddForm(&form, QStringLiteral("TMainForm"));
    ASSERT_NE(formClass, nullptr);
    EXPECT_EQ(formClass->Name(), QStringLiteral("TMainForm"));
    EXPECT_NE(scripter->InternalClass().PropertyByName(QStringLiteral("MainForm")), nullptr);

    TseProperty *part = formClass->PropertyByName(QStringLiteral("Button1"));
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->DataType, engine::tkClass);
    EXPECT_FALSE(part->Writeable());
    // Found again in whichever form the call is made on.
    TFormWithParts other;
    auto *otherButton = new QObject(&other);
    otherButton->setObjectName(QStringLiteral("button1"));
    regtest::FakeHostCall call;
    // The Getter looks the child up by name on whichever object the call is made on. Here it finds
    // "button1" in another form, so the match ignores case.
    call.setObject(&other);
    call.run(part->Getter);
    EXPECT_EQ(engine::VariantToObject(call.result()), otherButton);
    // With no object, the Getter returns a null object instead of failing.
    call.setObject(nullptr, engine::HandleKind::None);
    call.run(part->Getter);
    EXPECT_EQ(engine::VariantToObject(call.result()), nullptr);
}

TEST(ScripterRegistration, DefaultInstancesAndClassesGoToTheRegistry)
{
    auto scripter = newScripter();
    TFormWithParts object;
    // UsesObject registers the object as the default instance "Shared" and returns the class it
    // was given under the name TSharedThing.
    TseClass *used = scripter->UsesObject(&object, QStringLiteral("Shared"), QStringLiteral("TSharedThing"));
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->Name(), QStringLiteral("TSharedThing"));
    EXPECT_GE(scripter->DefaultInstances().IndexOf(QStringLiteral("Shared")), 0);

    TseClass *byRtti = scripter->DefineClassByRTTI(&TFormWithParts::staticMetaObject, roInclude);
    // Repeated definitions of the same meta-object return the same TseClass, with or without
    // roInclude and through AddHostClass.
    EXPECT_EQ(byRtti, scripter->DefineClassByRTTI(&TFormWithParts::staticMetaObject));
    EXPECT_EQ(byRtti, scripter->AddHostClass(&TFormWithParts::staticMetaObject));
    EXPECT_EQ(scripter->SystemLibrary(), nullptr);
}

// ---- the persisted compiled code ---------------------------------------------------------------

TEST(ScripterPCode, CompiledCodeTravelsWithThePersistedStateOnlyWhenAskedTo)
{
    auto scripter = newScripter();
    scripter->CurrentScript->SetSourceText(QStringLiteral("x := 5; y := (x + 2)"));
    // PCode is stored only once the scripter is compiled and SaveCompiledCode is true.
    EXPECT_FALSE(scripter->PCodeStored());
    scripter->Compile();
    EXPECT_FALSE(scripter->PCodeStored());
    EXPECT_FALSE(scripter->CompiledStored());
    scripter->SaveCompiledCode = true;
    EXPECT_TRUE(scripter->PCodeStored());
    EXPECT_TRUE(scripter->CompiledStored());

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    // WritePCode writes a four-byte little-endian size followed by the image. For example, a
    // 300-byte image is preceded by the bytes 2C 01 00 00.
    scripter->WritePCode(written);
    const QByteArray data = written.data();
    QByteArray image;
    scripter->SaveCodeToStream(image);
    ASSERT_EQ(data.size(), 4 + image.size());
    // The size, little-endian, then the image.
    const quint32 size = quint32(quint8(data[0])) | quint32(quint8(data[1])) << 8 | quint32(quint8(data[2])) << 16
                       | quint32(quint8(data[3])) << 24;
    EXPECT_EQ(size, quint32(image.size()));
    EXPECT_EQ(data.sliced(4), image);
    EXPECT_EQ(scripter->PCode(), image);

    // An ancestor with the same code needs no copy; a different one does.
    EXPECT_FALSE(scripter->PCodeStored(image));
    EXPECT_TRUE(scripter->PCodeStored(image + QByteArray(4, '\0')));

    auto reader = newScripter();
    // const_cast only meets QBuffer's pointer parameter. The buffer is opened read-only, so the
    // data is not changed.
    QBuffer read(const_cast<QByteArray *>(&data));
    read.open(QIODevice::ReadOnly);
    // Reading the stream leaves the reader compiled, with the same image and the same disassembly
    // as the writer.
    reader->ReadPCode(read);
    EXPECT_TRUE(reader->Compiled());
    EXPECT_EQ(reader->PCode(), image);
    EXPECT_EQ(Disassemble(reader->FirstInstruction(), loPlain), Disassemble(scripter->FirstInstruction(), loPlain));

    // A source change makes the kept code stale.
    scripter->CurrentScript->SetSourceText(QStringLiteral("x := 1"));
    // Setting new source text drops the kept code, and Clear does the same on the reader, also
    // clearing its compiled state.
    EXPECT_TRUE(scripter->PCode().isEmpty());
    reader->Clear();
    EXPECT_TRUE(reader->PCode().isEmpty());
    EXPECT_FALSE(reader->Compiled());
}

TEST(ScripterPCode, ASizeBeyondTheStreamIsRefusedWithoutReadingFurther)
{
    auto scripter = newScripter();
    // Read little-endian, the size field is 2147483647, while only the five bytes of "short"
    // follow it.
    QByteArray data("\xff\xff\xff\x7f", 4);
    data += "short";
    QBuffer in(&data);
    in.open(QIODevice::ReadOnly);
    // The size check runs before any image bytes are read. The message gives the claimed size and
    // the bytes left, and PCode stays empty.
    EXPECT_EQ(messageOf<EseInternalError>([&] { scripter->ReadPCode(in); }),
              QStringLiteral("INTERNAL ERROR\r\nUnable to read stream (the PCode claims 2147483647 bytes, 5 are "
                             "left)"));
    EXPECT_TRUE(scripter->PCode().isEmpty());
}

} // namespace

#include "scripter_test.moc"
