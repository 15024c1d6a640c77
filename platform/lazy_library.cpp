/*
 * Opens shared libraries on demand and looks up their symbols. handle checks twice: the acquire
 * load lets callers skip the mutex once the handle is published. A failed open throws without
 * storing anything, so the next call tries again. lazyLibrary keeps one LazyLibrary per file name,
 * never removed, so the references it returns stay valid.
 */
#include "platform/lazy_library.h"

#include "rtl/exception.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <memory>

namespace platform {

namespace {

[[noreturn]] void refuse(const QByteArray &fileName, const char *detail)
{
    QString message = QStringLiteral("Cannot load library %1").arg(QString::fromLocal8Bit(fileName));
    // The loader's explanation is appended only when it has one.
    if (detail && *detail)
        message += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(detail));
    throw rtl::Exception(message);
}

} // namespace

void *LazyLibrary::handle()
{
    if (void *opened = handle_.load(std::memory_order_acquire))
        return opened;
    const std::lock_guard<std::mutex> lock(opening_);
    if (void *opened = handle_.load(std::memory_order_relaxed))
        return opened;
    // Local: the library's names must not take the place of the stand-ins
    // for later lookups, nor of another library's.
    void *opened = dlopen(fileName_.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!opened)
        refuse(fileName_, dlerror());
    handle_.store(opened, std::memory_order_release);
    return opened;
}

void *LazyLibrary::symbol(const char *name)
{
    void *library = handle();
    // Clears any earlier error, so the dlerror after dlsym reports this lookup's.
    dlerror();
    void *address = dlsym(library, name);
    if (!address)
        refuse(fileName_, dlerror());
    return address;
}

LazyLibrary &lazyLibrary(const QByteArray &fileName)
{
    static std::mutex guard;
    static std::map<QByteArray, std::unique_ptr<LazyLibrary>> libraries;
    const std::lock_guard<std::mutex> lock(guard);
    // Indexing makes an empty entry for a new name, which is then filled once under the lock.
    std::unique_ptr<LazyLibrary> &library = libraries[fileName];
    if (!library)
        library = std::make_unique<LazyLibrary>(fileName);
    return *library;
}

QByteArray pluginPath(const char *fileName)
{
    // The kernel's link names the executable itself, whatever the program
    // was started as.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QDir folder = QFileInfo(program).absoluteDir();
    return QFile::encodeName(folder.filePath(QStringLiteral("plugins/") + QString::fromLocal8Bit(fileName)));
}

} // namespace platform
