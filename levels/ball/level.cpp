// The ball level as the rest of the game sees it: rooms, entries, music, checkpoints, record.

#include "play/level.h"

namespace levels {

namespace {

using play::Entry;
using state::GameState;

// Each ball checkpoint resumes the show at its own screen, and the show's init entity keeps
// running while the room is frozen behind the resume button.
void resume_screen(engine::World& w, double screen) {
    state::g().ball_init = screen;
    if (const engine::KindInfo* k = engine::Kinds::find("ball_init_1")) w.unfreeze_kind(*k);
}

play::Level ball() {
    play::Level l;
    l.code = 4;
    l.key = "ball";
    l.name = "灯光";
    l.chain.rooms = {"room_level_ball_1", "room_level_ball_2"};
    l.chain.entries = {
        {"room_level_ball_1", 620, 530, Entry::When::always},
        {"room_level_ball_2", 100, 180},
        {"room_level_ball_2", 840, 650, Entry::When::restart, 7},
        {"room_level_ball_2", 940, 450, Entry::When::restart, 8},
    };
    const std::vector<play::StartValue> show_start = {
        {&GameState::ball_init, 1}, {&GameState::n_road, 0}, {&GameState::n_bgd, 0}};
    l.chain.starts = {play::start_values("room_level_ball_1", show_start)};
    l.practice.rooms = {"room_level_ball_trymode_1"};
    l.practice.starts = {play::start_values("room_level_ball_trymode_1", show_start)};
    l.music = {"m_ball", false};
    l.checkpoints = {
        {.number = 7,
         .room = "room_level_ball_2",
         .resume_x = 840,
         .resume_y = 650,
         .resume_music = {},
         .numbers_placed_markers = true,
         .on_restart = [] { state::g().ball_init = 1; },
         .on_freeze = [](engine::World& w) { resume_screen(w, 1); }},
        {.number = 8,
         .room = "room_level_ball_2",
         .resume_x = 940,
         .resume_y = 450,
         .resume_music = {},
         .numbers_placed_markers = false,
         .on_restart = [] { state::g().ball_init = 2; },
         .on_freeze = [](engine::World& w) { resume_screen(w, 2); }},
    };
    l.done = &GameState::ball;
    l.diamond = &GameState::ball_diamond;
    l.crown = &GameState::ball_crown;
    l.ac_done = &GameState::ac_ball;
    l.ac_diamond = &GameState::ac_ball_diamond;
    l.ac_crown = &GameState::ac_ball_crown;
    l.card = {5, "spr_choose_lights", "", 150, 3};
    l.tile = {2, 610, "彩虹猫碎片", &GameState::steaks_rainbowcat};
    return l;
}

const play::LevelRegistrar registered(ball);

}  // namespace

}  // namespace levels
