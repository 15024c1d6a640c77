#pragma once
// The foreign-call library (libffi) is opened by the first call of a shared
// library's function, not linked: most runs call none, and every start paid
// for loading it and for one more library in every symbol lookup of the
// dynamic loader. It stays loaded, like the libraries it calls into.

#include <ffi.h>

namespace engine {

// The native types an argument or result is passed as.
enum class NativeType {
    Void,
    SInt8,
    UInt8,
    SInt16,
    UInt16,
    SInt32,
    UInt32,
    SInt64,
    Float,
    Double,
    LongDouble,
    Pointer,
};

// The entry points and type descriptions taken from the opened library.
struct ForeignCallLibrary {
    decltype(&ffi_prep_cif) prepareCall = nullptr;
    decltype(&ffi_call) call = nullptr;
    ffi_type *types[int(NativeType::Pointer) + 1] = {};

    ffi_type *typeOf(NativeType type) const { return types[int(type)]; }
};

// The run-time name of the library this build was compiled against
// ("libffi.so.8").
const char *ForeignCallLibraryName();

// That library, opened on first use; the
// rtl::Exception "Cannot load library %s" when it cannot be opened or lacks
// what a call needs (raised again at every call that needs it).
const ForeignCallLibrary &ForeignCalls();

// Opens the library of that file name and takes what a call needs from it;
// "Cannot load library %s" when it cannot.
ForeignCallLibrary OpenForeignCallLibrary(const char *fileName);

} // namespace engine
