# morvane_lazy_library(<target> <definition> <library file>)
#
# For a library that <target> opens on first use (platform/lazy_library.h)
# instead of linking it: defines <definition> in <target> as the library's
# run-time name, the one the linker would have recorded ("libcurl.so.4"),
# taken from the file the development package's link name points to.
function(morvane_lazy_library target definition library_file)
    file(REAL_PATH "${library_file}" real_file)
    get_filename_component(real_name "${real_file}" NAME)
    if(NOT real_name MATCHES "^(lib.+\\.so\\.[0-9]+)")
        message(FATAL_ERROR "No versioned shared library behind ${library_file} (${real_name})")
    endif()
    target_compile_definitions(${target} PRIVATE ${definition}="${CMAKE_MATCH_1}")
endfunction()

# morvane_find_lazy_library(<target> <definition> <pkg-config module> <link name>)
#
# The same for a library found through its pkg-config module: <target> gets
# the module's include folders and compile flags, not its link line.
function(morvane_find_lazy_library target definition module link_name)
    find_package(PkgConfig REQUIRED)
    string(MAKE_C_IDENTIFIER "MORVANE_LAZY_${module}" prefix)
    pkg_check_modules(${prefix} REQUIRED ${module})
    find_library(${prefix}_FILE NAMES ${link_name} HINTS ${${prefix}_LIBRARY_DIRS} REQUIRED)
    target_include_directories(${target} PUBLIC ${${prefix}_INCLUDE_DIRS})
    target_compile_options(${target} PUBLIC ${${prefix}_CFLAGS_OTHER})
    morvane_lazy_library(${target} ${definition} "${${prefix}_FILE}")
endfunction()
