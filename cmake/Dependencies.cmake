# Third-party libraries, found the way LIBRARIES.md describes for Debian 12.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)

# Bullet in module mode: Debian's config file links a library it does not ship.
find_package(Bullet REQUIRED)
add_library(vorn_bullet INTERFACE)
target_include_directories(vorn_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(vorn_bullet INTERFACE ${BULLET_LIBRARIES})

if(VORN_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VORN_BUILD_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()

# ---- Recast/Detour (navigation mesh, queries, crowd) ----
# Debian ships neither a CMake config nor a pkg-config file: found by hand and
# wrapped in one INTERFACE target that the engine links PRIVATE.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
find_library(DETOUR_TILE_CACHE_LIBRARY DetourTileCache REQUIRED)
add_library(vorn_recast INTERFACE)
target_include_directories(vorn_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(vorn_recast INTERFACE
  ${DETOUR_CROWD_LIBRARY} ${DETOUR_TILE_CACHE_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
# ---- end Recast/Detour ----
# ---- Window and renderer: SDL2, OpenGL 3.3 core through epoxy, stb image files ----
find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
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
