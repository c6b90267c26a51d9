// Drawing less must not change a pixel: the kept layer, the opaque cover that hides what is
// under it, what lies off the field, and small turned sprites drawn from kept rasters, each
// compared frame by frame with drawing every command afresh.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "pictures.h"
#include "platform/render/renderer.h"
#include "platform/render/turned.h"

namespace {

using engine::Rgb;

engine::Sprite sprite(const char* name, double w, double h, double ox, double oy,
                      const char* file) {
    engine::Sprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.origin_x = ox;
    s.origin_y = oy;
    s.files = {file};
    return s;
}

// A soft-edged, see-through picture: blending and smoothing show in every pixel.
std::string glow_svg(int w, int h) {
    const std::string ws = std::to_string(w), hs = std::to_string(h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ws + "\" height=\"" + hs +
           "\" viewBox=\"0 0 " + ws + " " + hs +
           "\"><defs><radialGradient id=\"g\" cx=\"50%\" cy=\"50%\" r=\"50%\">"
           "<stop offset=\"0%\" stop-color=\"#ffffff\" stop-opacity=\"1\"/>"
           "<stop offset=\"100%\" stop-color=\"#c0c0c0\" stop-opacity=\"0\"/>"
           "</radialGradient></defs><rect width=\"" +
           ws + "\" height=\"" + hs + "\" fill=\"url(#g)\"/><rect x=\"2\" y=\"2\" width=\"" +
           std::to_string(w / 3) + "\" height=\"3\" fill=\"#ff0000\"/></svg>";
}

// Dark all round, clear in a soft spot in the middle: the dark challenge's way.
std::string hole_svg(int side) {
    const std::string n = std::to_string(side);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
           "\" viewBox=\"0 0 " + n + " " + n +
           "\"><defs><radialGradient id=\"d\" cx=\"50%\" cy=\"50%\" r=\"50%\">"
           "<stop offset=\"0\" stop-color=\"#02030a\" stop-opacity=\"0\"/>"
           "<stop offset=\"0.3\" stop-color=\"#02030a\" stop-opacity=\"1\"/>"
           "<stop offset=\"1\" stop-color=\"#02030a\" stop-opacity=\"1\"/>"
           "</radialGradient></defs><rect width=\"" +
           n + "\" height=\"" + n + "\" fill=\"url(#d)\"/></svg>";
}

// An opaque disc with spokes, clear in its corners: a large turning piece.
std::string wheel_svg(int side) {
    const std::string n = std::to_string(side), h = std::to_string(side / 2);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n + "\" height=\"" + n +
           "\" viewBox=\"0 0 " + n + " " + n + "\"><circle cx=\"" + h + "\" cy=\"" + h + "\" r=\"" +
           h + "\" fill=\"#c4ced6\"/><rect x=\"" + std::to_string(side / 2 - 3) +
           "\" y=\"8\" width=\"6\" height=\"" + std::to_string(side - 16) +
           "\" fill=\"#eef3f6\"/></svg>";
}

// Channels of two images that differ by more than `by`, and the largest difference.
struct Spread {
    long over = 0;
    int worst = 0;
};
Spread spread(const pictures::Image& a, const pictures::Image& b, int by) {
    Spread s;
    if (a.w != b.w || a.h != b.h) return {1L << 40, 255};
    for (std::size_t p = 0; p < a.argb.size(); ++p) {
        int d = 0;
        for (int shift : {0, 8, 16})
            d = std::max(
                d, std::abs(int((a.argb[p] >> shift) & 255) - int((b.argb[p] >> shift) & 255)));
        s.worst = std::max(s.worst, d);
        if (d > by) ++s.over;
    }
    return s;
}

// A software canvas and a renderer drawing into it.
struct Canvas {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<platform::Renderer> renderer;

    explicit Canvas(const std::string& asset_dir, int w = platform::field_width,
                    int h = platform::field_height) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (surface) sdl = SDL_CreateSoftwareRenderer(surface);
        if (sdl) renderer = std::make_unique<platform::Renderer>(sdl, asset_dir);
    }
    ~Canvas() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    pictures::Image draw(const engine::DrawList& list) {
        renderer->draw(list);
        SDL_RenderFlush(sdl);
        return pictures::from_surface(surface);
    }
};

// A GL renderer drawing into the back buffer of a hidden window, which keeps what was drawn as
// long as nothing swaps it; none where the machine has no GL.
struct GlCanvas {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<platform::Renderer> renderer;

