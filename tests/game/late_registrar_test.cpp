// The tables built from registrars hold every registrar, however late it ran.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "play/level.h"

namespace {

play::Level late_level(int code, std::string_view key) {
    play::Level l;
    l.code = code;
    l.key = key;
    l.name = key;
    l.chain.rooms = {"room_level_" + std::string(key) + "_1"};
    return l;
}

// Returns normally only if every late registrar is in the tables, in their order.
void register_late_and_look() {
    const std::size_t levels = play::levels().size(), courses = play::courses().size();
    const play::LevelRegistrar last([] { return late_level(99, "late"); });
    const play::LevelRegistrar first([] { return late_level(-5, "early"); });
    const play::CourseRegistrar course([] {
        play::Course c;
        c.order = 99;
        c.chain.rooms = {"room_challenge_late_1"};
        return c;
    });
    const bool held = play::levels().size() == levels + 2 &&
                      play::levels().front()->key == "early" &&
                      play::levels().back()->key == "late" && play::level_by_code(99) &&
                      play::courses().size() == courses + 1 &&
                      play::courses().back()->chain.rooms.front() == "room_challenge_late_1";
    if (!held) {
        std::cerr << "left out\n";
        std::abort();
    }
    std::exit(0);
}

// The sorted tables were made once, at the first call: a registrar that ran after it (a
// level in a library whose statics run later) was silently left out of the room order.
// Played in a child process, which keeps the late levels out of the other tests.
TEST(LateRegistrar, ALevelOrCourseRegisteredAfterTheFirstLookupIsInTheTables) {
    EXPECT_EXIT(register_late_and_look(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
