// The ball level as the rest of the game sees it: rooms, entries, music, checkpoints, record.

#include "play/level.h"
#include "play/checkpoints.h"

namespace levels {

struct ball_init_1;
struct ball_diban_1;
struct ball_diban_1_1;
struct ball_diban_2;
struct ball_diban_3;
struct ball_diban_3_1;
struct ball_diban_4;
struct ball_diban_5;

namespace {

using play::Entry;
using state::GameState;

// Each ball checkpoint resumes the show at its own screen. The show goes on while the room is
// frozen behind the resume button: its init entity and the tiles it has made so far (the
// first burst comes with the init entity, before the freeze) keep running.
void resume_screen(engine::World& w, double screen) {
    state::g().ball_init = screen;
    w.unfreeze_kind<ball_init_1>();
    w.unfreeze_kind<ball_diban_1>();
    w.unfreeze_kind<ball_diban_1_1>();
    w.unfreeze_kind<ball_diban_2>();
    w.unfreeze_kind<ball_diban_3>();
    w.unfreeze_kind<ball_diban_3_1>();
    w.unfreeze_kind<ball_diban_4>();
    w.unfreeze_kind<ball_diban_5>();
    // Screen 2's layout takes every road, the restart's full-field floor with it; the floor
    // has to stand from the resume press until the rebuild, so it is laid again, frozen with
    // the rest of the room.
    const engine::KindInfo* floor = &engine::kind_info<play::road_beginning_1>();
    bool floor_stands = false;
    for (engine::Entity* e : w.all()) floor_stands = floor_stands || &e->kind() == floor;
    if (!floor_stands) w.freeze(w.create(*floor, 0, 0));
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
    // The approach room's roads follow `ball_rvi` too: a run that broke in the blind passage
    // must not leave them hidden for the next.
    std::vector<play::StartValue> approach_start = show_start;
    approach_start.emplace_back(&GameState::ball_rvi, 1);
    l.chain.starts = {play::start_values("room_level_ball_1", approach_start)};
    l.practice.rooms = {"room_level_ball_trymode_1"};
    l.practice.starts = {play::start_values("room_level_ball_trymode_1", show_start)};
    l.music = {"m_ball", false};
    l.practice_music = {"m_ball", false};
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
    l.record.slot = 5;
    l.record.hides_fragment = true;
    l.card = {5, "spr_choose_lights", "", 150, 3, 6};
    l.tile = {2, 610, "彩虹猫碎片", &GameState::steaks_rainbowcat};
    return l;
}

const play::LevelRegistrar registered(ball);

}  // namespace

}  // namespace levels
