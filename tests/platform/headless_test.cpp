// The headless recorder: what the game asked of audio, dialogs and the system.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace {

using Strings = std::vector<std::string>;

class Headless : public testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so every test starts with an empty record and
    // no queued answers.
    platform::HeadlessPlatform p{"/nonexistent", "/tmp/saves"};
};

TEST_F(Headless, MusicIsOneTrackUntilStopped) {
    EXPECT_EQ(p.music(), "");
    engine::Audio& audio = p.host().audio;
    audio.play_music("music_menu", true);
    EXPECT_EQ(p.music(), "music_menu");
    EXPECT_TRUE(p.music_loops());
    audio.play_music("music_win", false);  // replaces, and counts as playing though played once
    EXPECT_EQ(p.music(), "music_win");
    EXPECT_FALSE(p.music_loops());
    // A sound must leave the music record alone, so the track set just before is still reported
    // afterwards.
    audio.play_sound("click");
    EXPECT_EQ(p.music(), "music_win");
    audio.stop_all();
    EXPECT_EQ(p.music(), "");
}

TEST_F(Headless, SoundsAreTakenInOrderAndCleared) {
    engine::Audio& audio = p.host().audio;
    audio.play_sound("click");
    audio.play_sound("crash");
    audio.play_sound("click");
    EXPECT_EQ(p.take_sounds(), (Strings{"click", "crash", "click"}));
    // Taking empties the record, so a second take with nothing played in between gives an empty
    // list.
    EXPECT_EQ(p.take_sounds(), Strings{});
    audio.play_sound("win");
    audio.stop_all();  // the record is of sounds started, stopping does not unsay them
    EXPECT_EQ(p.take_sounds(), Strings{"win"});
}

TEST_F(Headless, QuestionsTakeQueuedAnswersThenSayNo) {
    engine::Dialogs& d = p.host().dialogs;
    // Answers are used first in, first out. The message below takes none, so the two questions
    // still get true and then false.
    p.queue_answer(true);
    p.queue_answer(false);
    d.message("已保存");
    EXPECT_TRUE(d.question("重新开始吗？"));
    EXPECT_FALSE(d.question("退出吗？"));
    // With the queue empty the question is answered no and its text goes to stderr, which is
    // captured here so a forgotten answer can be shown to leave a trace.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(d.question("真的吗？"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("真的吗？"), std::string::npos) << err;
    // Messages and questions share one record in the order they were shown, including the question
    // that had no answer queued.
    EXPECT_EQ(p.take_dialogs(), (Strings{"已保存", "重新开始吗？", "退出吗？", "真的吗？"}));
    EXPECT_EQ(p.take_dialogs(), Strings{});
}

TEST_F(Headless, SystemRecordsCursorUrlsAndQuit) {
    engine::System& s = p.host().system;
    EXPECT_TRUE(p.cursor_shown());
    s.show_cursor(false);
    EXPECT_FALSE(p.cursor_shown());
    s.show_cursor(true);
    EXPECT_TRUE(p.cursor_shown());
    s.open_url("https://example.org/a");
    s.open_url("https://example.org/b");
    EXPECT_EQ(p.opened_urls(), (Strings{"https://example.org/a", "https://example.org/b"}));
    EXPECT_FALSE(p.quit_requested());
    s.quit();
    EXPECT_TRUE(p.quit_requested());
}

TEST(HeadlessSaveDir, EndsInASlashUnlessEmpty) {
    EXPECT_EQ(platform::HeadlessPlatform("a", "/tmp/saves").save_dir(), "/tmp/saves/");
    EXPECT_EQ(platform::HeadlessPlatform("a", "/tmp/saves/").save_dir(), "/tmp/saves/");
    // An empty directory stays empty, since adding a slash would turn it into the file system
    // root.
    EXPECT_EQ(platform::HeadlessPlatform("a", "").save_dir(), "");
}

}  // namespace
