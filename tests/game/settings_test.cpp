// The settings and help pages, frame by frame: every flip and what it saves, the switch
// pictures, music, the back key, the album link and the ways between the pages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/game_state.h"
#include "tests/game/sim_fixture.h"

namespace {

// A row offers two controls for one option, one at label_x and one at switch_x, and a press on
// either has to flip it.
constexpr double label_x = 400, switch_x = 940;
const double row_y[4] = {170, 280, 390, 500};  // music, sounds, control scheme, frame rate

// Returns one script line with its own line end, so calls can be joined with + into a longer
// script. tap(3, 400, 170) gives "3 tap 400.000000 170.000000" and a newline.
std::string tap(long frame, double x, double y) {
    return std::to_string(frame) + " tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// One control under test: row indexes row_y, option is the name looked up in the game state, and
// in_file says whether that name is expected in the save file.
struct Flip {
    const char* control;
    double x;
    int row;
    const char* option;
    bool in_file;
};

class SettingsFlip : public ::testing::TestWithParam<Flip> {};

TEST_P(SettingsFlip, EachPressFlipsOnceAndWritesTheFile) {
    const Flip c = GetParam();
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_settings"));
    // The starting value is read rather than assumed, so the test holds for either default. The
    // checks use 1 - first, which needs an option that is 0 or 1.
    const double first = *state::g().find(c.option);
    test::script(s, tap(3, c.x, row_y[c.row]) + tap(20, c.x, row_y[c.row]));
    // A tap scripted for frame 3 shows its effect once the run has reached 4; the same step of one
    // is used for the tap in frame 20.
    s.run_until(4);
    EXPECT_EQ(*state::g().find(c.option), 1 - first) << c.control;
    // read() gives an empty string while there is no file, and SaveDir starts with an empty
    // folder, so any text here was written by this run.
    const std::string once = dir.read();
    ASSERT_NE(once, "") << c.control << ": the flip saved at once";
    s.run_until(21);
    EXPECT_EQ(*state::g().find(c.option), first) << c.control;
    const std::string twice = dir.read();
    const std::string key = std::string(c.option) + " = ";
    if (c.in_file) {
        // The cast to int makes 1.0 print as "1"; std::to_string on the double would give
        // "1.000000". With music starting at 1 the texts looked for are "music = 0", then "music =
        // 1".
        EXPECT_NE(once.find(key + std::to_string(int(1 - first))), std::string::npos) << once;
        EXPECT_NE(twice.find(key + std::to_string(int(first))), std::string::npos) << twice;
    } else {
        // An option outside the file still triggers a save, but its name must be absent and both
        // saves must be identical.
        EXPECT_EQ(once.find(c.option), std::string::npos) << once;
        EXPECT_EQ(once, twice) << "the file does not hold " << c.option;
    }
}

// Each option appears twice, once per column, so both of its controls are covered. The control
// names become the test names, and so part of the SaveDir folder names, which is why they have to
// be unique.
INSTANTIATE_TEST_SUITE_P(
    Controls, SettingsFlip,
    ::testing::Values(Flip{"settings_music", label_x, 0, "music", true},
                      Flip{"settings_open_close", switch_x, 0, "music", true},
                      Flip{"settings_sounds", label_x, 1, "sounds", true},
                      Flip{"settings_sounds_open_close", switch_x, 1, "sounds", true},
                      Flip{"settings_caozuo", label_x, 2, "mobile", false},
                      Flip{"settings_caozuo_kaiguan", switch_x, 2, "mobile", false},
                      Flip{"settings_speed", label_x, 3, "zhenshu", false},
                      Flip{"settings_speed_choose", switch_x, 3, "zhenshu", false}),
    [](const auto& info) { return std::string(info.param.control); });

// The picture's polarity differs by option: music and sounds show frame 0 at value 1, while mobile
// and zhenshu show frame 1 at value 1.
TEST(Settings, SwitchPicturesFollowTheirOptionWhicheverControlFlipsIt) {
    struct Case {
        const char* option;
        const char* switch_kind;
        int frame_for_one, frame_for_zero;
    };
    for (Case c : {Case{"music", "settings_open_close", 0, 1},
                   Case{"sounds", "settings_sounds_open_close", 0, 1},
                   Case{"mobile", "settings_caozuo_kaiguan", 1, 0},
                   Case{"zhenshu", "settings_speed_choose", 1, 0}}) {
        test::SaveDir dir;
        auto o = test::options(dir, "room_settings");
        o.sets = {{c.option, 1}};
        sim::Sim s(o);
        s.run_until(2);
        auto* sw = test::first(s, c.switch_kind);
        EXPECT_EQ(sw->frame, c.frame_for_one) << c.switch_kind;
        *state::g().find(c.option) = 0;
        // The option was changed directly in the state, without a press, so the picture has to be
        // derived from the value and not from the click.
        s.run_until(3);
        EXPECT_EQ(sw->frame, c.frame_for_zero) << c.switch_kind;
    }
}

TEST(Settings, FrameRateFlipChangesOnlyItsOwnSwitch) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_settings"));
    // Run to 3, the tap of frame 3 has not acted yet, so the frames recorded below are the ones
    // from before the flip.
    test::script(s, tap(3, label_x, row_y[3]));
    s.run_until(3);
    const char* others[] = {"settings_open_close", "settings_sounds_open_close",
                            "settings_caozuo_kaiguan"};
    std::vector<double> before;
    for (const char* k : others) before.push_back(test::first(s, k)->frame);
    const double speed_before = test::first(s, "settings_speed_choose")->frame;
    s.run_until(5);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(test::first(s, others[i])->frame, before[i]) << others[i];
    EXPECT_NE(test::first(s, "settings_speed_choose")->frame, speed_before);
}

TEST(Settings, MusicOnStartsTheTitleTrackAndOffStopsAllAudio) {
    test::SaveDir dir;
    auto o = test::options(dir, "room_settings");
    // Music starts off, so the first tap turns it on; the second turns sounds off and the third,
    // on the other music control, turns music off again.
    o.sets = {{"music", 0}};
    sim::Sim s(o);
    test::script(
        s, tap(3, label_x, row_y[0]) + tap(20, label_x, row_y[1]) + tap(40, switch_x, row_y[0]));
    s.run_until(3);
    EXPECT_EQ(s.platform().music(), "");
    s.run_until(4);
    EXPECT_EQ(s.platform().music(), "m_titleroom");
    EXPECT_TRUE(s.platform().music_loops());
    s.run_until(21);
    EXPECT_EQ(state::g().sounds, 0);
    EXPECT_EQ(s.platform().music(), "m_titleroom") << "sound effects off stops nothing";
    s.run_until(41);
    EXPECT_EQ(state::g().music, 0);
    EXPECT_EQ(s.platform().music(), "") << "music off stops all audio";
}

// The script flips mobile at frame 10 and back at frame 30, with a back key press before, between
// and after, so the same run sees the touch scheme, the desktop scheme and the touch scheme again.
TEST(Settings, BackKeyAsksToLeaveOnlyUnderTheTouchScheme) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_settings"));
    ASSERT_EQ(state::g().mobile, 1);
    test::script(s, "3 answer no\n3 key backspace\n" + tap(10, label_x, row_y[2]) +
                        "20 key backspace\n" + tap(30, switch_x, row_y[2]) +
                        "40 answer no\n40 key backspace\n");
    s.run_until(6);
    // take_dialogs hands over what was asked since the last call, so each count below covers one
    // press of the back key.
    EXPECT_EQ(s.platform().take_dialogs().size(), 1u);
    s.run_until(25);
    EXPECT_EQ(state::g().mobile, 0);
    EXPECT_TRUE(s.platform().take_dialogs().empty()) << "desktop scheme: no question";
    s.run_until(45);
    EXPECT_EQ(state::g().mobile, 1);
    EXPECT_EQ(s.platform().take_dialogs().size(), 1u);
    EXPECT_FALSE(s.ended());
}

