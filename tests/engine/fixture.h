/*
 * Builds a running engine world from text held in memory, so a test needs no asset folder. The
 * constructor parses both tables and each given layout, keeps the rooms in the order given, then
 * creates the world over those assets and the quiet host. One frame has already run when a test
 * first calls w(); frames() runs more.
 */
#pragma once
// A small world for runtime tests: a sprite table, a few rooms, and a host that does nothing.

#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/room.h"
#include "engine/world.h"

namespace test {

struct QuietHost : engine::Audio, engine::Dialogs, engine::System {
    void play_music(std::string_view, bool) override {}
    void play_sound(std::string_view) override {}
    void stop_all() override {}
    void message(std::string_view) override {}
    // Answers no, so code that asks before it acts takes its refusing branch.
    bool question(std::string_view) override { return false; }
    void show_cursor(bool) override {}
    void open_url(std::string_view) override {}
    void quit() override {}
    std::string save_dir() override { return ""; }
    engine::Host host() { return engine::Host{*this, *this, *this}; }
};

inline const char* sprite_table = R"(
# name     w   h   ox  oy  frames shape
spr_box    10  10  5   5   1      box
spr_bar    100 10  0   0   1      rect 0 0 100 10
spr_disc   20  20  10  10  1      disc
spr_anim   10  10  5   5   4      box
spr_none   10  10  5   5   1      none
)";

inline const char* path_table = R"(
path_line  0,0 100,0
path_l     0,0 10,0 10,10
)";

struct WorldFixture {
    QuietHost host;
    engine::Assets assets;
    // Declared last so that it is destroyed first, while the assets and host it was built with
    // still exist.
    std::unique_ptr<engine::World> world;

    // rooms: name and layout text, in room order
    explicit WorldFixture(std::vector<std::pair<std::string, std::string>> rooms = {
                              {"room_a", ""}}) {
        assets.sprites.load(sprite_table, "sprites.table");
        assets.paths.load(path_table, "paths.table");
        std::vector<engine::RoomDef> defs;
        for (auto& [name, layout] : rooms) {
            defs.push_back({name});
            assets.layouts.emplace(name, engine::parse_layout(layout, name + ".room"));
        }
        assets.rooms = engine::RoomOrder(defs);
        world = std::make_unique<engine::World>(assets, host.host(), 7);
        // The list must hold at least one room, since front() of an empty vector is undefined.
        world->goto_room(rooms.front().first);
        world->frame();
    }
    engine::World& w() { return *world; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame();
    }
};

}  // namespace test
