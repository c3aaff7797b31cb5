# Test registration shared by every folder of the project.
#
#   pelorin_add_test(<name> LABELS <unit|data> SOURCES <files...> LIBS <targets...>
#                    [DISPLAY])
#       a GoogleTest suite built from SOURCES and linked with LIBS.  DISPLAY:
#       the suite creates windows, so in a cross build it runs under Wine with
#       a virtual X display (cmake/with-display), in a Wine prefix of its own
#       outside the shared session.
#   pelorin_add_command_test(<name> LABELS <labels...> COMMAND <target> [args...]
#                            [PASS_REGULAR_EXPRESSION <regex>])
#       runs one of the project's programs and checks its exit code (and output).
#
# Natively every GoogleTest case becomes a CTest test of its own.  In a
# cross build the programs run under Wine: each suite is one CTest test (one
# Wine start instead of one per case), every test also gets the label `win`,
# and a test fixture starts one Wine session before the tests and ends it
# after them, so that each run attaches to a warm session.
include_guard(GLOBAL)

if(PELORIN_BUILD_TESTS)
  if(CMAKE_CROSSCOMPILING)
    # Debian ships GoogleTest's sources; build them with the cross compiler.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(PELORIN_GTEST_MAIN gtest_main)
  else()
    find_package(GTest REQUIRED)
    set(PELORIN_GTEST_MAIN GTest::gtest_main)
  endif()
  include(GoogleTest)

  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    # The emulator is "wine-run <prefix>"; the same wrapper starts and ends
    # the session in that prefix.
    add_test(NAME wine_session_start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start-session)
    add_test(NAME wine_session_end COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --end-session)
    set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine LABELS "unit;win" TIMEOUT 300)
    set_tests_properties(wine_session_end PROPERTIES FIXTURES_CLEANUP wine LABELS "unit;win" TIMEOUT 60)
  endif()
endif()

# Labels and properties that every test of this build carries.
function(_pelorin_test_properties test labels)
  if(CMAKE_CROSSCOMPILING)
    list(APPEND labels win)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
  set_tests_properties(${test} PROPERTIES LABELS "${labels}"
                       ENVIRONMENT "PELORIN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

function(pelorin_add_test name)
  if(NOT PELORIN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "DISPLAY" "" "LABELS;SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${PELORIN_GTEST_MAIN})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(CMAKE_CROSSCOMPILING AND T_DISPLAY AND CMAKE_CROSSCOMPILING_EMULATOR)
    # The shared session has no display, and its processes could not get
    # one; such suites take turns in a prefix of their own.
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/cmake/with-display ${CMAKE_BINARY_DIR}/wine-display
             $<TARGET_FILE:${name}> --gtest_color=no)
    _pelorin_test_properties(${name} "${T_LABELS}")
  elseif(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    _pelorin_test_properties(${name} "${T_LABELS}")
  else()
    set(labels ${T_LABELS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120
                         PROPERTIES LABELS "${labels}" ENVIRONMENT "PELORIN_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

function(pelorin_add_command_test name)
  if(NOT PELORIN_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "PASS_REGULAR_EXPRESSION" "LABELS;COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  _pelorin_test_properties(${name} "${T_LABELS}")
  if(DEFINED T_PASS_REGULAR_EXPRESSION)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${T_PASS_REGULAR_EXPRESSION}")
  endif()
endfunction()
