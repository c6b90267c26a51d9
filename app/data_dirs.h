#pragma once
// Where the game's data is: found relative to the executable, in its installed layout or in
// the build tree, unless the environment names the folders.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct DataDirs {
    std::string assets;  // holds sprites/, rooms/ and paths/
    std::string audio;   // holds the rendered <name>.ogg files
};

// Environment variables that override the lookup, for development.
inline constexpr const char* asset_dir_variable = "CRYSTAL_ASSET_DIR";
inline constexpr const char* audio_dir_variable = "CRYSTAL_AUDIO_DIR";

// The layouts tried for a program in `program_dir`, in order: the installed one
// (<program_dir>/<data_from_program>, audio in its audio/) and the build tree's
// (<program_dir>/assets beside <program_dir>/audio).
std::vector<DataDirs> data_candidates(const std::string& program_dir,
                                      const std::string& data_from_program);

// The first candidate whose asset folder holds room layouts; a non-empty `asset_env` or
// `audio_env` replaces that part. Nothing when no asset folder is given or found.
std::optional<DataDirs> find_data_dirs(const std::vector<DataDirs>& candidates,
                                       const char* asset_env, const char* audio_env);

// The lookup for this process, done once: the running executable's folder and the
// environment. Throws engine::LoadError naming the folders tried when nothing is found.
const DataDirs& data_dirs();

}  // namespace app