    explicit GlCanvas(const std::string& asset_dir) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
            // Loaded for the whole process: the leak check at exit can then tell what the
            // driver itself holds for good.
            if (SDL_GL_LoadLibrary(nullptr) != 0) return;
        }
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        window = SDL_CreateWindow("canvas", 0, 0, platform::field_width, platform::field_height,
                                  SDL_WINDOW_HIDDEN);
        if (window) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (sdl) renderer = std::make_unique<platform::Renderer>(sdl, asset_dir);
    }
    ~GlCanvas() {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
    }
    pictures::Image pixels() {
        SDL_RenderFlush(sdl);
        pictures::Image img;
        img.w = platform::field_width;
        img.h = platform::field_height;
        img.argb.resize(static_cast<std::size_t>(img.w) * img.h);
        SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, img.argb.data(), img.w * 4);
        return img;
    }
};

// Where two images differ, for a readable failure.
std::string first_difference(const pictures::Image& a, const pictures::Image& b) {
    if (a.w != b.w || a.h != b.h) return "sizes differ";
    long count = 0;
    std::string first;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x)
            if (a.argb[static_cast<std::size_t>(y) * a.w + x] !=
                    b.argb[static_cast<std::size_t>(y) * b.w + x] &&
                count++ == 0)
                first = std::to_string(x) + "," + std::to_string(y);
    return count ? std::to_string(count) + " pixels, the first at " + first : "";
}

class DrawingLess : public testing::Test {
  public:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        const std::string sprites = dir.path() + "/sprites/";
        pictures::write_file(sprites + "sky.svg", pictures::svg(1280, 720, "#a0a0a0"));
        pictures::write_file(sprites + "hills.svg", glow_svg(1280, 260));
        pictures::write_file(sprites + "glow.svg", glow_svg(120, 90));
        pictures::write_file(sprites + "bar.svg", pictures::svg(40, 20, "#ffffff", "#ff0000"));
        pictures::write_file(sprites + "dot.svg", glow_svg(24, 24));
        pictures::write_file(sprites + "hole.svg", hole_svg(104));
        pictures::write_file(sprites + "edge.svg", pictures::svg(10, 10, "#ffffff"));
        pictures::write_file(sprites + "wheel.svg", wheel_svg(240));
        pictures::write_file(sprites + "wheel_rim.svg", pictures::svg(250, 250, "#ffe000"));
    }

    pictures::TempDir dir;
    engine::Sprite sky = sprite("sky", 1280, 720, 0, 0, "sky.svg");
    engine::Sprite hills = sprite("hills", 1280, 260, 0, 0, "hills.svg");
    engine::Sprite glow = sprite("glow", 120, 90, 60, 45, "glow.svg");
    engine::Sprite bar = sprite("bar", 40, 20, 20, 10, "bar.svg");
    engine::Sprite dot = sprite("dot", 24, 24, 12, 12, "dot.svg");
    engine::Sprite hole = sprite("hole", 104, 104, 52, 52, "hole.svg");
    engine::Sprite edge = sprite("edge", 10, 10, 0, 0, "edge.svg");
    engine::Sprite wheel = sprite("wheel", 240, 240, 120, 120, "wheel.svg");
    engine::Sprite wheel_rim = sprite("wheel_rim", 250, 250, 125, 125, "wheel_rim.svg");
};

// --- the kept layer ---

struct Scene {
    const char* name;
    // The draw list of frame f.
    std::function<engine::DrawList(const DrawingLess&, int)> frame;
    bool layer_used;  // some frame draws from the kept layer
};

void PrintTo(const Scene& s, std::ostream* os) {
    *os << s.name;
}

class KeptLayer : public DrawingLess, public testing::WithParamInterface<Scene> {};

engine::DrawList base_list(Rgb background) {
    engine::DrawList l;
    l.clear(background);
    return l;
}

