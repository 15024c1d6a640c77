#pragma once
// A shared library that only some runs need, opened by its run-time name on
// the first call into it instead of being linked: every start paid for
// loading it, its own chain of libraries and their relocations, and for one
// more library in every symbol lookup of the dynamic loader. The library's
// C functions keep their names for the code that calls them: a small file
// beside that code defines each one it uses as a call through the pointer
// taken from the opened library (lazyFunction). The library stays loaded
// once opened. Plugins of the program are opened the same way
// (pluginEntry).

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>
#include <type_traits>

namespace platform {

class LazyLibrary {
public:
    // `fileName` as the linker would have recorded it ("libcurl.so.4"), or
    // a path (pluginPath).
    explicit LazyLibrary(QByteArray fileName) : fileName_(std::move(fileName)) {}
    LazyLibrary(const LazyLibrary &) = delete;
    LazyLibrary &operator=(const LazyLibrary &) = delete;

    const QByteArray &fileName() const { return fileName_; }
    // The address of the library's symbol `name`, opening the library on
    // first use; rtl::Exception "Cannot load library %s" when the library
    // cannot be opened or lacks the symbol (tried again at the next call).
    void *symbol(const char *name);

private:
    void *handle();

    const QByteArray fileName_;
    std::mutex opening_;
    std::atomic<void *> handle_{nullptr};
};

// The process's one LazyLibrary of that file name.
LazyLibrary &lazyLibrary(const QByteArray &fileName);

// The library's own definition of the function that `Stub` stands in for,
// taken once: lazyFunction<&curl_easy_init>("libcurl.so.4", "curl_easy_init")().
template <auto Stub>
auto lazyFunction(const char *fileName, const char *name) -> decltype(Stub)
{
    static std::atomic<decltype(Stub)> taken{nullptr};
    decltype(Stub) function = taken.load(std::memory_order_acquire);
    if (!function) {
        function = reinterpret_cast<decltype(Stub)>(lazyLibrary(fileName).symbol(name));
        taken.store(function, std::memory_order_release);
    }
    return function;
}

// The path of a plugin of the program: a library of ours, built beside the
// program in its folder "plugins", that holds what only some projects use
// together with the libraries it needs (Python, sounds, charts, printing).
// Found from the running executable, so it moves with the program.
QByteArray pluginPath(const char *fileName);

// What the entry function `entryName` of the plugin `fileName` answers (the
// plugin's one service object), asked once; each plugin has an entry type of
// its own. rtl::Exception "Cannot load library ..." when the plugin cannot
// be loaded.
template <class Entry>
std::invoke_result_t<Entry *> pluginEntry(const char *fileName, const char *entryName)
{
    static const std::invoke_result_t<Entry *> answer =
        reinterpret_cast<Entry *>(lazyLibrary(pluginPath(fileName)).symbol(entryName))();
    return answer;
}

} // namespace platform
