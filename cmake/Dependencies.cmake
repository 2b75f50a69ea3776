# Third-party libraries, found the way LIBRARIES.md describes for Debian 12.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)

if(VORN_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VORN_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# ---- Window and renderer: SDL2, OpenGL 3.3 core through epoxy, stb image files ----
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
