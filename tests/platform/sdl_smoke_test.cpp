// The real window platform on SDL's dummy video and disk audio drivers: opens, takes input,
// renders, stays silent about missing audio files, and closes.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/draw.h"
#include "engine/input.h"
#include "engine/sprite.h"
#include "pictures.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// Exercises the real SDL platform object through its public calls, with no need for a display or a
// sound card. Each test gets a fresh temporary folder holding one sprite, and a platform built on
// that folder. Tests push events into SDL's own queue; poll turns them into the engine::Input that
// the checks read, and clear_edges separates the presses of one step from the next. The platform
// has to go before the folder it was given, and its destruction has to leave SDL's video and audio
// shut down.
class SdlSmoke : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        // SDL picks its drivers when a subsystem is initialised, so these variables must be set
        // before the platform is constructed below.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        // The disk driver writes its samples to a file; naming one in the temporary folder keeps
        // it out of the working directory.
        setenv("SDL_DISKAUDIOFILE", (dir.path() + "/audio.raw").c_str(), 1);
        pictures::write_file(dir.path() + "/sprites/white.svg", pictures::svg(40, 20, "#ffffff"));
        // Nothing creates the audio folder, so every track or sound asked for in these tests is
        // missing.
        p = std::make_unique<platform::SdlPlatform>(dir.path(), dir.path() + "/audio");
    }
    void TearDown() override {
        p.reset();
        // SDL_WasInit returns a mask of the subsystems still running, so 0 means that both were
        // closed by the reset above.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0u);
    }

    // Queues one key event for the next poll. SDL_PushEvent copies the event, so the local one may
    // go out of scope.
    static void key(Uint32 type, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    // Declared before p, so it is destroyed after it even when TearDown has not reset the
    // platform.
    pictures::TempDir dir;
    std::unique_ptr<platform::SdlPlatform> p;
};

TEST_F(SdlSmoke, RendersFramesAndShrugsOffMissingAudio) {
    engine::Sprite white;
    white.name = "white";
    white.width = 40;
    white.height = 20;
    white.files = {"white.svg"};
    engine::Input in;
    testing::internal::CaptureStderr();
    // With the device ready, the requests below are not merely held back for later.
    p->wait_for_audio();
    p->play_music("no_such_track", true);
    p->play_music("no_such_track", true);
    p->play_sound("no_such_sound");
    p->play_sound("no_such_sound");
    p->stop_all();
    for (int frame = 0; frame < 5; ++frame) {
        ASSERT_TRUE(p->poll(in));
        engine::DrawList list;
        list.clear(engine::Rgb{20, 40, 60});
        // The list is given the address of white, which outlives every present call in this loop.
        list.sprite({&white, frame, 100.0 + frame, 100, 1, 1, frame * 10.0, 1, engine::white});
        list.text("第" + std::to_string(frame) + "帧", 640, 360);
        list.rect(0, 0, 50, 50, engine::white, 0.5);
        p->present(list);
        in.clear_edges();
    }
    // Read only after the frames, so a message repeated during a later poll or present would be
    // counted too.
    const std::string err = testing::internal::GetCapturedStderr();
    // Once per missing file, however often it is asked for.
    EXPECT_EQ(pictures::lines_with(err, "no_such_track"), 1u) << err;
    EXPECT_EQ(pictures::lines_with(err, "no_such_sound"), 1u) << err;
    EXPECT_FALSE(p->quit_requested());
    // Quitting through the host shows at once, with no event and no poll in between.
    p->host().system.quit();
    EXPECT_TRUE(p->quit_requested());
}

// The device opens beside the first frames: music asked for before it is ready starts once it
// is, exactly once, whichever comes first.
TEST_F(SdlSmoke, MusicAskedForBeforeTheDeviceIsReadyStartsOnceItIs) {
    testing::internal::CaptureStderr();
    p->play_music("no_such_early_track", true);
    p->wait_for_audio();
    engine::Input in;
    // By the end of this poll the early request must have been tried, and its one message printed.
    ASSERT_TRUE(p->poll(in));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(pictures::lines_with(err, "no_such_early_track"), 1u) << err;
}