// The menu's way: a tinted full-field sky, see-through hills, a caption, then buttons that bob
// by a fraction of a pixel each frame and a pointer picture over them.
engine::DrawList menu_frame(const DrawingLess& t, int f) {
    engine::DrawList l = base_list(Rgb{10, 10, 10});
    l.sprite({&t.sky, 0, 0, 0, 1, 1, 0, 1, Rgb{0, 255, 138}});
    l.sprite({&t.hills, 0, 0, 460, 1, 1, 0, 1, Rgb{26, 225, 134}});
    l.sprite({&t.hills, 0, 0, 200, 1, 1, 0, 0.6, Rgb{0, 255, 138}});
    l.text("水晶之路", 640, 112, {60, engine::white, 1, engine::Align::centre});
    l.rect(100, 600, 400, 640, Rgb{8, 30, 60}, 0.5);
    for (int b = 0; b < 6; ++b)
        l.sprite({&t.glow, 0, 200.0 + 170 * b, 338 + 0.2 * f, 1, 1, 0, 1, engine::white});
    l.sprite({&t.dot, 0, 300.0 + 7 * f, 400, 1, 1, 0, 1, engine::white});
    return l;
}

// A level's way: no full-field picture, a background colour, turned and scaled pieces, one of
// them turning in the middle of the list, texts after it.
engine::DrawList road_frame(const DrawingLess& t, int f) {
    engine::DrawList l = base_list(Rgb{30, 20, 70});
    for (int i = 0; i < 12; ++i)
        l.sprite({&t.glow, 0, 80.0 + 100 * i, 200, 1.5, 2.5, i * 30.0, 0.9,
                  engine::hsv(i * 20, 200, 255)});
    for (int i = 0; i < 20; ++i)
        l.sprite({&t.bar, 0, 60.0 + 60 * i, 420, 1.3, 1, i * 9.0, 1, engine::white});
    l.sprite({&t.glow, 0, 640, 560, 2, 2, 3.0 * f, 1, engine::white});
    for (int i = 0; i < 10; ++i)
        l.sprite({&t.dot, 0, 100.0 + 110 * i, 640, 1, 1, 0, 1, engine::white});
    l.text("提示", 900, 600, {30, engine::white, 1});
    return l;
}

// Everything holds still, then a leading piece moves on frame 5, and the background changes
// on frame 8: the layer must be dropped each time and made again.
engine::DrawList changing_frame(const DrawingLess& t, int f) {
    engine::DrawList l = base_list(f < 8 ? Rgb{30, 20, 70} : Rgb{70, 20, 30});
    l.sprite({&t.glow, 0, f < 5 ? 300.0 : 320.0, 300, 3, 3, 0, 0.8, engine::white});
    for (int i = 0; i < 30; ++i)
        l.sprite({&t.glow, 0, 40.0 + 40 * i, 500, 2, 2, 0, 0.7, engine::white});
    l.sprite({&t.dot, 0, 600, 100.0 + f, 1, 1, 0, 1, engine::white});
    return l;
}

// The leading picture fades every frame: nothing settles, nothing is kept.
engine::DrawList fading_frame(const DrawingLess& t, int f) {
    engine::DrawList l = base_list(Rgb{0, 0, 0});
    l.sprite({&t.sky, 0, 0, 0, 1, 1, 0, 0.05 * f, engine::white});
    l.sprite({&t.hills, 0, 0, 460, 1, 1, 0, 1, engine::white});
    return l;
}

// An opaque sky appears over everything drawn before it from frame 3 on.
engine::DrawList covering_frame(const DrawingLess& t, int f) {
    engine::DrawList l = base_list(Rgb{0, 0, 90});
    for (int i = 0; i < 8; ++i)
        l.sprite({&t.glow, 0, 100.0 + 150 * i, 300, 2, 2, 0, 1, engine::white});
    if (f >= 3) l.sprite({&t.sky, 0, 0, 0, 1, 1, 0, 1, Rgb{200, 120, 40}});
    l.sprite({&t.hills, 0, 0, 460, 1, 1, 0, 1, engine::white});
    l.sprite({&t.hills, 0, 0, 100, 1, 1, 0, 1, engine::white});
    l.sprite({&t.dot, 0, 600, 100.0 + f, 1, 1, 0, 1, engine::white});
    return l;
}

