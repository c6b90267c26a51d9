#pragma once
// Content errors: the load error whose message names file and line, and the record of
// content faults met while playing (an unknown sprite, route, kind or room).

#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Content that does not load. A load goes on past a bad line or file, so one error lists every
// fault found; its message names the first few, one a line.
struct LoadError : std::runtime_error {
    explicit LoadError(const std::string& what);
    explicit LoadError(std::vector<std::string> all);
    std::vector<std::string> faults;  // every fault, "file:line: what", in the order met
};

// Runs load and adds the faults of a LoadError it throws to `faults`, so the caller goes on.
template <class Load>
void gather_faults(std::vector<std::string>& faults, Load&& load) {
    try {
        load();
    } catch (const LoadError& e) {
        faults.insert(faults.end(), e.faults.begin(), e.faults.end());
    }
}

std::string where(const std::string& file, int line);  // "file:line: "

// A content fault met during play: said once per message on stderr, so a player's game goes
// on, and kept, so the content check and every test can fail on it.
void content_fault(const std::string& what);
// The faults kept since the last call, oldest first; the record is emptied.
std::vector<std::string> take_content_faults();
// The faults kept since the record was last taken, left in it.
const std::vector<std::string>& kept_content_faults();

}  // namespace engine
