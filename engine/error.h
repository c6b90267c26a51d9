#pragma once
// Content errors: the load error whose message names file and line, and the record of
// content faults met while playing (an unknown sprite, route, kind or room).

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string where(const std::string& file, int line);  // "file:line: "

// A content fault met during play: said once per message on stderr, so a player's game goes
// on, and kept, so the content check and every test can fail on it.
void content_fault(const std::string& what);
// The faults kept since the last call, oldest first; the record is emptied.
std::vector<std::string> take_content_faults();
// The faults kept since the record was last taken, left in it.
const std::vector<std::string>& kept_content_faults();

}  // namespace engine
