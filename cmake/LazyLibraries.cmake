# morvane_lazy_library(<target> <source> <definition> <library file>)
#
# For a library that <target> opens on first use (platform/lazy_library.h)
# instead of linking it: defines <definition> in <source>, the file of
# <target> that stands in for the library's functions, as the library's
# run-time name, the one the linker would have recorded (its SONAME,
# "libcurl.so.4"), read from the file the development package's link name
# points to. (A source with definitions of its own stays out of the unity
# batches, so the rest of <target> does not depend on the name.)
function(morvane_lazy_library target source definition library_file)
    file(REAL_PATH "${library_file}" real_file)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${real_file}"
                    OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
    if(failed OR NOT headers MATCHES "\n[ \t]*SONAME[ \t]+([^\n]+)")
        message(FATAL_ERROR "No run-time name (SONAME) in ${real_file}")
    endif()
    string(STRIP "${CMAKE_MATCH_1}" soname)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target}
                                PROPERTIES COMPILE_DEFINITIONS "${definition}=\"${soname}\"")
endfunction()

# morvane_find_lazy_library(<target> <source> <definition> <pkg-config module> <link name>)
#
# The same for a library found through its pkg-config module: <target> gets
# the module's include folders and compile flags, not its link line.
function(morvane_find_lazy_library target source definition module link_name)
    find_package(PkgConfig REQUIRED)
    string(MAKE_C_IDENTIFIER "MORVANE_LAZY_${module}" prefix)
    pkg_check_modules(${prefix} REQUIRED ${module})
    find_library(${prefix}_FILE NAMES ${link_name} HINTS ${${prefix}_LIBRARY_DIRS} REQUIRED)
    target_include_directories(${target} PUBLIC ${${prefix}_INCLUDE_DIRS})
    target_compile_options(${target} PUBLIC ${${prefix}_CFLAGS_OTHER})
    morvane_lazy_library(${target} ${source} ${definition} "${${prefix}_FILE}")
endfunction()