TEST_P(KeptLayer, DrawsEveryFrameAsDrawingAllWould) {
    const Scene& scene = GetParam();
    Canvas kept(dir.path()), fresh(dir.path());
    ASSERT_TRUE(kept.renderer && fresh.renderer);
    fresh.renderer->set_layer_cache(false);
    bool used = false;
    for (int f = 0; f < 12; ++f) {
        const engine::DrawList list = scene.frame(*this, f);
        const pictures::Image a = kept.draw(list);
        const pictures::Image b = fresh.draw(list);
        EXPECT_EQ(first_difference(a, b), "") << "frame " << f;
        used |= kept.renderer->last_frame().kept > 0;
        EXPECT_EQ(fresh.renderer->last_frame().kept, 0);
    }
    EXPECT_EQ(used, scene.layer_used);
}

// Drawing only the changed parts onto what the last frame left must leave every pixel as
// drawing the whole frame afresh does, kept layer, cover and all.
TEST_P(KeptLayer, DrawingOnlyTheChangesLeavesWhatDrawingAllWould) {
    const Scene& scene = GetParam();
    GlCanvas parts(dir.path()), fresh(dir.path());
    if (!parts.renderer || !fresh.renderer) GTEST_SKIP() << "no GL renderer here";
    fresh.renderer->set_layer_cache(false);
    long partial_frames = 0;
    for (int f = 0; f < 12; ++f) {
        const engine::DrawList list = scene.frame(*this, f);
        const auto& changed = parts.renderer->draw_changes(list);
        fresh.renderer->draw(list);
        EXPECT_EQ(first_difference(parts.pixels(), fresh.pixels()), "") << "frame " << f;
        if (f == 0) {
            EXPECT_EQ(changed.size(), 1u) << "a first frame is drawn whole";
        }
        const long drawn = parts.renderer->last_frame().changed;
        if (f > 0 && drawn < platform::field_width * platform::field_height) ++partial_frames;
    }
    // Every scene but the fading one changes only a small part of the field after it starts.
    EXPECT_EQ(partial_frames > 0, std::string(scene.name) != "fading");
}

INSTANTIATE_TEST_SUITE_P(Scenes, KeptLayer,
                         testing::Values(Scene{"menu", menu_frame, true},
                                         Scene{"road", road_frame, true},
                                         Scene{"changing", changing_frame, true},
                                         Scene{"fading", fading_frame, false},
                                         Scene{"covering", covering_frame, true}),
                         [](const testing::TestParamInfo<Scene>& i) { return i.param.name; });

TEST_F(DrawingLess, TheLayerFollowsWhatChangesUnderIt) {
    Canvas kept(dir.path());
    ASSERT_TRUE(kept.renderer);
    std::vector<platform::Renderer::FrameStats> stats;
    for (int f = 0; f < 12; ++f) {
        kept.draw(changing_frame(*this, f));
        stats.push_back(kept.renderer->last_frame());
    }
    // Settled after three like frames, composed once and then only copied...
    EXPECT_TRUE(stats[2].composed);
    EXPECT_FALSE(stats[3].composed);
    EXPECT_GT(stats[3].kept, 30);
    // ...dropped when its leading piece moves, made again once the piece holds still...
    EXPECT_EQ(stats[5].kept, 0);
    EXPECT_TRUE(stats[7].composed);
    // ...and dropped again for a new background.
    EXPECT_EQ(stats[8].kept, 0);
    EXPECT_TRUE(stats[10].composed);
}

// --- the cover and the field's edge ---

