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
