// Rendering checked by its pixels: sprite placement, tint, alpha, text and the missing-picture box.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "pictures.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/renderer.h"

namespace {

using engine::Rgb;
using pictures::near;

constexpr Rgb background{30, 30, 60};
constexpr Rgb red{255, 0, 0};
constexpr Rgb magenta{255, 0, 255};

// The pictures go under the build directory, not the scratch folder, so they remain for inspection
// after the run. Reusing a name overwrites the earlier picture.
std::string output_png(const std::string& name) {
    const std::string dir = std::string(CRYSTAL_BIN_DIR) + "/test-output/platform";
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}

engine::Sprite sprite(const char* name, double w, double h, double ox, double oy,
                      std::vector<std::string> files) {
    engine::Sprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.origin_x = ox;
    s.origin_y = oy;
    // The count is read before files is moved from on the next line. A sprite without files still
    // gets one frame.
    s.frames = static_cast<int>(std::max<std::size_t>(1, files.size()));
    s.files = std::move(files);
    return s;
}

// Pictures every test can use: white, red, and a white bar with a red top-right corner.
class Pictures : public testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without
        // its pictures.
        ASSERT_FALSE(dir.path().empty());
        const std::string sprites = dir.path() + "/sprites/";
        pictures::write_file(sprites + "white.svg", pictures::svg(40, 20, "#ffffff"));
        pictures::write_file(sprites + "red.svg", pictures::svg(40, 20, "#ff0000"));
        pictures::write_file(sprites + "green.svg", pictures::svg(40, 20, "#00ff00"));
        pictures::write_file(sprites + "marked.svg", pictures::svg(40, 20, "#ffffff", "#ff0000"));
    }

    // Goes the whole way through a PNG on disk, so the saved file is checked along with the
    // drawing. Its checks are non-fatal and the caller carries on after a failure.
    pictures::Image shot(const engine::DrawList& list, const std::string& name) {
        const std::string png = output_png(name);
        EXPECT_TRUE(platform.screenshot(list, png));
        pictures::Image img = pictures::load_png(png);
        EXPECT_EQ(img.w, platform::field_width);
        EXPECT_EQ(img.h, platform::field_height);
        return img;
    }

    // Must be declared before platform, which is built from its path. Members are destroyed in
    // reverse, so the platform is gone before the folder is removed.
    pictures::TempDir dir;
    platform::HeadlessPlatform platform{dir.path(), dir.path()};
    engine::Sprite white = sprite("white", 40, 20, 0, 0, {"white.svg"});
    engine::Sprite marked = sprite("marked", 40, 20, 0, 0, {"marked.svg"});
};

// --- placement: origin, rotation, mirroring and scale, at two oversampling factors ---

