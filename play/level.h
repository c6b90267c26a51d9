#pragma once
// What a level (or a challenge course) is to the rest of the game. Each level registers one
// descriptor from its own folder; the play core and the menus build their tables from these
// and hold no level's facts themselves.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/room.h"
#include "engine/world.h"
#include "state/game_state.h"
#include "state/level_records.h"

namespace play {

// Where the crystal appears when a room starts.
struct Entry {
    enum class When { always, normal, restart };  // restart: after a checkpoint restart
    std::string_view room;
    double x = 0, y = 0;
    When when = When::normal;
    double save = 0;  // restart rows only: this checkpoint number (0: any)
};

// Something a room does when it starts, before any entity's first per-frame update.
struct RoomStart {
    std::string_view room;
    std::function<void(engine::World&)> apply;
};
// A room start that only sets game-state values.
using StartValue = std::pair<double state::GameState::*, double>;
RoomStart start_values(std::string_view room, std::vector<StartValue> values);

// A chain of rooms entered one after another in room order, with the crystal's entry points
// and the rooms' start values.
struct Chain {
    std::vector<std::string> rooms;
    std::vector<Entry> entries;
    std::vector<RoomStart> starts;
};

struct Checkpoint {
    int number = 0;                       // `save` while armed
    std::string_view room;                // where the restart from it begins
    double resume_x = 0, resume_y = 0;    // the resume button
    std::string_view resume_music;        // played once when play resumes; empty: none
    bool numbers_placed_markers = false;  // the room's placed markers get this number
    // At the restart press, and when the room freezes behind the resume button.
    void (*on_restart)() = nullptr;
    void (*on_freeze)(engine::World&) = nullptr;
    // When the resume button goes: what the level needs beyond the room's own layout.
    void (*rebuild)(engine::World&) = nullptr;
};

struct Music {
    std::string_view track;
    bool loop = true;
    bool (*condition)() = nullptr;  // null: always
};

// The level select card of the level; `index` -1 for a level no card starts.
struct Card {
    int index = -1;
    std::string_view picture, background;  // background: the decorated picture, or empty
    int hue = 0;                           // backdrop hue target
    int plate_frame = 0;                   // frame of the sign plate strip
    // The card the level select opens at once the level is finished (the highest such card
    // wins); -1: none.
    int opens = -1;
};

// The level's tile on the achievements page; `page` -1 for none.
struct Tile {
    int page = -1;
    double y = 0;
    std::string_view reward;  // the fragment's name
    double state::GameState::*fragments = nullptr;
};

struct Level {
    int code = 0;           // `lech`
    std::string_view key;   // names its globals, rooms and progress keys
    std::string_view name;  // what every screen calls it
    Chain chain;            // the level's rooms, first to last
    Chain practice;         // its practice rooms, if any
    Music music, practice_music;
    std::vector<Checkpoint> checkpoints;
    // What the level keeps: the level gives its slot and fragment, registering declares the
    // values (`state/level_records.h`).
    state::LevelRecord record;
    Card card;
    Tile tile;

    const std::string& first_room() const { return chain.rooms.front(); }
};

// A challenge course, or any other chain of rooms outside the levels; `order` places it in
// the room order after the levels and their practice rooms.
struct Course {
    int order = 0;
    Chain chain;
    int frames_per_second = 30;  // of its rooms; the levels' rooms run at 30
};

struct LevelRegistrar {
    explicit LevelRegistrar(Level (*make)());
};
struct CourseRegistrar {
    explicit CourseRegistrar(Course (*make)());
};

// Every registered level, by code.
const std::vector<const Level*>& levels();
const Level* level_by_code(double lech);
const Level* level_by_key(std::string_view key);
// The level whose chain or practice rooms hold room; null for other rooms.
const Level* level_of_room(std::string_view room);
// The record of the level `key`, for a kind of that level; null, and a content fault that
// names `asker`, when no level has that key.
const state::LevelRecord* record_of(std::string_view key, const engine::Entity& asker);
// The first practice room of the level `lech` names; null for a run with none.
const std::string* practice_room(double lech);
// The run a room belongs to, as `lech` says it: its level's code (practice rooms included), -1
// for a challenge course's room, nothing for the menus.
std::optional<double> run_of_room(std::string_view room);
// Every checkpoint of every level.
const Checkpoint* checkpoint(double number);
// Every registered course, in order.
const std::vector<const Course*>& courses();
// Every chain: each level's rooms and practice rooms, then each course's.
std::vector<const Chain*> chains();

// The whole room order: menus, each level's rooms, each level's practice rooms, the courses.
engine::RoomOrder room_order();

// True once the room's layout holds more than the skin picker (a road or a crystal).
bool room_is_built(const engine::World& w, std::string_view room);

}  // namespace play
