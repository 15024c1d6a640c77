#include "engine/external/foreign_call_library.h"

#include "rtl/exception.h"

#include <QString>

#include <dlfcn.h>

#include <iterator>
#include <optional>

namespace engine {

namespace {

// The library's own names of the type descriptions, by NativeType.
constexpr const char *kForeignTypeSymbols[] = {"ffi_type_void",   "ffi_type_sint8",  "ffi_type_uint8",
                                        "ffi_type_sint16", "ffi_type_uint16", "ffi_type_sint32",
                                        "ffi_type_uint32", "ffi_type_sint64", "ffi_type_float",
                                        "ffi_type_double", "ffi_type_longdouble", "ffi_type_pointer"};
static_assert(std::size(kForeignTypeSymbols) == std::size(ForeignCallLibrary{}.types));

[[noreturn]] void refuseForeignCallLibrary(const char *fileName)
{
    throw rtl::Exception(QStringLiteral("Cannot load library %1").arg(QString::fromLocal8Bit(fileName)));
}

std::optional<ForeignCallLibrary> tryForeignCallLibrary(const char *fileName)
{
    void *handle = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return std::nullopt;
    ForeignCallLibrary library;
    library.prepareCall = reinterpret_cast<decltype(&ffi_prep_cif)>(dlsym(handle, "ffi_prep_cif"));
    library.call = reinterpret_cast<decltype(&ffi_call)>(dlsym(handle, "ffi_call"));
    bool complete = library.prepareCall && library.call;
    for (std::size_t i = 0; i < std::size(kForeignTypeSymbols); ++i) {
        library.types[i] = static_cast<ffi_type *>(dlsym(handle, kForeignTypeSymbols[i]));
        complete = complete && library.types[i];
    }
    // A library without these is not the one the calls were compiled for;
    // it stays open, as a failed call leaves any library it opened.
    if (!complete)
        return std::nullopt;
    return library;
}

} // namespace

ForeignCallLibrary OpenForeignCallLibrary(const char *fileName)
{
    std::optional<ForeignCallLibrary> library = tryForeignCallLibrary(fileName);
    if (!library)
        refuseForeignCallLibrary(fileName);
    return *library;
}

const char *ForeignCallLibraryName() { return MORVANE_FOREIGN_CALL_LIBRARY; }

const ForeignCallLibrary &ForeignCalls()
{
    // Opened once, by whichever thread calls first; a library that cannot
    // be opened is not tried again.
    static const std::optional<ForeignCallLibrary> opened = tryForeignCallLibrary(ForeignCallLibraryName());
    if (!opened)
        refuseForeignCallLibrary(ForeignCallLibraryName());
    return *opened;
}

} // namespace engine