TEST_F(DrawingLess, WhatAnOpaqueFullFieldPictureHidesIsNotDrawn) {
    Canvas lean(dir.path()), full(dir.path());
    ASSERT_TRUE(lean.renderer && full.renderer);
    lean.renderer->set_layer_cache(false);
    full.renderer->set_layer_cache(false);
    engine::DrawList l = base_list(Rgb{0, 0, 90});
    for (int i = 0; i < 5; ++i) l.sprite({&glow, 0, 100.0 + 150 * i, 300, 2, 2, 0, 1});
    l.text("看不见", 300, 300);
    l.sprite({&sky, 0, 0, 0, 1, 1, 0, 1, Rgb{200, 120, 40}});
    l.sprite({&glow, 0, 640, 360, 1, 1, 0, 1});
    EXPECT_EQ(first_difference(lean.draw(l), full.draw(l)), "");
    EXPECT_EQ(lean.renderer->last_frame().covered, 6);
    EXPECT_EQ(lean.renderer->last_frame().drawn, 2);

    // Faded, turned, or short of the field, the picture hides nothing.
    for (auto [alpha, angle, x] :
         {std::tuple{0.99, 0.0, 0.0}, std::tuple{1.0, 0.5, 0.0}, std::tuple{1.0, 0.0, 2.0}}) {
        engine::DrawList m = base_list(Rgb{0, 0, 90});
        m.sprite({&glow, 0, 300, 300, 2, 2, 0, 1});
        m.sprite({&sky, 0, x, 0, 1, 1, angle, alpha});
        EXPECT_EQ(first_difference(lean.draw(m), full.draw(m)), "");
        EXPECT_EQ(lean.renderer->last_frame().covered, 0) << alpha << " " << angle << " " << x;
    }
}

TEST_F(DrawingLess, WhatLiesWhollyOffTheFieldIsNotDrawn) {
    Canvas canvas(dir.path());
    ASSERT_TRUE(canvas.renderer);
    canvas.renderer->set_layer_cache(false);
    engine::DrawList l = base_list(Rgb{0, 0, 90});
    // Off every side, turned or not, and a text far to the right.
    l.sprite({&glow, 0, -200, 300, 1, 1, 0, 1});
    l.sprite({&glow, 0, 1500, 300, 1, 1, 45, 1});
    l.sprite({&glow, 0, 640, -100, 1, 1, 0, 1});
    l.sprite({&glow, 0, 640, 900, 2, 2, 10, 1});
    l.text("远处", 3000, 100);
    // Just reaching in: drawn.
    l.sprite({&bar, 0, -18, 300, 1, 1, 0, 1});
    l.sprite({&bar, 0, 1285, 700, 1, 1, 30, 1});
    const pictures::Image img = canvas.draw(l);
    EXPECT_EQ(canvas.renderer->last_frame().off_field, 5);
    EXPECT_EQ(canvas.renderer->last_frame().drawn, 2);
    EXPECT_NE(img.at(0, 300), (Rgb{0, 0, 90}));
    EXPECT_NE(img.at(1278, 700), (Rgb{0, 0, 90}));
}

// --- turned rasters ---

struct Turn {
    double angle, sx, sy;
    Rgb tint;
    double alpha;
};

// At whole quarter degrees the kept raster shows exactly what SDL's turning copy shows, for
// pictures drawn at their size or scaled, mirrored, tinted and faded.
TEST_F(DrawingLess, TurnedRastersMatchTurningEachCopyAtWholeSteps) {
    Canvas rasters(dir.path()), copies(dir.path());
    ASSERT_TRUE(rasters.renderer && copies.renderer);
    rasters.renderer->set_layer_cache(false);
    copies.renderer->set_layer_cache(false);
    copies.renderer->set_turned_rasters(false);
    const Turn turns[] = {{90, 1, 1, engine::white, 1},      {45, 1, 1, Rgb{255, 80, 0}, 0.8},
                          {-30, 1.5, 1.5, engine::white, 1}, {3, -1, 1, Rgb{0, 200, 255}, 1},
                          {177, 1, -2, engine::white, 0.5},  {0.25, 2.3, 0.7, engine::white, 1},
                          {-720.5, 1, 1, engine::white, 1},  {359.75, 1.1, 1.1, engine::white, 1}};
    engine::DrawList l = base_list(Rgb{30, 20, 70});
    int i = 0;
    for (const Turn& t : turns) {
        const double x = 100.0 + 150 * (i % 8), y = 150.0 + 200 * (i / 8);
        l.sprite({&bar, 0, x, y, t.sx, t.sy, t.angle, t.alpha, t.tint});
        l.sprite({&dot, 0, x + 0.6, y + 80.3, t.sx, t.sy, t.angle, t.alpha, t.tint});
        ++i;
    }
    // Twice: once making the rasters, once drawing from the kept ones.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(first_difference(rasters.draw(l), copies.draw(l)), "") << "pass " << pass;
        EXPECT_EQ(rasters.renderer->last_frame().turned_from_rasters, 16);
        EXPECT_EQ(copies.renderer->last_frame().turned_from_rasters, 0);
    }
}