struct Placement {
    // Points are field pixels with y growing downwards. Relative to the origin the marker's centre
    // is (15, -5), so "plain" expects (415, 295). A quarter turn counter-clockwise sends (x, y) to
    // (y, -x), giving (-5, -15) and so (395, 285). Mirroring comes before turning:
    // "mirror_x_ccw90" goes through (-15, -5) to (-5, 15), so (395, 315). The other order would
    // put the marker at (405, 285), which is that case's body point.
    const char* name;
    double sx, sy, angle;
    int marker_x, marker_y;  // centre of the red corner square
    int body_x, body_y;      // a point of the white body
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of the raw
// bytes of the struct.
void PrintTo(const Placement& c, std::ostream* os) {
    *os << c.name;
}

class SpritePlacement : public Pictures,
                        public testing::WithParamInterface<std::tuple<Placement, int>> {};

// The bar is 40x20 with its origin at the centre, drawn at (400, 300); the red square is the
// 10x10 top-right corner of the picture.
TEST_P(SpritePlacement, PutsTheMarkedCornerWhereTheTransformSends) {
    const auto& [c, oversample] = GetParam();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, platform::field_width, platform::field_height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    // A software renderer draws straight into the surface, so no window or display is needed.
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        // The inner scope destroys the renderer before the SDL renderer it draws with is destroyed
        // below.
        platform::Renderer renderer(sdl, dir.path(), oversample);
        const engine::Sprite bar = sprite("bar", 40, 20, 20, 10, {"marked.svg"});
        engine::DrawList list;
        list.clear(background);
        list.sprite({&bar, 0, 400, 300, c.sx, c.sy, c.angle, 1, engine::white});
        renderer.draw(list);
        // SDL may hold drawing commands back in a batch, so they must be flushed before the
        // surface's pixels are read.
        SDL_RenderFlush(sdl);
        IMG_SavePNG(surface, output_png(std::string("placement_") + c.name + "_x" +
                                        std::to_string(oversample))
                                 .c_str());
        const pictures::Image img = pictures::from_surface(surface);
        EXPECT_PRED3(near, img.at(c.marker_x, c.marker_y), red, 3) << "marker";
        EXPECT_PRED3(near, img.at(c.body_x, c.body_y), engine::white, 3) << "body";
        // Nothing spills far outside the bar's reach.
        const int reach = static_cast<int>(std::max(std::abs(c.sx), std::abs(c.sy)) * 23);
        // Half the diagonal of a 40x20 bar is about 22.4, rounded up to 23, so no angle reaches
        // further. At scale 2 the reach is 46, and the probes are at (449, 300) and (400, 251).
        EXPECT_PRED3(near, img.at(400 + reach + 3, 300), background, 3);
        EXPECT_PRED3(near, img.at(400, 300 - reach - 3), background, 3);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// Combine runs each placement at both oversampling factors. The expected points are the same for
// both, since oversampling must not move anything in the final picture.
INSTANTIATE_TEST_SUITE_P(
    Transforms, SpritePlacement,
    testing::Combine(testing::Values(Placement{"plain", 1, 1, 0, 415, 295, 385, 305},
                                     Placement{"ccw90", 1, 1, 90, 395, 285, 405, 315},
                                     Placement{"cw90", 1, 1, -90, 405, 315, 395, 285},
                                     Placement{"turn180", 1, 1, 180, 385, 305, 415, 295},
                                     Placement{"mirror_x", -1, 1, 0, 385, 295, 415, 295},
                                     Placement{"mirror_y", 1, -1, 0, 415, 305, 415, 295},
                                     Placement{"mirror_x_ccw90", -1, 1, 90, 395, 315, 405, 285},
                                     Placement{"double", 2, 2, 0, 430, 290, 370, 310}),
                     testing::Values(1, 2)),
    [](const testing::TestParamInfo<std::tuple<Placement, int>>& i) {
        // Test names must be unique and hold only letters, digits and underscores, so the factor
        // is appended as in "ccw90_x2".
        return std::string(std::get<0>(i.param).name) + "_x" + std::to_string(std::get<1>(i.param));
    });

// --- colour: tint, alpha, rectangles ---

TEST_F(Pictures, TintMultipliesAndAlphaBlends) {
    engine::DrawList list;
    list.clear(Rgb{0, 0, 200});
    // White times a tint is the tint itself, so the pixel read back should be exactly this colour,
    // apart from rounding.
    list.sprite({&white, 0, 100, 100, 1, 1, 0, 1, Rgb{200, 40, 90}});
    list.sprite({&marked, 0, 200, 100, 1, 1, 0, 1, Rgb{0, 0, 255}});  // red * blue is black
    // Half of white over (0, 0, 200) gives 127.5 in red and green and 227.5 in blue, hence the
    // expected (128, 128, 228).
    list.sprite({&white, 0, 300, 100, 1, 1, 0, 0.5, engine::white});
    list.rect(400, 100, 440, 120, red, 0.5);
    list.rect(520, 120, 500, 100, Rgb{0, 255, 0});  // corners in either order
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);     // no display needed
    const pictures::Image img = shot(list, "tint_alpha");
    EXPECT_PRED3(near, img.at(110, 115), (Rgb{200, 40, 90}), 2);
    EXPECT_PRED3(near, img.at(210, 115), (Rgb{0, 0, 255}), 2);
    EXPECT_PRED3(near, img.at(235, 105), (Rgb{0, 0, 0}), 2);
    EXPECT_PRED3(near, img.at(320, 110), (Rgb{128, 128, 228}), 3);
    EXPECT_PRED3(near, img.at(420, 110), (Rgb{128, 0, 100}), 3);
    // Opaque fills and untouched background involve no blending, so these are compared with no
    // tolerance.
    EXPECT_PRED3(near, img.at(510, 110), (Rgb{0, 255, 0}), 0);
    EXPECT_PRED3(near, img.at(525, 110), (Rgb{0, 0, 200}), 0);
    EXPECT_PRED3(near, img.at(100, 95), (Rgb{0, 0, 200}), 0);
}

TEST_F(Pictures, FramesWrapToTheSpriteFrameCount) {
    const engine::Sprite three =
        sprite("three", 40, 20, 0, 0, {"white.svg", "red.svg", "green.svg"});
    const Rgb colours[] = {engine::white, red, Rgb{0, 255, 0}};
    const int frames[] = {0, 1, 2, 3, 5, -1, -3, -4};
    engine::DrawList list;
    list.clear(background);
    // Sprites are 40 wide and 60 apart, so they do not touch, and the reads at 120 + 60 * i hit
    // each one's middle.
    for (int i = 0; i < 8; ++i) list.sprite({&three, frames[i], 100.0 + 60 * i, 100});
    const pictures::Image img = shot(list, "frames");
    for (int i = 0; i < 8; ++i) {
        // The C++ remainder keeps the sign of the dividend, so 3 is added before the second
        // remainder. Frame -4 gives -1, then 2, which is green; frame -3 gives 0, which is white.
        const Rgb want = colours[((frames[i] % 3) + 3) % 3];
        EXPECT_PRED3(near, img.at(120 + 60 * i, 110), want, 2) << "frame " << frames[i];
    }
}

// --- missing pictures ---

TEST_F(Pictures, MissingPictureIsAMagentaBoxReportedOnce) {
    const engine::Sprite gone = sprite("gone", 30, 30, 15, 15, {"nope.svg"});
    engine::Sprite short_of_frames = sprite("short", 30, 30, 0, 0, {"white.svg"});
    // Claims two frames with only one file, so drawing frame 1 finds no picture although the
    // sprite itself has one.
    short_of_frames.frames = 2;
    engine::DrawList list;
    list.clear(background);
    list.sprite({&gone, 0, 600, 300});
    list.sprite({&gone, 0, 700, 300, 1, 1, 0, 1, Rgb{0, 255, 0}});  // a tint does not hide it
    list.sprite({&short_of_frames, 1, 800, 300});
    // A null sprite must not crash the drawing; its pixels are not checked.
    list.sprite({nullptr, 0, 900, 300});
    testing::internal::CaptureStderr();
    const pictures::Image img = shot(list, "missing");
    // The second shot shows that the report is made once for the platform's lifetime, not once per
    // picture drawn.
    shot(list, "missing_again");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_PRED3(near, img.at(600, 300), magenta, 0);
    // The origin is the centre of the 30 x 30 box, so it spans 585 to 615 across and 285 to 315
    // down. This point near the corner shows the box has the sprite's size, and (620, 300) below
    // lies just outside.
    EXPECT_PRED3(near, img.at(588, 288), magenta, 0);
    EXPECT_PRED3(near, img.at(700, 300), magenta, 0);
    EXPECT_PRED3(near, img.at(815, 315), magenta, 0);
    EXPECT_PRED3(near, img.at(620, 300), background, 0);
    EXPECT_EQ(pictures::lines_with(err, "nope.svg"), 1u) << err;
    EXPECT_EQ(pictures::lines_with(err, "short"), 1u) << err;
}

// --- text ---

struct Ink {
    // The limits start inverted, so the first inked pixel sets all four. With no ink, right - left
    // stays far below zero and the extent checks fail.
    int count = 0, left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    double mean_x = 0, mean_y = 0;
};

// Pixels within the given box that moved away from the background.
Ink ink(const pictures::Image& img, int x0, int y0, int x1, int y1) {
    Ink k;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The wide tolerance leaves out the faint edges of smoothed glyphs, which barely
            // differ from the background.
            if (near(img.at(x, y), background, 40)) continue;
            ++k.count;
            k.left = std::min(k.left, x);
            k.right = std::max(k.right, x);
            k.top = std::min(k.top, y);
            k.bottom = std::max(k.bottom, y);
            k.mean_x += x;
            k.mean_y += y;
        }
    }
    if (k.count) {
        k.mean_x /= k.count;
        k.mean_y /= k.count;
    }
    return k;
}

