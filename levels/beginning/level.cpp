// The tutorial as the rest of the game sees it.

#include "play/level.h"
#include "play/road.h"

namespace levels {

namespace {

using play::Entry;
using state::GameState;

// The third room turns the first eleven road pieces its layout places.
void turn_third_room(engine::World& w) {
    // Each turn is in degrees and is added to the angle the layout gave, so a piece laid at 90
    // whose turn is -90 ends at 0. Turns are matched to pieces by the order in which each() yields
    // them, so a changed order sends them to other pieces.
    const double turns[] = {-90, -90, 90, 180, 180, 180, 90, 90, 90, 90, -90};
    std::size_t i = 0;
    for (play::road* r : w.each<play::road>()) {
        // Tested before the index is used: a twelfth road piece keeps its laid angle, and with
        // fewer than eleven the last turns go unused.
        if (i == std::size(turns)) break;
        r->angle += turns[i++];
    }
}

play::Level beginning() {
    play::Level l;
    l.code = 1;
    l.key = "beginning";
    l.name = "新手教程";
    l.chain.rooms = {"room_level_beginning_1", "room_level_beginning_2", "room_level_beginning_3",
                     "room_level_beginning_4", "room_level_beginning_5"};
    // Rooms 3 to 5 give the same place in their plain and restart entries, so moving an arrival
    // there means changing both.
    l.chain.entries = {
        {"room_level_beginning_1", 620, 530, Entry::When::always},
        {"room_level_beginning_2", 620, 100},
        {"room_level_beginning_3", 620, 610},
        {"room_level_beginning_4", 840, 90},
        {"room_level_beginning_5", 260, 130},
        {"room_level_beginning_2", 856, 140, Entry::When::restart},
        {"room_level_beginning_3", 620, 610, Entry::When::restart},
        {"room_level_beginning_4", 840, 90, Entry::When::restart},
        {"room_level_beginning_5", 260, 130, Entry::When::restart},
    };
    // The turns add up, so a second run over the same pieces would turn them again: -90 would
    // become -180.
    l.chain.starts = {{"room_level_beginning_3", turn_third_room}};
    l.practice.rooms = {"room_level_beginning_trymode"};
    l.music = {"m_beginning", true};
    l.checkpoints = {{.number = 1,
                      .room = "room_level_beginning_4",
                      .resume_x = 856,
                      .resume_y = 140,
                      .resume_music = "m_beginning",
                      .numbers_placed_markers = true}};
    l.record.slot = 0;
    l.card = {0, "spr_choose_beginning", "spr_choose_beginning_bgd", 110, 0, 1};
    l.tile = {1, 180, "猛男碎片", &GameState::steaks_xianbei};
    return l;
}

const play::LevelRegistrar registered(beginning);

}  // namespace

}  // namespace levels