// A few sprites between steps are turned exactly; many at once are rounded to the nearest
// quarter degree, which moves no pixel by more than a shade.
TEST_F(DrawingLess, AnglesBetweenStepsAreRoundedOnlyWhenManyTurn) {
    Canvas rasters(dir.path()), copies(dir.path());
    ASSERT_TRUE(rasters.renderer && copies.renderer);
    copies.renderer->set_turned_rasters(false);
    for (int count : {3, platform::TurnedRasters::many}) {
        engine::DrawList l = base_list(Rgb{30, 20, 70});
        for (int k = 0; k < count; ++k)
            l.sprite({&dot, 0, 40.0 + 19 * (k % 64), 100.0 + 40 * (k / 64), 1, 1, 10.1 + 7.3 * k, 1,
                      engine::white});
        const pictures::Image a = rasters.draw(l);
        const pictures::Image b = copies.draw(l);
        const int from_rasters = rasters.renderer->last_frame().turned_from_rasters;
        if (count < platform::TurnedRasters::many) {
            EXPECT_EQ(from_rasters, 0);
            EXPECT_EQ(first_difference(a, b), "");
        } else {
            EXPECT_EQ(from_rasters, count);
            int worst = 0;
            for (std::size_t p = 0; p < a.argb.size(); ++p)
                for (int shift : {0, 8, 16})
                    worst = std::max(worst, std::abs(int((a.argb[p] >> shift) & 255) -
                                                     int((b.argb[p] >> shift) & 255)));
            EXPECT_LE(worst, 40);
        }
    }
}

// --- pictures with a one-coloured rim ---

// The darkness (a soft hole in a picture drawn five times its size) and a stretched white
// square, drawn as fills around their middles: what a stretched copy of the whole shows, to a
// shade, at the field's own pixels and mirrored, faded and tinted.
TEST_F(DrawingLess, RimFillsMatchCopyingTheWholePicture) {
    Canvas fills(dir.path()), copies(dir.path());
    ASSERT_TRUE(fills.renderer && copies.renderer);
    copies.renderer->set_rim_fills(false);
    struct Case {
        const engine::Sprite* s;
        double x, y, sx, sy, alpha;
        Rgb tint;
    };
    const Case cases[] = {{&hole, 640.3, 360.6, 5, 5, 1, engine::white},
                          {&hole, 200, 500, -5, 5, 0.7, Rgb{255, 120, 0}},
                          {&hole, 900.5, 100, 2.5, -3, 1, engine::white},
                          {&hole, 1000, 600, 1, 1, 1, engine::white},
                          {&edge, 100.4, 80.7, 30.3, 1.2, 1, Rgb{0, 200, 255}},
                          {&edge, 300, 200, 11, 40, 0.16, Rgb{255, 0, 90}}};
    for (const Case& c : cases) {
        engine::DrawList l = base_list(Rgb{90, 160, 60});
        l.sprite({&glow, 0, c.x, c.y, 2, 2, 0, 1, engine::white});
        l.sprite({c.s, 0, c.x, c.y, c.sx, c.sy, 0, c.alpha, c.tint});
        const Spread d = spread(fills.draw(l), copies.draw(l), 6);
        EXPECT_EQ(d.over, 0) << c.s->name << " at " << c.x << "," << c.y << ", worst " << d.worst;
    }
}

// --- the field at its own pixels, stretched once ---

