#pragma once
// Files the browser build leaves out of its data package (the music): the page fetches each
// from the site the first time the game asks for it (web/page.js), so nothing waits for them.

#include <string>

namespace platform {

enum class Arrival { here, coming, failed };

// Where the file at path stands in the program's file system. The first ask for a file that is
// not there has the page fetch it from the same path on the site; a failed fetch is tried again
// when the player asks the page to.
Arrival fetch_file(const std::string& path);

}  // namespace platform
