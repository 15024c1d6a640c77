# What a program costs before it does anything: every page of its code the
# loader or the first frame touches is read in and counted as resident, and
# every relocation is applied at each start.
#
# Outside the sanitizer build, our static libraries put every function and
# every datum in a section of its own, so that the programs' linker can drop
# what nothing reaches (most of a library a program links is never called by
# it), with the code, unwinding tables and relocations that go with it.
set(MORVANE_LEAN_CODE OFF)
if(NOT MORVANE_SANITIZE)
    set(MORVANE_LEAN_CODE ON)
endif()

function(morvane_lean_code_options target)
    if(MORVANE_LEAN_CODE)
        target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    endif()
endfunction()

# morvane_lean_program(<executable>)
#
# Links a program that starts often: only the shared libraries it calls into
# are loaded, its relocations are packed, which the loader applies at a
# fraction of the cost, and (outside the sanitizer build) the sections
# nothing reaches are dropped. What the program exports for its plugins
# stays: the exported names are roots the linker keeps.
function(morvane_lean_program target)
    morvane_lean_code_options(${target})
    target_link_options(${target} PRIVATE "LINKER:--as-needed" "LINKER:-z,pack-relative-relocs" "LINKER:-O1")
    if(MORVANE_LEAN_CODE)
        target_link_options(${target} PRIVATE "LINKER:--gc-sections")
    endif()
endfunction()
