// The show room's three screens. Each next screen replaces the one before in place, one frame
// after the crystal touched the next marker, so every screen begins with a piece under the
// marker of the screen before it. The practice room lays out the same pieces at the same
// places and sizes, so that practice rehearses the real thing.

#include <vector>

#include "levels/ball/level.h"
#include "play/checkpoints.h"
#include "play/pickups.h"
#include "play/practice.h"

namespace levels {

namespace {

// Screen 1: from the entry pad over a turning cross, down past the fragment's steps, across on
// the travelling gear, down over the plank and back along the bottom, past checkpoint 7 (its
// marker and the next marker stand in the room's layout).
std::vector<Action> screen_1_road() {
    return {
        make<road_ball_1>(40, 140).scale(2, 0.8),
        make<road_ball_2>(300, 180),
        make<road_ball_1>(360, 150).scale(3.4, 0.6),
        make<road_ball_1>(640, 210).scale(0.6, 2.3),
        make<road_ball_3>(840, 480).scale(1.2, 1.2),
        make<road_ball_1>(1080, 450).scale(1.5, 0.95),
        make<road_ball_4>(1165, 600),
        make<road_ball_1>(620, 595).scale(4.9, 1),
        make<road_ball_5>(560, 645).scale(1.4, 1.4),
        make<road_ball_1>(300, 620).scale(2.2, 0.5),
    };
}

// Five small steps down from the top row to the fragment.
std::vector<Action> screen_1_side_path() {
    return {
        make<road_ball_1>(500, 206).scale(0.4, 0.4), make<road_ball_1>(532, 238).scale(0.4, 0.4),
        make<road_ball_1>(500, 270).scale(0.4, 0.4), make<road_ball_1>(532, 302).scale(0.4, 0.4),
        make<road_ball_1>(520, 330).scale(0.4, 0.4), make<suipian_ball>(540, 345),
    };
}

// Screen 2: from the pad under screen 1's marker along the bottom, over the twin crosses, up
// past checkpoint 8, across on the propeller and the long way back along the top and down the
// left edge to the next marker.
std::vector<Action> screen_2_road() {
    return {
        make<road_ball_5>(330, 645).scale(1.2, 1.2),
        make<road_ball_1>(380, 615).scale(1.6, 0.6),
        make<road_ball_1>(480, 520).scale(0.6, 1),
        make<road_ball_1>(480, 520).scale(1.4, 0.6),
        make<road_ball_2>(680, 550),
        make<road_ball_2>(860, 550),
        make<road_ball_1>(920, 380).scale(0.6, 2),
        make<road_ball_1>(900, 200).scale(1.4, 1.9),
        make<road_ball_6>(700, 230).scale(1.22, 1.22),
        make<road_ball_1>(540, 200).scale(1.2, 0.6),
        make<road_ball_1>(500, 80).scale(0.6, 1.8),
        make<road_ball_1>(220, 80).scale(3.4, 0.6),
        make<road_ball_1>(220, 140).scale(0.6, 2.6),
        make<road_ball_1>(60, 340).scale(2.2, 0.6),
        make<road_ball_1>(60, 400).scale(0.6, 1.6),
        make<road_ball_1>(10, 550).scale(0.8, 1.4),
    };
}

// Screen 3: from the piece under screen 2's marker up on the shuttle, along the top over the
// plank, down on the lift, through the pulsing bridge to the pad, over the cross and along the
// bottom to the end marker.
std::vector<Action> screen_3_road() {
    return {
        make<road_ball_1>(0, 600).scale(0.8, 0.8),
        make<road_ball_7>(20, 150),
        make<road_ball_1>(110, 180).scale(2.7, 0.6),
        make<road_ball_1>(340, 130).scale(2.2, 0.6),
        make<road_ball_4>(620, 160),
        make<road_ball_1>(680, 130).scale(2.4, 0.6),
        make<road_ball_8>(900, 100),
        make<road_ball_9>(810, 530),
        make<road_ball_1>(910, 490).scale(0.8, 0.7),
        make<road_ball_5>(650, 530).scale(1.2, 1.2),
        make<road_ball_2>(650, 650),
        make<road_ball_1>(710, 620).scale(3.5, 0.7),
    };
}

// Small steps from the pad down and left to the diamond (main) or to nothing (practice).
std::vector<Action> screen_3_side_path(Variant v) {
    if (v == Variant::main)
        return {
            make<road_ball_1>(556, 496).scale(0.4, 0.4),
            make<road_ball_1>(526, 470).scale(0.4, 0.4),
            make<road_ball_1>(496, 496).scale(0.4, 0.4),
            make<road_ball_1>(466, 470).scale(0.4, 0.4),
            make<road_ball_1>(460, 512).scale(0.4, 0.4),
            make<game_diamond_ball>(480, 545),
        };
    return {
        make<road_ball_1>(556, 496).scale(0.4, 0.4), make<road_ball_1>(526, 470).scale(0.4, 0.4),
        make<road_ball_1>(496, 496).scale(0.4, 0.4), make<road_ball_1>(466, 470).scale(0.4, 0.4),
        make<road_ball_1>(436, 496).scale(0.4, 0.4), make<road_ball_1>(406, 470).scale(0.4, 0.4),
        make<road_ball_1>(376, 496).scale(0.4, 0.4), make<road_ball_1>(346, 470).scale(0.4, 0.4),
    };
}

void add(std::vector<Action>& to, std::vector<Action> more) {
    for (Action& a : more) to.push_back(std::move(a));
}

std::vector<Action> screen(Variant v, int number) {
    const bool main = v == Variant::main;
    std::vector<Action> s;
    switch (number) {
        case 1:
            add(s, screen_1_road());
            if (main) add(s, screen_1_side_path());
            break;
        case 2:
            if (main) s.push_back(remove_kind<suipian_ball>());
            s.push_back(remove_kind<play::road>());
            s.push_back(main ? remove_kind<game_diamond_ball>()
                             : remove_kind<play::game_diamond_trymode>());
            s.push_back(remove_kind<button_next_ball>());
            if (main) s.push_back(remove_kind<play::button_save>());
            add(s, screen_2_road());
            if (main)
                s.push_back(call([](level_init& init) {
                    init.world().create<play::button_save>(940, 450).save = 8;
                }));
            s.push_back(make<button_next_ball>(40, 640));
            break;
        case 3:
            s.push_back(remove_kind<play::road>());
            s.push_back(remove_kind<button_next_ball>());
            if (main) s.push_back(remove_kind<play::button_save>());
            add(s, screen_3_road());
            add(s, screen_3_side_path(v));
            if (main)
                s.push_back(make<button_end_ball>(1000, 670));
            else
                s.push_back(make<play::button_end_trymode_1>(1000, 670));
            break;
        default:
            break;
    }
    return s;
}

}  // namespace

void lay_out_screen(level_init& init, Variant v, int number) {
    if (number < 1 || number > 3) return;
    static const std::vector<Action> screens[2][3] = {
        {screen(Variant::main, 1), screen(Variant::main, 2), screen(Variant::main, 3)},
        {screen(Variant::practice, 1), screen(Variant::practice, 2), screen(Variant::practice, 3)}};
    init.perform(screens[v == Variant::main ? 0 : 1][number - 1]);
}

}  // namespace levels