// A software renderer in a window larger than the field draws the field at its own pixels and
// stretches it once: the kept layer and the turned rasters hold at that window size too, and
// the picture is what drawing each command scaled shows, but for smoothing.
TEST_F(DrawingLess, AScaledSoftwareFieldIsDrawnAtItsOwnPixelsAndStretched) {
    Canvas field(dir.path(), 1920, 1080), scaled(dir.path(), 1920, 1080);
    ASSERT_TRUE(field.renderer && scaled.renderer);
    scaled.renderer->set_field_target(false);
    pictures::Image a, b;
    int from_rasters = 0, scaled_from_rasters = 0;
    for (int f = 0; f < 4; ++f) {
        engine::DrawList l = road_frame(*this, f);
        l.sprite({&wheel, 0, 700, 300, 1, 1, 0.25 * f, 1, engine::white});
        a = field.draw(l);
        b = scaled.draw(l);
        from_rasters += field.renderer->last_frame().turned_from_rasters;
        scaled_from_rasters += scaled.renderer->last_frame().turned_from_rasters;
    }
    EXPECT_GT(from_rasters, 0);
    EXPECT_EQ(scaled_from_rasters, 0);
    EXPECT_GT(field.renderer->last_frame().kept, 0);
    // Smoothing differs along edges; nowhere does a piece show or hide.
    const Spread d = spread(a, b, 64);
    EXPECT_LT(d.over, long{a.w} * a.h / 200) << "worst " << d.worst;
    // The letterbox of a window of another shape stays black.
    Canvas tall(dir.path(), 1280, 1000);
    ASSERT_TRUE(tall.renderer);
    const pictures::Image t = tall.draw(road_frame(*this, 0));
    EXPECT_EQ(t.at(640, 5), (Rgb{0, 0, 0}));
    EXPECT_EQ(t.at(640, 500), (Rgb{30, 20, 70}));
}

// --- large turned pictures ---

// A large opaque picture turned over a larger one of another colour, turned with it: no pixel
// of the inner picture's middle shows the one behind, at any angle, drawn at the field's pixels
// or from kept rasters.
TEST_F(DrawingLess, LargeTurnedPicturesHaveNoHoles) {
    Canvas canvas(dir.path());
    ASSERT_TRUE(canvas.renderer);
    for (bool rasters : {false, true}) {
        canvas.renderer->set_turned_rasters(rasters);
        for (double angle = 0.25; angle < 360; angle += 11.3) {
            engine::DrawList l = base_list(Rgb{30, 20, 70});
            l.sprite({&wheel_rim, 0, 640.4, 360.7, 1, 1, angle, 1, engine::white});
            l.sprite({&wheel, 0, 640.4, 360.7, 1, 1, angle, 1, Rgb{200, 0, 100}});
            const pictures::Image img = canvas.draw(l);
            long behind = 0;
            for (int y = 250; y < 470; ++y)
                for (int x = 530; x < 750; ++x) {
                    const double dx = x + 0.5 - 640.4, dy = y + 0.5 - 360.7;
                    if (dx * dx + dy * dy > 110.0 * 110.0) continue;
                    const Rgb c = img.at(x, y);
                    if (c.g > 40 || c.r < 140) ++behind;
                }
            EXPECT_EQ(behind, 0) << "angle " << angle << (rasters ? ", from rasters" : "");
        }
    }
}

// The same turned by a GL renderer, where the machine has GL: inside the turned pictures and
// away from them the software renderer's own turning shows what a GPU's does (a pixel's worth
// of smoothing apart: nothing behind shows through); their edges differ, GL's are not smoothed.
TEST_F(DrawingLess, TurnedPicturesMatchGl) {
    GlCanvas gl(dir.path());
    if (!gl.renderer) GTEST_SKIP() << "no GL here";
    Canvas canvas(dir.path());
    ASSERT_TRUE(canvas.renderer);
    for (double angle : {0.25, 17.0, 45.5, 133.1, 271.75}) {
        engine::DrawList l = base_list(Rgb{30, 20, 70});
        l.sprite({&wheel_rim, 0, 640.4, 360.7, 1, 1, angle, 1, engine::white});
        l.sprite({&wheel, 0, 640.4, 360.7, 1, 1, angle, 1, Rgb{200, 0, 100}});
        const pictures::Image a = canvas.draw(l);
        gl.renderer->draw(l);
        const pictures::Image b = gl.pixels();
        long over = 0;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const double r = std::hypot(x + 0.5 - 640.4, y + 0.5 - 360.7);
                if (r > 116 && r < 185) continue;  // the wheel's edge, the square's corners
                const Rgb p = a.at(x, y), q = b.at(x, y);
                if (std::abs(p.r - q.r) > 64 || std::abs(p.g - q.g) > 64 ||
                    std::abs(p.b - q.b) > 64)
                    ++over;
            }
        EXPECT_EQ(over, 0) << "angle " << angle;
    }
}

}  // namespace
