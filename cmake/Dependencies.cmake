# Every dependency is a Debian package (scripts/setup.sh installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
# Bullet's CONFIG package is broken on Debian; the module finder works.
find_package(Bullet REQUIRED MODULE)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

add_library(haulroad_deps INTERFACE)
add_library(haulroad::deps ALIAS haulroad_deps)
target_include_directories(haulroad_deps SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS} /usr/include/stb)
target_link_libraries(haulroad_deps INTERFACE
  SQLite::SQLite3 CURL::libcurl nlohmann_json::nlohmann_json spdlog::spdlog fmt::fmt
  ${BULLET_LIBRARIES} PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::EPOXY PkgConfig::IMGUI
  Threads::Threads)
