// Start-up and title, frame by frame: splash timing, skipping, the prompt's pulse, the exit
// question and the progress read at start-up.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/numbers.h"
#include "state/progress_store.h"
#include "tests/game/sim_fixture.h"

namespace {

// Runs through the given frame itself, hence the + 1, and names the room the simulation is in
// afterwards. Calls on one Sim use rising frame numbers.
std::string room_after(sim::Sim& s, long frame) {
    s.run_until(frame + 1);
    return s.world().room().name;
}

TEST(Startup, TitleComesAfterTheSplashAt456Frames) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir));
    EXPECT_EQ(room_after(s, 0), "room_loading");
    EXPECT_EQ(s.platform().music(), "m_titleroom");
    EXPECT_TRUE(s.platform().cursor_shown());
    auto* splash = test::first(s, "start_loading");
    s.run_until(59);
    EXPECT_EQ(splash->alpha, 0) << "blank for the first 59 frames";
    s.run_until(60);
    EXPECT_NEAR(splash->alpha, 0.01, 1e-9);
    // The first step shows at 60, so 159 is 99 frames later and holds the hundredth step. That
    // step alone would give 1.00; the turn to phase 2 in the same frame takes 0.01 back, which
    // leaves 0.99.
    s.run_until(159);
    EXPECT_NEAR(splash->alpha, 0.99, 1e-9) << "the turn shares the frame of the hundredth step";
    EXPECT_EQ(test::field(*splash, "phase"), 2);
    s.run_until(258);
    EXPECT_EQ(splash->frame, 1) << "second picture";
    EXPECT_EQ(test::field(*splash, "phase"), 3);
    EXPECT_EQ(room_after(s, 455), "room_loading");
    EXPECT_EQ(room_after(s, 456), "room_titleroom");
    EXPECT_EQ(s.platform().music(), "m_titleroom") << "title music plays on";
}

TEST(Startup, APressSkipsTheSplashAtOnceEvenWhileNothingShows) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir));
    // The press comes at frame 10, long before alpha first leaves 0 at 60, and the title must be
    // there one frame later.
    test::script(s, "10 down\n11 up\n");
    EXPECT_EQ(room_after(s, 10), "room_loading");
    EXPECT_EQ(room_after(s, 11), "room_titleroom");
    EXPECT_TRUE(s.platform().take_sounds().empty());
}

TEST(Startup, MusicOffInTheFileMeansNoTrackAtStartUp) {
    test::SaveDir dir;
    // Must be written before the Sim is built, as the settings are read at start-up. The file
    // leaves out mobile, so the last check expects 1 without the file giving it.
    dir.write("[settings]\nmusic=0\nsounds=0\n");
    sim::Sim s(test::options(dir));
    s.run_until(5);
    EXPECT_EQ(s.platform().music(), "");
    EXPECT_EQ(state::g().music, 0);
    EXPECT_EQ(state::g().mobile, 1);
}

TEST(Title, PromptPulsesIn79FramesAndNeverShowsClear) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_titleroom"));
    s.run_until(1);
    auto* prompt = test::first(s, "start_start");
    ASSERT_NE(prompt, nullptr);
    std::vector<double> shown;
    for (int f = 0; f < 400; ++f) {
        s.frame();
        shown.push_back(prompt->alpha);
    }
    const double lowest = *std::min_element(shown.begin(), shown.end());
    EXPECT_NEAR(lowest, 0.025, 1e-9);
    EXPECT_NEAR(*std::max_element(shown.begin(), shown.end()), 1, 1e-9);
    // Indices of the frames at full alpha. Each peak must last a single frame: two neighbours at 1
    // would make the first gap 1 instead of 79.
    std::vector<std::size_t> peaks;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (engine::reached(shown[i], 1)) peaks.push_back(i);
    ASSERT_GE(peaks.size(), 3u);
    EXPECT_EQ(peaks[1] - peaks[0], 79u);
    EXPECT_EQ(peaks[2] - peaks[1], 79u);
}

TEST(Title, MountainsScrollAndChainAndAPressLeadsToTheMainMenu) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_titleroom"));
    s.run_until(1);
    auto* m = test::first(s, "start_mountains_1");
    ASSERT_NE(m, nullptr);
    const double x0 = m->x;
    s.run_until(11);
    EXPECT_NEAR(m->x, x0 - 20, 1e-9) << "two pixels a frame";
    s.run_until(710);
    EXPECT_EQ(test::count(s, "start_mountains_1"), 0) << "gone once past the left edge";
    EXPECT_EQ(test::count(s, "start_mountains_2"), 2) << "the first link made the next";
    auto* newest = s.world().each(test::kind("start_mountains_2")).back();
    // Frames 707, 708 and 709 have each moved it two pixels by the stop at 710, so 1280 becomes
    // 1274. Taking back() as the newest relies on the list being in order of creation.
    EXPECT_NEAR(newest->x, 1280 - 2 * 3, 1e-9) << "made at the right edge in frame 707";
    test::script(s, "720 down\n721 up\n");
    s.run_until(722);
    EXPECT_EQ(s.world().room().name, "room_choose_choose");
    EXPECT_EQ(s.platform().take_sounds(), std::vector<std::string>{"snd_pass"});
}

TEST(ExitQuestion, AskedOnlyWhileTouchControlAndYesSavesAndQuits) {
    // One run of the exit question. With mobile at 0 the scripted answer is still yes, so a
    // question that came up there would also end the game and fail both checks.
    struct Case {
        double mobile;
        const char* answer;
        bool asked, quits;
    };
    for (Case c :
         {Case{1, "yes", true, true}, Case{1, "no", true, false}, Case{0, "yes", false, false}}) {
        test::SaveDir dir;
        auto o = test::options(dir, "room_titleroom");
        o.sets = {{"mobile", c.mobile}, {"death", 7}, {"neon_diamond", 1}};
        sim::Sim s(o);
        // The answer is scripted for frame 2, one frame ahead of the key, so it is already waiting
        // when the question comes up.
        test::script(s, std::string("2 answer ") + c.answer + "\n3 key backspace\n");
        s.run_until(10);
        auto dialogs = s.platform().take_dialogs();
        EXPECT_EQ(!dialogs.empty(), c.asked) << "mobile " << c.mobile;
        if (c.asked) {
            EXPECT_EQ(dialogs.front(), "你确定要离开游戏吗？");
        }
        EXPECT_EQ(s.ended(), c.quits);
        const std::string file = dir.read();
        if (c.quits) {
            EXPECT_NE(file.find("death = 7"), std::string::npos) << file;
            EXPECT_NE(file.find("neon = 1"), std::string::npos) << "the full save follows";
        } else {
            EXPECT_EQ(file, "");
        }
    }
}

}  // namespace
