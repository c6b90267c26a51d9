# The browser's page, made from the `crystal` target (included from app/CMakeLists.txt):
# <build>/site/ holds index.html, crystal.js and crystal.wasm, and the data package (content,
# sounds and font) with its loader, packaged apart from the program so that new content only
# repackages and new code only relinks. The music stays out of the package, as files of its
# own under audio/, each fetched when it is first played; the manifest, the icons and the
# service worker make the site an installable app that starts offline.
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
# (SDL gives the browser program "/" as its folder), and the font; the music (m_*) apart.
file(GLOB_RECURSE crystal_content CONFIGURE_DEPENDS
    "${CRYSTAL_ASSET_DIR}/rooms/*" "${CRYSTAL_ASSET_DIR}/sprites/*" "${CRYSTAL_ASSET_DIR}/paths/*")
file(GLOB crystal_audio CONFIGURE_DEPENDS "${CRYSTAL_AUDIO_DIR}/*.ogg")
add_custom_command(
    OUTPUT "${crystal_site}/crystal.data" "${crystal_site}/crystal-data.js"
    COMMAND "${EMSCRIPTEN_ROOT_PATH}/tools/file_packager" crystal.data
        --preload "${CRYSTAL_ASSET_DIR}/rooms@/assets/rooms"
        "${CRYSTAL_ASSET_DIR}/sprites@/assets/sprites" "${CRYSTAL_ASSET_DIR}/paths@/assets/paths"
        "${CRYSTAL_AUDIO_DIR}@/audio" "${crystal_font}@${CRYSTAL_WEB_FONT}"
        --exclude "*/m_*.ogg" --js-output=crystal-data.js
    WORKING_DIRECTORY "${crystal_site}"
    DEPENDS ${crystal_content} ${crystal_audio} "${crystal_font}"
    COMMENT "Packaging the browser's data"
    VERBATIM)
add_custom_target(crystal_web_data ALL
    DEPENDS "${crystal_site}/crystal.data" "${crystal_site}/crystal-data.js")

file(GLOB crystal_music CONFIGURE_DEPENDS "${CRYSTAL_AUDIO_DIR}/m_*.ogg")
set(crystal_music_copies)
foreach(track IN LISTS crystal_music)
    get_filename_component(name "${track}" NAME)
    add_custom_command(
        OUTPUT "${crystal_site}/audio/${name}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${crystal_site}/audio"
        COMMAND ${CMAKE_COMMAND} -E copy "${track}" "${crystal_site}/audio/${name}"
        DEPENDS "${track}"
        VERBATIM)
    list(APPEND crystal_music_copies "${crystal_site}/audio/${name}")
endforeach()

# The app's icons, rendered by the native icon tool (scripts/web builds it): the icon as it is,
# and a maskable one that fills its square, which also serves the home screens of phones that
# put a transparent icon on black.
set(CRYSTAL_WEB_ICON_TOOL "" CACHE FILEPATH "crystal-render-icon of a native build")
if(NOT EXISTS "${CRYSTAL_WEB_ICON_TOOL}")
    message(FATAL_ERROR "the browser build is made by scripts/web, which gives CRYSTAL_WEB_ICON_TOOL")
endif()
set(crystal_icon "${CMAKE_SOURCE_DIR}/packaging/icon.svg")
set(crystal_maskable "${CMAKE_BINARY_DIR}/icon-maskable.svg")
add_custom_command(
    OUTPUT "${crystal_maskable}"
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/maskable_icon.py" "${crystal_icon}"
        "${crystal_maskable}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/maskable_icon.py" "${crystal_icon}"
    VERBATIM)
set(crystal_icon_pngs)
foreach(icon "${crystal_icon};192;icon-192" "${crystal_icon};512;icon-512"
        "${crystal_maskable};512;icon-maskable-512" "${crystal_maskable};180;apple-touch-icon")
    list(GET icon 0 from)
    list(GET icon 1 size)
    list(GET icon 2 name)
    add_custom_command(
        OUTPUT "${crystal_site}/icons/${name}.png"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${crystal_site}/icons"
        COMMAND "${CRYSTAL_WEB_ICON_TOOL}" "${from}" ${size} "${crystal_site}/icons/${name}.png"
        DEPENDS "${from}" "${CRYSTAL_WEB_ICON_TOOL}"
        COMMENT "Rendering the web app's ${name}.png"
        VERBATIM)
    list(APPEND crystal_icon_pngs "${crystal_site}/icons/${name}.png")
endforeach()
add_custom_target(crystal_web_files ALL DEPENDS ${crystal_music_copies} ${crystal_icon_pngs})

configure_file("${crystal_icon}" "${crystal_site}/icon.svg" COPYONLY)
configure_file("${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
    "${crystal_site}/manifest.webmanifest" COPYONLY)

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

# Last, the page and the service worker of this very build, and the gzip copies; run every
# build, writing only what changed.
add_custom_target(crystal_web_site ALL
    COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/web/make_site.py" "${crystal_site}"
        "${CMAKE_SOURCE_DIR}/web"
    VERBATIM)
add_dependencies(crystal_web_site crystal crystal_web_data crystal_web_files)
