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

# ---- user interface, input, audio and tweens ----
# SDL2 is shared with the window and renderer; whoever comes first finds it.
if(NOT TARGET SDL2::SDL2)
  find_package(SDL2 CONFIG REQUIRED)
endif()
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  find_package(SDL2_mixer CONFIG REQUIRED)
endif()
if(NOT TARGET OpenGL::GL)
  find_package(OpenGL REQUIRED)
endif()
# Debian's libimgui.a already holds the SDL2 and OpenGL3 back ends.
if(NOT TARGET PkgConfig::IMGUI)
  pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
endif()
# libstb.so holds the implementations: never define STB_*_IMPLEMENTATION.
if(NOT TARGET PkgConfig::STB)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()
# tweeny is header-only; only its easing curves are used.
find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
if(NOT TARGET vorn_tweeny)
  add_library(vorn_tweeny INTERFACE)
  target_include_directories(vorn_tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})
endif()
# ---- end of user interface, input, audio and tweens ----
