// Every plugin of the program loads into a program that links the host, with
// everything it takes from the program there (the loader resolves all of it
// at once), and answers through its entry.

#include "host/ai/chat_transport.h"
#include "host/controls/charts/chart_drawing.h"
#include "host/game/audio_sink.h"
#include "host/printing/print_platform.h"
#include "host/python/python_context.h"
#include "platform/lazy_library.h"
#include "rtl/exception.h"

#include <gtest/gtest.h>

namespace {

// Calls the entry as the program does, by its own type.
template <class Entry>
const void *callEntry(platform::LazyLibrary &library, const char *name)
{
    return reinterpret_cast<Entry *>(library.symbol(name))();
}

struct PluginCase {
    const char *file;
    const char *entry;
    const void *(*call)(platform::LazyLibrary &library, const char *name);
};

constexpr PluginCase kPlugins[] = {
    {host::kPythonPluginFile, host::kPythonRuntimeEntry, &callEntry<host::PythonRuntimeEntry>},
    {host::game::kAudioPluginFile, host::game::kAudioSinkEntry, &callEntry<host::game::AudioSinkEntry>},
    {host::kChartsPluginFile, host::kChartDrawingEntry, &callEntry<host::ChartDrawingEntry>},
    {host::printing::kPrintingPluginFile, host::printing::kPrintSupportEntry,
     &callEntry<host::printing::PrintSupportEntry>},
    {host::kChatNetworkPluginFile, host::kChatTransportEntry, &callEntry<host::ChatTransportEntry>},
};

TEST(PluginEntriesTest, EveryPluginLoadsBesideTheProgramAndAnswers)
{
    for (const PluginCase &plugin : kPlugins) {
        SCOPED_TRACE(plugin.file);
        platform::LazyLibrary &library = platform::lazyLibrary(platform::pluginPath(plugin.file));
        try {
            const void *answer = plugin.call(library, plugin.entry);
            EXPECT_NE(answer, nullptr);
            // One object for the whole program, whichever caller asks.
            EXPECT_EQ(plugin.call(library, plugin.entry), answer);
        } catch (const rtl::Exception &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

} // namespace
