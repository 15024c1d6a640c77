# Test code itself runs little: in the sanitizer build it is compiled without
# optimisation, which takes a fifth off compiling it, while the libraries
# under test keep the build's optimisation.
#
# Every test binary also fixes its locale, time zone and display first, so
# that no test depends on the machine it runs on.
function(morvane_test_compile_options target)
    if(MORVANE_SANITIZE)
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
    endif()
    set(fixed_environment ${PROJECT_SOURCE_DIR}/tests/support/fixed_test_environment.cpp)
    target_sources(${target} PRIVATE ${fixed_environment})
    set_source_files_properties(${fixed_environment} TARGET_DIRECTORY ${target}
                                PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# The same surroundings for tests that are not test binaries (scripts run
# against the program or the stand-in cloud).
set(MORVANE_TEST_ENVIRONMENT "LC_ALL=C.UTF-8;LANG=C.UTF-8;TZ=UTC;QT_QPA_PLATFORM=offscreen"
    CACHE INTERNAL "Environment every test runs in")

# morvane_module(<target>
#     [EXCLUDE <regex>...]          source paths (relative to the folder) to leave out
#     [DEPENDS <target>...]         libraries this module builds on (public)
#     [TEST_DEPENDS <target>...]    extra libraries for the test binary only
#     [QT_APPLICATION_IN_TESTS]     the tests run inside a QCoreApplication
#     [TEST_SHARDS <n>])            run the test binary as n CTest tests
#
# Builds every .cpp below the calling folder into one static library and every
# *_test.cpp into one GoogleTest binary registered with CTest as <target>, or as
# <target>_1 ... <target>_n, each running its share of the tests, so that a
# long binary spreads over the cores and no share nears the time-out.
function(morvane_module target)
    cmake_parse_arguments(M "QT_APPLICATION_IN_TESTS" "TEST_SHARDS" "EXCLUDE;DEPENDS;TEST_DEPENDS" ${ARGN})

    file(GLOB_RECURSE all_sources CONFIGURE_DEPENDS
         RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
         ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(pattern IN LISTS M_EXCLUDE)
        list(FILTER all_sources EXCLUDE REGEX "${pattern}")
    endforeach()

    set(test_sources ${all_sources})
    list(FILTER test_sources INCLUDE REGEX "(_test\\.cpp|_test\\.h|testsupport/.*)$")
    set(lib_sources ${all_sources})
    list(FILTER lib_sources EXCLUDE REGEX "(_test\\.cpp|_test\\.h|testsupport/.*)$")

    add_library(${target} STATIC ${lib_sources})
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    morvane_lean_code_options(${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC Qt6::Core ${M_DEPENDS})

    if(MORVANE_TESTS AND test_sources)
        if(M_QT_APPLICATION_IN_TESTS)
            list(APPEND test_sources ${PROJECT_SOURCE_DIR}/tests/support/qt_application_environment.cpp)
        endif()
        add_executable(${target}_tests ${test_sources})
        set_target_properties(${target}_tests PROPERTIES AUTOMOC ON)
        target_link_libraries(${target}_tests PRIVATE ${target} ${M_TEST_DEPENDS}
                              GTest::gtest GTest::gmock GTest::gtest_main)
        morvane_test_compile_options(${target}_tests)
        target_compile_definitions(${target}_tests PRIVATE
            MORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
            MORVANE_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}")
        set(test_environment "${MORVANE_TEST_ENVIRONMENT};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
        if(M_TEST_SHARDS)
            math(EXPR last_shard "${M_TEST_SHARDS} - 1")
            foreach(shard RANGE ${last_shard})
                math(EXPR number "${shard} + 1")
                add_test(NAME ${target}_${number} COMMAND ${target}_tests)
                set_tests_properties(${target}_${number} PROPERTIES
                    ENVIRONMENT "${test_environment};GTEST_TOTAL_SHARDS=${M_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}"
                    TIMEOUT 900)
            endforeach()
        else()
            add_test(NAME ${target} COMMAND ${target}_tests)
            set_tests_properties(${target} PROPERTIES ENVIRONMENT "${test_environment}" TIMEOUT 900)
        endif()
    endif()
endfunction()
