#include "platform/lazy_library.h"

#include "rtl/exception.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

namespace {

QString messageOf(platform::LazyLibrary &library, const char *symbol)
{
    try {
        library.symbol(symbol);
    } catch (const rtl::Exception &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// The library of the process's own C runtime stands in for one that only
// some runs need.
TEST(LazyLibraryTest, TakesAFunctionFromTheLibraryOpenedOnFirstUse)
{
    platform::LazyLibrary library("libm.so.6");
    using Cosine = double (*)(double);
    const auto cosine = reinterpret_cast<Cosine>(library.symbol("cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(reinterpret_cast<Cosine>(library.symbol("cos")), cosine);
}

// What a user sees when a plugin file or a library is missing, or is not
// the one the program was built for: an error that names the file, again at
// each call, and no crash.
TEST(LazyLibraryTest, AMissingLibraryOrSymbolIsAnErrorNamingTheFile)
{
    const QByteArray missingPlugin = platform::pluginPath("morvane_no_such_plugin.so");
    platform::LazyLibrary plugin(missingPlugin);
    for (int call = 0; call < 2; ++call) {
        const QString message = messageOf(plugin, "morvane_entry");
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot load library ") + QString::fromLocal8Bit(missingPlugin)))
            << message.toStdString();
    }

    platform::LazyLibrary library("libm.so.6");
    const QString message = messageOf(library, "morvane_no_such_function");
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot load library libm.so.6"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("morvane_no_such_function"))) << message.toStdString();
}

TEST(LazyLibraryTest, PluginsAreLookedForBesideTheRunningProgram)
{
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    const QString expected = QFileInfo(program.canonicalFilePath()).absolutePath() + QStringLiteral("/plugins/x.so");
    EXPECT_EQ(QString::fromLocal8Bit(platform::pluginPath("x.so")), expected);
}

} // namespace
