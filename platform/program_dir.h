#pragma once
// Where the running program's file lives, so the game can find its data beside it.

#include <string>

namespace platform {

// The folder of the running executable (symbolic links resolved), ending in '/'; empty when
// the system cannot tell.
std::string program_dir();

}  // namespace platform
