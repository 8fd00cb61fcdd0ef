# Third-party libraries, all from Debian packages (scripts/packages.txt). Only engine/**/*.cpp and the
# tools use them directly; game/ sees the engine's own types.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CLI11 CONFIG REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(Bullet REQUIRED)
find_package(Freetype REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(RSVG IMPORTED_TARGET librsvg-2.0 cairo)
if(MOSSGROVE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MOSSGROVE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet's CMake config gives variables, not targets.
add_library(mossgrove_bullet INTERFACE)
target_include_directories(mossgrove_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(mossgrove_bullet INTERFACE ${BULLET_LIBRARIES})

# Header-only libraries (stb, tinygltf) live under /usr/include.
add_library(mossgrove_stb INTERFACE)
target_include_directories(mossgrove_stb SYSTEM INTERFACE /usr/include/stb)
