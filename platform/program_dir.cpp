#include "platform/program_dir.h"

#include <SDL.h>

namespace platform {

std::string program_dir() {
    // Needs no SDL_Init: it only asks the system where the executable is.
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string dir = base;
    SDL_free(base);
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace platform