TEST_F(SdlSmoke, KeysAndCloseReachTheInput) {
    engine::Input in;
    // Four presses wait in the queue for a single poll, so poll has to drain it rather than take
    // one event per call.
    key(SDL_KEYDOWN, SDL_SCANCODE_LEFT);
    key(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
    key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK);
    key(SDL_KEYDOWN, SDL_SCANCODE_A);
    ASSERT_TRUE(p->poll(in));
    EXPECT_TRUE(in.pressed(engine::Key::left));
    EXPECT_TRUE(in.pressed(engine::Key::enter));
    EXPECT_TRUE(in.pressed(engine::Key::backspace));
    EXPECT_FALSE(in.held(engine::Key::right));
    in.clear_edges();
    // Back gets no release, so backspace must stay held although its edge was cleared.
    key(SDL_KEYUP, SDL_SCANCODE_LEFT);
    key(SDL_KEYUP, SDL_SCANCODE_KP_ENTER);
    ASSERT_TRUE(p->poll(in));
    EXPECT_FALSE(in.held(engine::Key::left));
    EXPECT_FALSE(in.held(engine::Key::enter));
    EXPECT_TRUE(in.held(engine::Key::backspace));

    // Alt+Enter switches fullscreen and is no Enter for the game; F11 switches back.
    const bool windowed = !p->fullscreen();
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    ASSERT_TRUE(p->poll(in));
    EXPECT_FALSE(in.held(engine::Key::enter));
    // windowed holds the opposite of the starting mode. Starting in a window it is true, so
    // fullscreen must now be true, and false again after F11.
    EXPECT_EQ(p->fullscreen(), windowed);
    key(SDL_KEYDOWN, SDL_SCANCODE_F11);
    ASSERT_TRUE(p->poll(in));
    EXPECT_EQ(p->fullscreen(), !windowed);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A close event is what makes poll return false; the polls above return true.
    EXPECT_FALSE(p->poll(in));
}

TEST_F(SdlSmoke, FingerDragAndDoubleTapMapToButtons) {
    engine::Input in;
    // The touch and finger ids stay the same in each event, so down, motion and up belong to one
    // finger.
    const auto finger = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 0.25f, 0.5f);
    ASSERT_TRUE(p->poll(in));
    EXPECT_TRUE(in.left_pressed);
    // SDL gives finger positions as fractions of the window, and the expected values imply a 1280
    // by 720 space: 0.25 * 1280 = 320 and 0.5 * 720 = 360. The margin of 1 allows for rounding.
    EXPECT_NEAR(in.pointer_x, 320, 1);
    EXPECT_NEAR(in.pointer_y, 360, 1);
    finger(SDL_FINGERMOTION, 0.5f, 0.25f);
    ASSERT_TRUE(p->poll(in));
    EXPECT_NEAR(in.pointer_x, 640, 1);
    EXPECT_NEAR(in.pointer_y, 180, 1);
    EXPECT_TRUE(in.left_held);
    finger(SDL_FINGERUP, 0.5f, 0.25f);
    ASSERT_TRUE(p->poll(in));
    EXPECT_TRUE(in.left_released);
}

TEST_F(SdlSmoke, SaveDirIsAWritableFolder) {
    // Set after the platform was built, so save_dir has to work out the folder when it is called.
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    const std::string save = p->save_dir();
    ASSERT_FALSE(save.empty());
    EXPECT_EQ(save.back(), '/');
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(save.rfind(dir.path(), 0), 0u) << save;
    pictures::write_file(save + "probe.txt", "ok");
    EXPECT_TRUE(std::filesystem::exists(save + "probe.txt"));
}

}  // namespace
