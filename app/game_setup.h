#pragma once
// What both executables share: loading the game's content and starting the game in a world.

#include <functional>
#include <string>

#include "app/data_dirs.h"
#include "engine/assets.h"
#include "engine/world.h"

namespace app {

// Loads sprites, routes and every room layout from the asset folder. Throws engine::LoadError.
void load_assets(engine::Assets& assets, const std::string& asset_dir = data_dirs().assets);

// Starts the game, the one way both executables do. Points the program's progress store at
// the host's save folder; then, without `room`, enters the first room, whose splash reads the
// progress file; with `room`, reads the file and starts the run the room belongs to as its menu
// would (its level's code in `lech`, -1 for a course's room, the per-run values cleared).
// `before_entry` runs just before the room is entered (the runner's --set values). Throws
// std::invalid_argument for a room the room order does not hold.
void start_game(engine::World& world, const std::string& room = "",
                const std::function<void()>& before_entry = {});

// A hash of the content that decides how a run plays (room layouts, sprite and route tables),
// 16 hex digits: a replay recorded on other content is not played.
std::string content_hash(const std::string& asset_dir = data_dirs().assets);

// The player leaves the game: the progress is written, death count first.
void save_on_exit();

}  // namespace app
