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

// A message box or a terminal shows this many faults of a load; the error keeps them all.
constexpr std::size_t most_said = 20;

std::string listed(const std::vector<std::string>& all) {
    std::string text;
    for (std::size_t i = 0; i < all.size() && i < most_said; ++i) text += (i ? "\n" : "") + all[i];
    if (all.size() > most_said)
        text += "\n(and " + std::to_string(all.size() - most_said) + " more)";
    return text;
}

}  // namespace

LoadError::LoadError(const std::string& what) : std::runtime_error(what), faults{what} {}

LoadError::LoadError(std::vector<std::string> all)
    : std::runtime_error(listed(all)), faults(std::move(all)) {}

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
