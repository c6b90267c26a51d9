// The challenge courses' rooms as the rest of the game sees them: entries, start values and
// pace. The courses replay level designs, so their entries follow those levels' rooms.

#include "play/level.h"

namespace challenges {

namespace {

using play::Entry;
using state::GameState;

// Numbers the rooms from 1: `room_challenge_dark_3_` with count 3 gives the names ending in `3_1`,
// `3_2` and `3_3`. The entries and start values below spell their room names out by hand, so they
// have to agree with the prefix and count given here.
std::vector<std::string> rooms(const std::string& prefix, int count) {
    std::vector<std::string> out;
    for (int i = 1; i <= count; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// The speed courses play the levels' timetables frame for frame at twice the levels' pace:
// every piece travels, turns and fades twice as fast, while the drag still moves the crystal
// exactly as far as the pointer.
constexpr int speed_pace = 60;

// The menu's dark button opens this course's first room while `cl_dark` is 0, dark_2's at 1 and
// dark_3's at 2. The menu keeps those names in its own table, so renaming a first room means
// changing both.
play::Course dark_1() {
    play::Course c{1, {rooms("room_challenge_dark_1_", 5), {}, {}}};
    // Rooms 3 to 5 are listed twice, the second time for a restart at the same coordinates; moving
    // one of these points means editing both rows.
    c.chain.entries = {
        {"room_challenge_dark_1_1", 620, 530, Entry::When::always},
        {"room_challenge_dark_1_2", 620, 100},
        {"room_challenge_dark_1_3", 620, 610},
        {"room_challenge_dark_1_4", 840, 90},
        {"room_challenge_dark_1_5", 260, 130},
        {"room_challenge_dark_1_3", 620, 610, Entry::When::restart},
        {"room_challenge_dark_1_4", 840, 90, Entry::When::restart},
        {"room_challenge_dark_1_5", 260, 130, Entry::When::restart},
    };
    // Each pair holds a pointer to a `GameState` field and the value for it. `dark` is given for
    // the second room too, the skin for the first alone.
    c.chain.starts = {
        play::start_values("room_challenge_dark_1_1",
                           {{&GameState::skins_choose, 0}, {&GameState::dark, 1}}),
        play::start_values("room_challenge_dark_1_2", {{&GameState::dark, 1}}),
    };
    return c;
}

play::Course dark_2() {
    play::Course c{2, {rooms("room_challenge_dark_2_", 5), {}, {}}};
    c.chain.entries = {
        {"room_challenge_dark_2_1", 620, 530, Entry::When::always},
        {"room_challenge_dark_2_2", 600, 200},
        {"room_challenge_dark_2_3", 260, 600},
        {"room_challenge_dark_2_4", 600, 600},
        {"room_challenge_dark_2_5", 640, 360},
        {"room_challenge_dark_2_4", 600, 600, Entry::When::restart},
        {"room_challenge_dark_2_5", 640, 360, Entry::When::restart},
    };
    c.chain.starts = {play::start_values(
        "room_challenge_dark_2_1",
        {{&GameState::dark, 1}, {&GameState::skins_choose, 0}, {&GameState::easy, 0}})};
    return c;
}

// Three rooms instead of five, each with a single position and no restart row.
play::Course dark_3() {
    play::Course c{3, {rooms("room_challenge_dark_3_", 3), {}, {}}};
    c.chain.entries = {
        {"room_challenge_dark_3_1", 620, 530, Entry::When::always},
        {"room_challenge_dark_3_2", 100, 180},
        {"room_challenge_dark_3_3", 1050, 100},
    };
    c.chain.starts = {play::start_values(
        "room_challenge_dark_3_1",
        {{&GameState::dark, 1}, {&GameState::skins_choose, 1}, {&GameState::easy, 0}})};
    return c;
}

play::Course speed_1() {
    play::Course c{4, {rooms("room_challenge_speed_1_", 2), {}, {}}};
    c.chain.entries = {
        {"room_challenge_speed_1_1", 620, 530, Entry::When::always},
        {"room_challenge_speed_1_2", 640, 360},
    };
    // The dark courses set `dark` to 1 in the same shared state, so each speed course sets it to 0
    // to keep that value from carrying over.
    c.chain.starts = {play::start_values("room_challenge_speed_1_1", {{&GameState::paopao, 0},
                                                                      {&GameState::skins_choose, 5},
                                                                      {&GameState::dark, 0},
                                                                      {&GameState::easy, 0},
                                                                      {&GameState::m_kaiguan, 0}})};
    // The pace belongs to the course, not to its rooms. The dark courses leave this field at its
    // default, so a new speed course needs this line to run at the doubled pace.
    c.frames_per_second = speed_pace;
    return c;
}

play::Course speed_2() {
    play::Course c{5, {rooms("room_challenge_speed_2_", 2), {}, {}}};
    c.chain.entries = {
        {"room_challenge_speed_2_1", 620, 530, Entry::When::always},
        {"room_challenge_speed_2_2", 180, 40},
    };
    // The skin is fixed for each speed course: 5 in speed_1, 2 here and 0 in speed_3.
    c.chain.starts = {play::start_values("room_challenge_speed_2_1", {{&GameState::skins_choose, 2},
                                                                      {&GameState::dark, 0},
                                                                      {&GameState::easy, 0},
                                                                      {&GameState::m_kaiguan, 0}})};
    c.frames_per_second = speed_pace;
    return c;
}

play::Course speed_3() {
    play::Course c{6, {rooms("room_challenge_speed_3_", 5), {}, {}}};
    // The coordinates and the two restart rows equal those of dark_2, but the tables are separate,
    // so a change to one does not reach the other.
    c.chain.entries = {
        {"room_challenge_speed_3_1", 620, 530, Entry::When::always},
        {"room_challenge_speed_3_2", 600, 200},
        {"room_challenge_speed_3_3", 260, 600},
        {"room_challenge_speed_3_4", 600, 600},
        {"room_challenge_speed_3_5", 640, 360},
        {"room_challenge_speed_3_4", 600, 600, Entry::When::restart},
        {"room_challenge_speed_3_5", 640, 360, Entry::When::restart},
    };
    c.chain.starts = {play::start_values(
        "room_challenge_speed_3_1",
        {{&GameState::skins_choose, 0}, {&GameState::dark, 0}, {&GameState::easy, 0}})};
    c.frames_per_second = speed_pace;
    return c;
}

// Everything above has internal linkage, so a course reaches the game only through this array,
// built during static initialisation. Each registrar is handed the function, not a finished
// course; a new course needs its own row here and a number not yet used by the six.
const play::CourseRegistrar registered[] = {
    play::CourseRegistrar(dark_1),  play::CourseRegistrar(dark_2),  play::CourseRegistrar(dark_3),
    play::CourseRegistrar(speed_1), play::CourseRegistrar(speed_2), play::CourseRegistrar(speed_3),
};

}  // namespace

}  // namespace challenges
