/*
 * Test fixture for the General library. The constructor saves the process's default format
 * settings, switches them to the English settings and builds a base-language scripter. useLanguage
 * replaces that scripter with one whose default instance "Host" offers Emit. Emit appends its
 * argument's text to emitted. run compiles and executes a source and returns those lines, and
 * errorOf turns a runtime or compile error into its message.
 */
#include "languages/general/testsupport/general_fixture.h"

#include "engine/compiler/script.h"
#include "engine/registry/conversions.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"
#include "languages/dialog_machine.h"

namespace general_test {

GeneralFixture::GeneralFixture() : savedSettings_(rtl::defaultFormatSettings())
{
    rtl::setDefaultFormatSettings(rtl::englishFormatSettings());
    useLanguage(slPascal);
}

GeneralFixture::~GeneralFixture()
{
    // The scripter goes first, so Emit's lambda, which captures this, is gone before the fixture
    // is. The saved settings come back only after that.
    scripter.reset();
    rtl::setDefaultFormatSettings(savedSettings_);
}

void GeneralFixture::useLanguage(TScriptLanguage language)
{
    // Each call replaces any earlier scripter, along with its host class and Host instance.
    scripter = std::make_unique<KSTScripter>(language, [](TseScript &script) -> std::unique_ptr<IScriptMachine> {
        return std::make_unique<TDialogServiceMachine>(script);
    });
    TseClass &hostClass = scripter->Classes().Add(QStringLiteral("TGeneralTestHost"));
    TseMethod &emitRoutine = hostClass.AddMethod(QStringLiteral("Emit"));
    emitRoutine.ArgCount = 1;
    emitRoutine.Proc = [this](TseVirtualMachine &machine) { emitted << engine::VariantToStr(machine.GetInputArg(0)); };
    scripter->DefaultInstances().Add(QStringLiteral("Host"), &host_, &hostClass);
}

QStringList GeneralFixture::run(const QString &source)
{
    // Cleared first, so the result holds only this run's lines.
    emitted.clear();
    TseScript &script = *scripter->CurrentScript;
    script.SetSourceText(source);
    script.Compile();
    static_cast<TseVirtualMachine &>(*script.VirtualMachine()).Execute();
    return emitted;
}

QString GeneralFixture::errorOf(const QString &source)
{
    try {
        run(source);
    } catch (const EseScripterRuntime &error) {
        return error.OriginalMessage;
    } catch (const EseCompileError &error) {
        return error.originalMessage();
    }
    // A run that raises neither error type yields the empty text.
    return QString();
}

} // namespace general_test
