#pragma once
// What both executables share: loading the game's content and starting the game in a world.

#include <string>

#include "app/data_dirs.h"
#include "engine/assets.h"
#include "engine/world.h"

namespace app {

// Loads sprites, routes and every room layout from the asset folder. Throws engine::LoadError.
void load_assets(engine::Assets& assets, const std::string& asset_dir = data_dirs().assets);

// Points the progress store at the host's save directory and enters the first room (or `room`).
void start_game(engine::World& world, const std::string& room = "");

// Starts the game in `room` instead of its first room, as `--room` asks: the progress file is
// read first. A room of a level starts a run of that level as the level select does (its code
// in `lech`, the per-run values cleared), so deaths and restarts work. Throws
// std::invalid_argument for a room the room order does not hold.
void start_game_in_room(engine::World& world, const std::string& room);

// A hash of the content that decides how a run plays (room layouts, sprite and route tables),
// 16 hex digits: a replay recorded on other content is not played.
std::string content_hash(const std::string& asset_dir = data_dirs().assets);

// The player leaves the game: the progress is written, death count first.
void save_on_exit();

}  // namespace app
