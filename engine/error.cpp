#include "engine/error.h"

namespace engine {

std::string where(const std::string& file, int line) {
    return file + ":" + std::to_string(line) + ": ";
}

}  // namespace engine
