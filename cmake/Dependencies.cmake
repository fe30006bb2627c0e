# Every library comes from a Debian package installed by scripts/install-deps.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
# SQLite and stb are linked in where Debian ships their archives: shared libraries fewer to map
# and relocate at start.
find_library(SQLITE3_ARCHIVE NAMES libsqlite3.a)
if(SQLITE3_ARCHIVE)
  set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION "${SQLITE3_ARCHIVE}")
  set_property(TARGET SQLite::SQLite3 APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads ${CMAKE_DL_LIBS} m)
endif()
find_package(CURL REQUIRED)
# The game loads libcurl.so.4 itself on its first request: headers only, and the library must
# be there for requests to work.
add_library(curl_headers INTERFACE)
target_include_directories(curl_headers INTERFACE ${CURL_INCLUDE_DIRS})
find_package(SDL2 REQUIRED)
# Debian's CMake config for Bullet is broken; pkg-config is not.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
# The game loads libopenal.so.1 itself when it first opens a sound device: it compiles against
# the headers, links nothing, and the library must be there to run with sound.
add_library(openal_headers INTERFACE)
target_include_directories(openal_headers INTERFACE ${OPENAL_INCLUDE_DIRS})
find_library(OPENAL_RUNTIME NAMES openal HINTS ${OPENAL_LIBRARY_DIRS} REQUIRED)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
find_library(STB_ARCHIVE NAMES libstb.a HINTS ${STB_LIBRARY_DIRS})
if(STB_ARCHIVE)
  # ImGui's own pkg-config entry brings stb along too.
  foreach(target PkgConfig::STB PkgConfig::IMGUI)
    get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
    list(TRANSFORM libs REPLACE "^${pkgcfg_lib_STB_stb}$" "${STB_ARCHIVE}")
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${libs} m)
  endforeach()
endif()
if(BIKE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  # The HTTP server the network tests talk to (test-only).
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(BIKE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
