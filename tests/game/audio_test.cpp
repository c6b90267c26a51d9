// The audio gates: sounds only while `sounds` is 1, music only while `music` is 1, and the
// places that stop all audio first.

#include <gtest/gtest.h>

#include "play/death.h"
#include "tests/game/sim_fixture.h"

namespace {

struct Gate {
    double music, sounds;
};

class AudioGates : public ::testing::TestWithParam<Gate> {};

TEST_P(AudioGates, TitlePressSoundAndSplashMusicFollowTheSettings) {
    const Gate gate = GetParam();
    test::SaveDir dir;
    // The cast makes the file say music=1; to_string on the double would write music=1.000000.
    dir.write("[settings]\nmusic=" + std::to_string(static_cast<int>(gate.music)) +
              "\nsounds=" + std::to_string(static_cast<int>(gate.sounds)) + "\n");
    sim::Sim s(test::options(dir));
    test::script(s, "3 down\n4 up\n10 down\n11 up\n");
    s.run_until(13);
    EXPECT_EQ(s.world().room().name, "room_choose_choose");
    EXPECT_EQ(s.platform().music(), gate.music == 1 ? "m_titleroom" : "");
    const auto sounds = s.platform().take_sounds();
    // Two presses are scripted, yet one sound in all is expected with sounds on.
    EXPECT_EQ(sounds.size(), gate.sounds == 1 ? 1u : 0u);
}

TEST_P(AudioGates, TheBackButtonRestartsTheTitleMusicOnlyWithMusicOn) {
    const Gate gate = GetParam();
    test::SaveDir dir;
    auto o = test::options(dir, "room_test");
    o.sets = {{"music", gate.music}, {"sounds", gate.sounds}};
    sim::Sim s(o);
    s.run_until(2);
    // Played straight on the platform, past the settings, so that there is a track to stop even
    // with music off. An empty name afterwards then proves the stop, and m_titleroom proves the
    // restart.
    s.platform().play_music("m_neon", true);
    auto& back = s.world().create(test::kind("back"), 60, 60);
    // The press handler is called directly, so no script or pointer position is involved.
    back.on_left_press_self();
    EXPECT_EQ(s.platform().music(), gate.music == 1 ? "m_titleroom" : "")
        << "stopped first, then gated";
}

INSTANTIATE_TEST_SUITE_P(Settings, AudioGates,
                         ::testing::Values(Gate{1, 1}, Gate{0, 1}, Gate{1, 0}, Gate{0, 0}));

TEST(AudioStops, RestartsStopEverythingFirst) {
    for (const char* button : {"restart_button", "restart_save"}) {
        test::SaveDir dir;
        auto o = test::options(dir, "room_test");
        o.sets = {{"lech", 1}, {"save", 1}};
        sim::Sim s(o);
        s.run_until(2);
        // m_beginning is playing before the press, so the empty name can only come from the
        // button's own handler; no frame runs in between.
        s.platform().play_music("m_beginning", true);
        auto& b = s.world().create(test::kind(button), 400, 500);
        b.on_left_press_self();
        EXPECT_EQ(s.platform().music(), "") << button;
    }
}

}  // namespace
