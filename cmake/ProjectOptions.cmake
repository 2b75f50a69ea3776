# Compiler settings for the project's own targets. Third-party code is never
# compiled with these flags, so their warnings cannot break the build.

add_library(vorn_options INTERFACE)
target_compile_options(vorn_options INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough)
# g++ 12 at -O3 (Release) reports std::string concatenation as an overlapping memcpy
# (GCC bug 105329), and with link-time optimisation a short string literal copied into a
# std::string as reading past its end; both warnings are false there, so they must not fail
# optimised builds.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(vorn_options INTERFACE -Wno-restrict -Wno-stringop-overread)
  target_link_options(vorn_options INTERFACE -Wno-restrict -Wno-stringop-overread)
endif()

if(VORN_SANITIZE)
  # "undefined" leaves out the float-to-integer conversion check: a number read from a file that
  # does not fit its field is exactly the fault to catch, so it is named; signed overflow is named
  # too, so the set stays the same should the compiler's idea of "undefined" shrink.
  set(VORN_SANITIZERS address,undefined,float-cast-overflow,signed-integer-overflow)
  target_compile_options(vorn_options INTERFACE
    -fsanitize=${VORN_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(vorn_options INTERFACE -fsanitize=${VORN_SANITIZERS})
endif()

if(VORN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VORN_FUZZ needs clang (scripts/fuzz configures it)")
  endif()
  # Every library is instrumented for coverage; the targets add the fuzzer's main when they link.
  # Another compiler's warnings are reported but do not stop a fuzzing build.
  set(VORN_FUZZ_SANITIZERS address,undefined,float-cast-overflow,integer-divide-by-zero)
  # clang 14 cannot assemble its indirect-call type check together with coverage instrumentation
  # ("Cannot represent a difference across sections"), so that one check is left out.
  target_compile_options(vorn_options INTERFACE -Wno-error
    -fsanitize=fuzzer-no-link,${VORN_FUZZ_SANITIZERS} -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=all -g)
  target_link_options(vorn_options INTERFACE -fsanitize=${VORN_FUZZ_SANITIZERS})
endif()

# vorn_add_library(NAME DIR [DEPENDS targets...] [PRIVATE_DEPENDS targets...])
# One static library per source folder; every .cpp under DIR belongs to it. Includes are written
# relative to src/ ("race/car/VornWheel.h"), but a target does not see all of src/: its include root
# is a directory of its own under the build tree that holds only a link to DIR, so a library reaches
# its own headers and those of the targets it DEPENDS on (their roots are PUBLIC), nothing else.
# scripts/check-layers checks the include lines against the same DEPENDS.
function(vorn_add_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}/src" "${dir}")
  set(root "${CMAKE_BINARY_DIR}/include/${name}")
  get_filename_component(parent "${root}/${relative}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(NOT EXISTS "${root}/${relative}")
    file(CREATE_LINK "${dir}" "${root}/${relative}" SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    # A folder with headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${root}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${root}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE vorn_options ${ARG_PRIVATE_DEPENDS})
endfunction()

# vorn_add_test(NAME DIR LIBS...)
# One test executable per folder of tests; every test inside is registered with CTest.
function(vorn_add_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE vorn_options GTest::gtest GTest::gtest_main ${ARGN})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VORN_DATA_DIR="${VORN_DATA_DIR}"
    VORN_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "VORN_DATA_DIR=${VORN_DATA_DIR}")
endfunction()
