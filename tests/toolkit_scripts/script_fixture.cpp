/*
 * Prepares the fixture's scripter for each test and runs scripts against it. SetUp registers the
 * toolkit, twenty align constants, and the Application and Screen objects. run replaces the
 * current script's source, then compiles and executes it. failure wraps run and turns the two
 * exception kinds it catches into text.
 */
#include "tests/toolkit_scripts/script_fixture.h"

#include "host/app/toolkit_binding.h"

#include "engine/compiler/script.h"
#include "engine/registry/errors.h"
#include "engine/vm/virtual_machine.h"

#include "toolkit/forms/application.h"

void ToolkitScriptFixture::SetUp()
{
    toolkit_binding::DefineToolkit(scripter);
    // The align constants a prepared scripter gets from the host.
    const char *const aligns[] = {"alNone",       "alTop",        "alLeft",      "alRight",    "alBottom",
                                  "alMostTop",    "alMostBottom", "alMostLeft",  "alMostRight", "alClient",
                                  "alContents",   "alCenter",     "alVertCenter", "alHorzCenter", "alHorizontal",
                                  "alVertical",   "alScale",      "alFit",       "alFitLeft",  "alFitRight"};
    // Each constant's value is its index in the array, so alNone is 0, alLeft 2 and alClient 9;
    // the order of the list is the mapping.
    for (int i = 0; i < int(std::size(aligns)); ++i)
        scripter.AddConstant(QLatin1String(aligns[i]), engine::Value::makeInteger(i));
    scripter.AddObject(QStringLiteral("Application"), toolkit::Application());
    scripter.AddObject(QStringLiteral("Screen"), toolkit::Screen());
}

engine::Value ToolkitScriptFixture::run(const QString &source)
{
    scripter.CurrentScript->SetSourceText(source);
    scripter.CurrentScript->Compile();
    return scripter.Execute();
}

QString ToolkitScriptFixture::failure(const QString &source)
{
    try {
        run(source);
    } catch (const EseScripterRuntime &e) {
        // Keeps the text before the first " when evaluating instruction"; a message without that
        // phrase comes back whole.
        return e.OriginalMessage.section(QStringLiteral(" when evaluating instruction"), 0, 0);
    } catch (const rtl::Exception &e) {
        return e.message();
    }
    // Reached only when run threw nothing; any other exception type goes on to the test.
    return QStringLiteral("(no error)");
}
