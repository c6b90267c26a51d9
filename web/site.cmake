# The browser's page, made from the `crystal` target (included from app/CMakeLists.txt):
# <build>/site/ holds index.html, crystal.js and crystal.wasm, and the data package (content,
# audio and font) with its loader, packaged apart from the program so that new content only
# repackages and new code only relinks.
set(crystal_site "${CMAKE_BINARY_DIR}/site")
file(MAKE_DIRECTORY "${crystal_site}")

# The font, cut to the characters the game writes (tools/webfont/subset_font.py).
find_program(CRYSTAL_HB_SUBSET hb-subset REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(crystal_font_source /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(crystal_font "${CMAKE_BINARY_DIR}/font/wqy-microhei.ttf")
set(crystal_text_dirs state play levels menus challenges platform app assets)
set(crystal_text_files)
foreach(dir IN LISTS crystal_text_dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
        "${CMAKE_SOURCE_DIR}/${dir}/*.cpp" "${CMAKE_SOURCE_DIR}/${dir}/*.h"
        "${CMAKE_SOURCE_DIR}/${dir}/*.room" "${CMAKE_SOURCE_DIR}/${dir}/*.table")
    list(APPEND crystal_text_files ${found})
endforeach()
list(TRANSFORM crystal_text_dirs PREPEND "${CMAKE_SOURCE_DIR}/")
add_custom_command(
    OUTPUT "${crystal_font}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/font"
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/webfont/subset_font.py"
        "${crystal_font_source}" "${crystal_font}" ${crystal_text_dirs}
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/webfont/subset_font.py" "${crystal_font_source}"
        ${crystal_text_files}
    COMMENT "Cutting the font to the game's characters"
    VERBATIM)

# The data package: what the desktop finds beside its executable, at the same relative places
# (SDL gives the browser program "/" as its folder), and the font.
file(GLOB_RECURSE crystal_content CONFIGURE_DEPENDS
    "${CRYSTAL_ASSET_DIR}/rooms/*" "${CRYSTAL_ASSET_DIR}/sprites/*" "${CRYSTAL_ASSET_DIR}/paths/*")
file(GLOB crystal_audio CONFIGURE_DEPENDS "${CRYSTAL_AUDIO_DIR}/*.ogg")
add_custom_command(
    OUTPUT "${crystal_site}/crystal.data" "${crystal_site}/crystal-data.js"
    COMMAND "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager" crystal.data
        --preload "${CRYSTAL_ASSET_DIR}/rooms@/assets/rooms"
        "${CRYSTAL_ASSET_DIR}/sprites@/assets/sprites" "${CRYSTAL_ASSET_DIR}/paths@/assets/paths"
        "${CRYSTAL_AUDIO_DIR}@/audio" "${crystal_font}@${CRYSTAL_WEB_FONT}"
        --js-output=crystal-data.js
    WORKING_DIRECTORY "${crystal_site}"
    DEPENDS ${crystal_content} ${crystal_audio} "${crystal_font}"
    COMMENT "Packaging the browser's data"
    VERBATIM)
add_custom_target(crystal_web_data ALL
    DEPENDS "${crystal_site}/crystal.data" "${crystal_site}/crystal-data.js")

# The page and its icon.
foreach(pair "${CMAKE_SOURCE_DIR}/web/index.html;index.html"
        "${CMAKE_SOURCE_DIR}/packaging/icon.svg;icon.svg")
    list(GET pair 0 from)
    list(GET pair 1 to)
    configure_file("${from}" "${crystal_site}/${to}" COPYONLY)
endforeach()

target_sources(crystal PRIVATE ${CMAKE_SOURCE_DIR}/app/web_inspect.cpp)
add_dependencies(crystal crystal_web_data)
set_target_properties(crystal PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${crystal_site}"
    SUFFIX ".js"
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/page.js")
target_link_options(crystal PRIVATE
    # A dialog waits for its answer in the middle of a frame: the program sleeps there and the
    # browser goes on (SDL's waits become such sleeps).
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
    # SDL's browser code calls helpers of Emscripten's library that only its port would ask
    # for (named in a file: their names start with a dollar sign, which no shell keeps).
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/sdl_js_helpers.json"
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall]"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/platform/web/page.js")
