# Helpers shared by every CMakeLists.txt of the tree.

set(TUMBLEROO_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter -Wno-missing-field-initializers)

# tumbleroo_module(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A shared library whose public headers are included as "engine/<module>/X.h" (the tree root is
# the include root). Warnings are errors in our code when TUMBLEROO_WERROR is on.
function(tumbleroo_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} SHARED ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${TUMBLEROO_WARNINGS} $<$<BOOL:${TUMBLEROO_WERROR}>:-Werror>)
  tumbleroo_link_whole(${target} PUBLIC ${ARG_DEPS})
  tumbleroo_link_whole(${target} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# Modules register types with the reflection registry from static initialisers in their .cpp files,
# so they are shared libraries: every object file is loaded, and a library that is linked only for
# its registrations is kept (--no-as-needed).
# tumbleroo_link_whole(<target> [PUBLIC|PRIVATE|INTERFACE] libs...)  (PRIVATE by default)
function(tumbleroo_link_whole target)
  set(libs ${ARGN})
  set(scope PRIVATE)
  list(GET libs 0 first)
  if(first MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
    set(scope ${first})
    list(REMOVE_AT libs 0)
  endif()
  target_link_libraries(${target} ${scope} ${libs})
endfunction()
add_link_options(-Wl,--no-as-needed)

# The protobuf oracle of the wire tests (tests/support/Protoc.h); the tests skip without it.
find_program(TUMBLEROO_PROTOC_EXECUTABLE protoc)
if(NOT TUMBLEROO_PROTOC_EXECUTABLE)
  set(TUMBLEROO_PROTOC_EXECUTABLE "")
endif()

# tumbleroo_test(<name> SOURCES ... LIBS ... [LABELS ...])
# One GoogleTest executable; every test case is registered with ctest.
function(tumbleroo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${TUMBLEROO_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  tumbleroo_link_whole(${name} PRIVATE ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main tumbleroo_test_support)
  target_compile_definitions(${name} PRIVATE TUMBLEROO_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    TUMBLEROO_BINARY_DIR="${CMAKE_BINARY_DIR}" TUMBLEROO_PROTOC="${TUMBLEROO_PROTOC_EXECUTABLE}")
  # One label made of the given words ("engine/ui"): gtest_discover_tests cannot pass a list, and
  # ctest -L takes a regular expression, so -L ui still selects it.
  string(JOIN "/" label ${ARG_LABELS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${label}")
endfunction()
