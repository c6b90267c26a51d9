#pragma once
// The one error type of content loading: its message already names file and line.

#include <stdexcept>
#include <string>

namespace engine {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string where(const std::string& file, int line);  // "file:line: "

}  // namespace engine
