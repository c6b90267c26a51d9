/*
 * Asks the page, through a JavaScript call, where a file stands and turns the number into an
 * Arrival; without the page's crystalFetchFile hook every file counts as here.
 */
#include "platform/web/streamed_file.h"

#include <emscripten.h>

namespace {

// 0 here, 1 coming, 2 failed (web/page.js).
EM_JS(int, crystal_fetch_file, (const char* path),
      { return Module.crystalFetchFile ? Module.crystalFetchFile(UTF8ToString(path)) : 0; });

}  // namespace

namespace platform {

Arrival fetch_file(const std::string& path) {
    switch (crystal_fetch_file(path.c_str())) {
        case 0:
            return Arrival::here;
        case 1:
            return Arrival::coming;
        default:
            return Arrival::failed;
    }
}

}  // namespace platform
