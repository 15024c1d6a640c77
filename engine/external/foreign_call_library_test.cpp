// The foreign-call library is opened by the first call into a shared library,
// not when the program starts, and a library that cannot serve the calls is
// an engine error.

#include "engine/external/dll_call.h"
#include "engine/external/foreign_call_library.h"

#include "engine/registry/conversions.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool foreignCallLibraryIsOpen() { return dlopen(engine::ForeignCallLibraryName(), RTLD_NOW | RTLD_NOLOAD) != nullptr; }

TEST(ForeignCallLibrary, IsOpenedByTheFirstCallIntoALibraryNotAtStart)
{
    // A process of its own: whatever ran before in this one may have called.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (foreignCallLibraryIsOpen()) {
                std::fputs("open before any call\n", stderr);
                std::_Exit(1);
            }
            std::vector<engine::TDllArgument> arguments(2);
            arguments[0].Kind = engine::vtWideChar;
            arguments[0].Integer = 2;
            arguments[1].Kind = engine::vtCurrency;
            arguments[1].Double = 3.75;
            engine::Value result;
            engine::CallDLLFunction(QStringLiteral(MORVANE_EXTERNAL_SAMPLE), QStringLiteral("add"), arguments, result,
                                    ccCDecl, 0, {809, 912});
            if (engine::VariantToInt(result) != 5 || !foreignCallLibraryIsOpen()) {
                std::fputs("the call failed or did not open it\n", stderr);
                std::_Exit(1);
            }
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

TEST(ForeignCallLibrary, ALibraryThatCannotServeTheCallsIsNotLoaded)
{
    // A missing file, and a library without the foreign-call entry points.
    const QByteArray sample = QByteArrayLiteral(MORVANE_EXTERNAL_SAMPLE);
    for (const QByteArray &fileName : {QByteArrayLiteral("libffi-missing.so.8"), sample}) {
        QString message;
        try {
            engine::OpenForeignCallLibrary(fileName.constData());
        } catch (const rtl::Exception &error) {
            message = error.message();
        }
        EXPECT_EQ(message, QStringLiteral("Cannot load library %1").arg(QString::fromLocal8Bit(fileName)));
    }
}

} // namespace
