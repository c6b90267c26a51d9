/*
 * Builds error prefixes and keeps one process-wide record of faults.
 */
#include "engine/error.h"

#include <iostream>
#include <set>

namespace engine {

namespace {

struct FaultRecord {
    std::set<std::string> said;
    std::vector<std::string> kept;
};

FaultRecord& faults() {
    static FaultRecord record;
    return record;
}

// A fault met every frame must not grow the record without bound.
constexpr std::size_t most_kept = 1000;

}  // namespace

std::string where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

void content_fault(const std::string& what) {
    FaultRecord& f = faults();
    if (f.said.insert(what).second) std::cerr << "crystal: " << what << "\n";
    // Repeats are kept too: one fault met three times prints once but takes three places, and past
    // the cap new faults still print.
    if (f.kept.size() < most_kept) f.kept.push_back(what);
}

const std::vector<std::string>& kept_content_faults() {
    return faults().kept;
}

std::vector<std::string> take_content_faults() {
    std::vector<std::string> out;
    // Leaves `said` alone, so a fault met again is kept again but not printed again.
    out.swap(faults().kept);
    return out;
}

}  // namespace engine