TEST(Settings, AlbumLinkOpensTheAlbumAndStaysOnThePage) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_settings"));
    test::script(s, tap(3, 470, 625));
    s.run_until(8);
    ASSERT_EQ(s.platform().opened_urls().size(), 1u);
    EXPECT_EQ(s.platform().opened_urls()[0], "https://crystalroad.example/album");
    EXPECT_EQ(s.world().room().name, "room_settings");
    // An empty read means no file was written at all, unlike the flips, which save even for
    // options the file leaves out.
    EXPECT_EQ(dir.read(), "") << "the link saves nothing";
}

TEST(Settings, HelpPageOpensAndLeadsBack) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_settings"));
    // The help page is opened twice because each way out leaves it: the tap at (640, 680) returns
    // to the settings and the one at (64, 54) goes to the menu.
    test::script(s, tap(3, 810, 625) + tap(20, 640, 680) + tap(30, 810, 625) + tap(50, 64, 54));
    // The checks wait two frames after a tap, not one, to leave room for the change of page.
    s.run_until(5);
    EXPECT_EQ(s.world().room().name, "room_help");
    EXPECT_NE(test::first(s, "help_page"), nullptr);
    EXPECT_NE(test::first(s, "back"), nullptr);
    EXPECT_NE(test::first(s, "button_end"), nullptr);
    s.run_until(22);
    EXPECT_EQ(s.world().room().name, "room_settings");
    s.run_until(52);
    EXPECT_EQ(s.world().room().name, "room_choose_choose") << "the back button leads to the menu";
}

}  // namespace
