# cmake -DNM=<nm> -DOUTPUT=<base> -DPLUGINS=<file;...> -P plugin_exports.cmake
#
# Writes <base>.list, the dynamic list of the names an executable exports
# for the plugins, and <base>.ld, a linker script that makes the linker take
# the definitions of those names from our static libraries even where the
# executable itself does not call them.
#
# A plugin's undefined names without a version are ours (the libraries it
# links give theirs a version) or those of an unversioned library it links
# (Python's), which the executable does not define and so neither exports
# nor takes. Its weak definitions (inline functions, template instances and
# their data) are exported as well, so that where the executable has the
# same one both use the executable's: one copy of each function-local static.
# The names of `plugin`'s dynamic symbols that nm lists with `nm_option`
# and whose type is one of `types`, appended to the list `result`.
function(append_names result plugin nm_option types)
    execute_process(COMMAND ${NM} -D ${nm_option} --format=posix ${plugin}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${NM} could not read ${plugin}")
    endif()
    string(REGEX MATCHALL "(^|\n)[^ \n@]+ [${types}]" entries "${listing}")
    set(names ${${result}})
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE "^\n?([^ ]+) .*" "\\1" name "${entry}")
        list(APPEND names ${name})
    endforeach()
    set(${result} ${names} PARENT_SCOPE)
endfunction()

set(undefined "")
set(weak "")
foreach(plugin IN LISTS PLUGINS)
    append_names(undefined ${plugin} --undefined-only Uw)
    append_names(weak ${plugin} --defined-only WVu)
endforeach()
list(REMOVE_DUPLICATES undefined)
list(REMOVE_DUPLICATES weak)
list(SORT undefined)
list(SORT weak)

set(dynamic_list "{\n")
foreach(name IN LISTS undefined weak)
    string(APPEND dynamic_list "  \"${name}\";\n")
endforeach()
string(APPEND dynamic_list "};\n")
set(script "/* What the plugins take from the executable. */\n")
foreach(name IN LISTS undefined)
    string(APPEND script "EXTERN(${name})\n")
endforeach()

# Unchanged files keep their time, so the executables are not linked again.
foreach(kind list ld)
    set(text "${dynamic_list}")
    if(kind STREQUAL "ld")
        set(text "${script}")
    endif()
    set(path ${OUTPUT}.${kind})
    set(old "")
    if(EXISTS ${path})
        file(READ ${path} old)
    endif()
    if(NOT old STREQUAL text)
        file(WRITE ${path} "${text}")
    endif()
endforeach()
