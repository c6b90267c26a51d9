# The browser build (Emscripten, configured by scripts/web): SDL and its companions come from
# the WebAssembly prefix that script builds from Debian's sources, SimpleIni's header is copied
# there, and the audio comes rendered from a native build (the synthesizer runs here, not in
# the browser). Nothing of the tools, the packaging or the tests is built for the browser.
set(CRYSTAL_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the WebAssembly libraries")
set(CRYSTAL_WEB_AUDIO_DIR "" CACHE PATH "The audio rendered by a native build")
if(NOT IS_DIRECTORY "${CRYSTAL_WEB_PREFIX}/lib/cmake/SDL2" OR
   NOT IS_DIRECTORY "${CRYSTAL_WEB_AUDIO_DIR}")
    message(FATAL_ERROR "the browser build is made by scripts/web, which gives "
        "CRYSTAL_WEB_PREFIX and CRYSTAL_WEB_AUDIO_DIR")
endif()
set(CRYSTAL_AUDIO_DIR "${CRYSTAL_WEB_AUDIO_DIR}")
# Where the data package puts the font (platform/web/font_lookup.cpp reads it there).
set(CRYSTAL_WEB_FONT /fonts/wqy-microhei.ttf)

list(APPEND CMAKE_PREFIX_PATH "${CRYSTAL_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${CRYSTAL_WEB_PREFIX}")
# Named one by one: Emscripten's own sysroot has an SDL2 package that would fetch its port.
foreach(package SDL2 SDL2_image SDL2_ttf SDL2_mixer freetype)
    set(${package}_DIR "${CRYSTAL_WEB_PREFIX}/lib/cmake/${package}" CACHE PATH "" FORCE)
endforeach()
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
# The same name as the desktop's pkg-config target, so every other list stays as it is.
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE
    SDL2_mixer::SDL2_mixer-static SDL2_ttf::SDL2_ttf-static SDL2_image::SDL2_image-static
    SDL2::SDL2-static)
include_directories(SYSTEM "${CRYSTAL_WEB_PREFIX}/include")

# Content errors are exceptions the game catches: their support is compiled in.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# The kinds register themselves, so the game's archive is linked whole (crystal_game_whole);
# CMake knows no such feature for Emscripten, whose linker has the usual flags for it.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
