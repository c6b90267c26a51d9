/*
 * Works out which two folders hold the game's assets and audio, and keeps the answer for the whole
 * process. data_dirs() builds the candidate layouts from the program's folder, passes them with
 * the two environment values to find_data_dirs(), and stores the result in a function-local
 * static. Both helpers take what they need as arguments, so they can be called with other folders
 * and values. Only the assets folder is tested on disk; the audio folder is taken as computed or
 * given.
 */
#include "app/data_dirs.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/error.h"
#include "platform/program_dir.h"

#ifndef CRYSTAL_DATA_FROM_PROGRAM
#error "the build gives the data folder's place relative to the installed executable"
#endif

namespace app {
namespace {

bool is_dir(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string joined(const std::string& dir, const std::string& name) {
    // Normalising works on the text alone, so `/opt/bin` joined with `../share` gives `/opt/share`
    // without asking the disk.
    return (std::filesystem::path(dir) / name).lexically_normal().string();
}

}  // namespace

std::vector<DataDirs> data_candidates(const std::string& program_dir,
                                      const std::string& data_from_program) {
    // Without the program's folder there is nothing to be relative to, and the working
    // folder is no guide.
    if (program_dir.empty()) return {};
    const std::string installed = joined(program_dir, data_from_program);
    return {
        {installed, joined(installed, "audio")},
        {joined(program_dir, "assets"), joined(program_dir, "audio")},
    };
}

std::optional<DataDirs> find_data_dirs(const std::vector<DataDirs>& candidates,
                                       const char* asset_env, const char* audio_env) {
    std::optional<DataDirs> found;
    for (const DataDirs& c : candidates) {
        if (is_dir(joined(c.assets, "rooms"))) {
            found = c;
            break;
        }
    }
    const bool asset_given = asset_env && *asset_env;
    if (asset_given) {
        // Audio follows a given asset folder only when nothing else says where it is.
        if (!found) found = DataDirs{asset_env, joined(asset_env, "audio")};
        // The audio folder of a found candidate stays as it was: {/p/assets, /p/audio} with `/a`
        // given becomes {/a, /p/audio}.
        found->assets = asset_env;
    }
    if (found && audio_env && *audio_env) found->audio = audio_env;
    return found;
}

const DataDirs& data_dirs() {
    // If the lambda throws, the static stays uninitialised and the next call searches again.
    static const DataDirs dirs = [] {
        const auto candidates = data_candidates(platform::program_dir(), CRYSTAL_DATA_FROM_PROGRAM);
        auto found = find_data_dirs(candidates, std::getenv(asset_dir_variable),
                                    std::getenv(audio_dir_variable));
        if (!found) {
            std::string tried;
            for (const DataDirs& c : candidates) tried += (tried.empty() ? "" : ", ") + c.assets;
            throw engine::LoadError("cannot find the game's data (looked in " + tried + "; set " +
                                    asset_dir_variable + " to the folder that holds rooms/)");
        }
        return *found;
    }();
    return dirs;
}

}  // namespace app