TEST_F(Pictures, TextIsDrawnAlignedAndWrapped) {
    engine::DrawList list;
    list.clear(background);
    engine::TextStyle centred;
    centred.size = 48;
    centred.color = Rgb{255, 220, 0};
    // With both alignments at centre, the anchor (640, 200) is the middle of the text, which the
    // mean ink position is checked against.
    centred.halign = centred.valign = engine::Align::centre;
    list.text("水晶之路", 640, 200, centred);

    engine::TextStyle right;
    right.size = 24;
    right.halign = engine::Align::end;
    list.text("第1关", 1200, 40, right);

    engine::TextStyle wrapped;
    wrapped.size = 20;
    wrapped.wrap_width = 100;
    list.text("水晶之路水晶之路水晶之路", 100, 400, wrapped);

    engine::TextStyle two_lines = wrapped;
    // With wrapping off, only the newline in the string can split this text in two.
    two_lines.wrap_width = 0;
    two_lines.valign = engine::Align::end;
    list.text("上面\n下面", 700, 600, two_lines);

    const pictures::Image img = shot(list, "text");

    const Ink title = ink(img, 400, 120, 880, 280);
    EXPECT_GT(title.count, 500);
    // The mean is of inked pixels, not of the text box, and glyphs are not symmetrical, so some
    // drift is allowed.
    EXPECT_NEAR(title.mean_x, 640, 12);
    EXPECT_NEAR(title.mean_y, 200, 12);
    EXPECT_GT(title.right - title.left, 150);  // four characters of about 48 px
    bool yellow = false;                       // the colour reaches the glyphs' solid parts
    for (int y = title.top; y <= title.bottom && !yellow; ++y) {
        for (int x = title.left; x <= title.right && !yellow; ++x) {
            yellow = near(img.at(x, y), Rgb{255, 220, 0}, 4);
        }
    }
    EXPECT_TRUE(yellow);

    const Ink end = ink(img, 1000, 20, 1280, 100);
    EXPECT_GT(end.count, 50);
    EXPECT_LE(end.right, 1200);
    // Glyphs may leave a little empty space at their side, so the ink may stop up to 10 pixels
    // short of the anchor.
    EXPECT_GE(end.right, 1190);
    EXPECT_GE(end.top, 40);

    const Ink block = ink(img, 80, 380, 400, 560);
    EXPECT_GT(block.count, 100);
    EXPECT_GE(block.left, 100);
    // At 20 px a character, five fit in 100 px, so the twelve break as 5 + 5 + 2.
    EXPECT_LE(block.right, 200);              // within the wrap width
    EXPECT_GT(block.bottom - block.top, 55);  // twelve characters of 20 px take three lines

    const Ink stacked = ink(img, 650, 450, 800, 620);
    EXPECT_LE(stacked.bottom, 600);  // bottom-aligned block ends at the anchor
    // More than 35 px of height cannot come from a single 20 px line.
    EXPECT_GT(stacked.bottom - stacked.top, 35);
}

