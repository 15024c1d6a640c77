# Plugins: what only some projects use (Python, sounds, charts, printing) is
# built from its source files, in place, into a library of its own that the
# program opens on first use (platform::pluginPath), so that the libraries
# it needs are loaded only then. A plugin links those libraries and Qt, not
# our static libraries: what it calls of ours it takes from the executable
# that loads it.
#
# Every plugin is built into one folder, MORVANE_PLUGIN_DIR; an executable
# that may load plugins finds them in the folder "plugins" beside it.
set(MORVANE_PLUGIN_DIR ${PROJECT_BINARY_DIR}/shell/plugins CACHE INTERNAL "Where the plugins are built")
set(MORVANE_PLUGIN_EXPORTS ${PROJECT_BINARY_DIR}/plugin_exports CACHE INTERNAL "The executables' exports for the plugins")

# morvane_plugin(<target> SOURCES <file>... [LIBRARIES <library>...])
#
# Builds <target>.so from the sources (paths relative to the calling
# folder), which the calling module must leave out of its own library.
function(morvane_plugin target)
    cmake_parse_arguments(P "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_library(${target} MODULE ${P_SOURCES})
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        AUTOMOC ON
        LIBRARY_OUTPUT_DIRECTORY ${MORVANE_PLUGIN_DIR})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE Qt6::Core ${P_LIBRARIES})
    set_property(GLOBAL APPEND PROPERTY MORVANE_PLUGINS ${target})
endfunction()

# morvane_plugin_host(<executable>...)
#
# Lets the executables load the plugins: each exports the functions and data
# of ours that a plugin uses (and no more: every exported name is one more
# entry in the dynamic loader's lookups), links in whatever of our static
# libraries defines them, and finds the plugins beside it. Call it after
# every plugin is declared (the top-level CMakeLists.txt does, for the
# executables that morvane_plugin_hosts names).
function(morvane_plugin_host)
    get_property(plugins GLOBAL PROPERTY MORVANE_PLUGINS)
    if(NOT plugins)
        return()
    endif()
    if(NOT TARGET morvane_plugin_exports)
        set(plugin_files "")
        foreach(plugin IN LISTS plugins)
            list(APPEND plugin_files $<TARGET_FILE:${plugin}>)
        endforeach()
        add_custom_command(
            OUTPUT ${MORVANE_PLUGIN_EXPORTS}.list ${MORVANE_PLUGIN_EXPORTS}.ld
            COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUTPUT=${MORVANE_PLUGIN_EXPORTS}
                    "-DPLUGINS=${plugin_files}" -P ${PROJECT_SOURCE_DIR}/cmake/plugin_exports.cmake
            DEPENDS ${plugins} ${PROJECT_SOURCE_DIR}/cmake/plugin_exports.cmake
            COMMENT "Listing what the plugins take from the executables"
            VERBATIM)
        add_custom_target(morvane_plugin_exports DEPENDS ${MORVANE_PLUGIN_EXPORTS}.list ${MORVANE_PLUGIN_EXPORTS}.ld)
    endif()
    foreach(executable IN LISTS ARGN)
        if(NOT TARGET ${executable})
            continue()
        endif()
        add_dependencies(${executable} morvane_plugin_exports)
        target_link_options(${executable} PRIVATE
            "LINKER:--dynamic-list=${MORVANE_PLUGIN_EXPORTS}.list"
            "${MORVANE_PLUGIN_EXPORTS}.ld")
        set_property(TARGET ${executable} APPEND PROPERTY LINK_DEPENDS
                     ${MORVANE_PLUGIN_EXPORTS}.list ${MORVANE_PLUGIN_EXPORTS}.ld)
        get_target_property(folder ${executable} BINARY_DIR)
        if(NOT folder STREQUAL "${PROJECT_BINARY_DIR}/shell")
            file(CREATE_LINK ${MORVANE_PLUGIN_DIR} ${folder}/plugins SYMBOLIC)
        endif()
    endforeach()
endfunction()
