// The headless runner draws what the window draws: a frame of the memories gear room, its
// large pieces turning, taken by the runner and by the window's software renderer (SDL's dummy
// video driver), agree but for a shade.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/data_dirs.h"
#include "app/sim/script.h"
#include "engine/text.h"
#include "platform/sdl/sdl_platform.h"
#include "tests/game/sim_fixture.h"
#include "tests/platform/pictures.h"

namespace {

TEST(WindowPictures, TheGearRoomLooksTheSameHeadlessAndInTheWindow) {
    test::SaveDir dir;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string route = std::string(CRYSTAL_TEST_DIR) + "/routes/memories.route";
    const auto text = engine::read_file(route);
    ASSERT_TRUE(text);
    sim::Options o;
    o.save_dir = dir.path;
    o.room = "room_level_memories_1";
    o.sets = {{"skins_choose", 0}, {"lech", 5}};
    sim::Sim run(o);
    run.set_script(sim::parse_script(*text, route));
    // Frame 2800: the gear between 9 and 8 turned to where SDL's own turning drew streaks.
    run.run_until(2770);
    ASSERT_EQ(run.world().room().name, "room_level_memories_2");
    platform::SdlPlatform window(app::data_dirs().assets, app::data_dirs().audio);
    engine::Input ignored;
    while (run.frame_number() < 2801) {
        run.frame();
        window.poll(ignored);
        window.present(run.world().draw_list());
    }
    const std::string shown = dir.path + "/window.png", headless = dir.path + "/headless.png";
    ASSERT_TRUE(window.save_frame(shown));
    ASSERT_TRUE(run.screenshot(headless));
    const pictures::Image a = pictures::load_png(shown);
    // The dummy display is smaller than the field: the window stretches the field to its own
    // letterboxed size, and the headless frame is stretched the same way to be compared.
    SDL_Surface* field = IMG_Load(headless.c_str());
    ASSERT_TRUE(field);
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(field, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(field);
    ASSERT_TRUE(rgb);
    SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, a.w, a.h, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(fitted);
    const float scale = std::min(a.w / 1280.0f, a.h / 720.0f);
    const int w = static_cast<int>(std::floor(1280 * scale)),
              h = static_cast<int>(std::floor(720 * scale));
    SDL_Rect to{(a.w - w) / 2, (a.h - h) / 2, w, h};
    ASSERT_EQ(SDL_SoftStretchLinear(rgb, nullptr, fitted, &to), 0) << SDL_GetError();
    const pictures::Image b = pictures::from_surface(fitted);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(fitted);
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    long over = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (!pictures::near(a.at(x, y), b.at(x, y), 24)) ++over;
    EXPECT_LT(over, 100) << "pixels that differ by more than a shade";
}

}  // namespace