TEST_F(Pictures, TextTexturesAreCachedWithinABound) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, platform::field_width, platform::field_height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    {
        platform::Renderer renderer(sdl, dir.path());
        engine::DrawList list;
        list.clear(background);
        list.text("分数 10", 10, 10);
        list.text("分数 10", 10, 50);  // same text and style: one texture
        engine::TextStyle red_style;
        red_style.color = red;
        list.text("分数 10", 10, 90, red_style);  // colour is applied at draw time
        renderer.draw(list);
        EXPECT_EQ(renderer.cached_texts(), 1u);
        // Each pass draws a different string in a frame of its own, 400 in all, more than the
        // cache may hold.
        for (int i = 0; i < 400; ++i) {
            list.clear(background);
            list.text("分数 " + std::to_string(i), 10, 10);
            renderer.draw(list);
        }
        // The lower limit shows that texts from earlier frames are kept, and the upper one that
        // old ones are dropped.
        EXPECT_GT(renderer.cached_texts(), 100u);
        EXPECT_LE(renderer.cached_texts(), 256u);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}

// --- no display ---

TEST_F(Pictures, ScreenshotWorksOnTheDummyVideoDriverToo) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // SDL reads this variable when the video subsystem starts, so it must be set before the call
    // below.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    engine::DrawList list;
    list.clear(background);
    list.sprite({&white, 0, 10, 10, 1, 1, 0, 1, Rgb{10, 200, 30}});
    const pictures::Image img = shot(list, "dummy_video");
    EXPECT_PRED3(near, img.at(30, 20), (Rgb{10, 200, 30}), 2);
    EXPECT_PRED3(near, img.at(60, 20), background, 0);
    // Other tests assert that video is not running, so it is shut down again here. The checks
    // after the start are non-fatal, so a failed one does not skip this.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(Pictures, ScreenshotToAnUnwritablePathFails) {
    engine::DrawList list;
    testing::internal::CaptureStderr();
    // The folders in this path are never created, so the write fails whatever the user's
    // permissions. The failure must come back as false, with the file named on stderr.
    EXPECT_FALSE(platform.screenshot(list, dir.path() + "/no/such/folder/shot.png"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("shot.png"), std::string::npos);
}

}  // namespace
