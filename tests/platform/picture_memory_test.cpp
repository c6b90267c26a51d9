// Pictures held by need: rasterised when first drawn, at the raster scale, kept while the room
// in play draws them, let go once a later room has gone on without them; texts faded out are
// never rendered.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "pictures.h"
#include "platform/render/pictures.h"
#include "platform/render/renderer.h"

namespace {

engine::Sprite sprite(const char* name, double w, double h, const char* file) {
    engine::Sprite s;
    s.name = name;
    s.width = w;
    s.height = h;
    s.files = {file};
    return s;
}

class PictureMemory : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        pictures::write_file(dir.path() + "/sprites/a.svg", pictures::svg(100, 50, "#ffffff"));
        pictures::write_file(dir.path() + "/sprites/b.svg", pictures::svg(40, 40, "#ff0000"));
        surface = SDL_CreateRGBSurfaceWithFormat(0, platform::field_width, platform::field_height,
                                                 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = std::make_unique<platform::Renderer>(sdl, dir.path());
        renderer->set_layer_cache(false);
    }
    void TearDown() override {
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }

    // One frame of room visit `visit`, drawing the given sprites.
    void frame(long visit, std::initializer_list<const engine::Sprite*> shown) {
        engine::DrawList l;
        l.clear(engine::black);
        l.room_visit = visit;
        double x = 100;
        for (const engine::Sprite* s : shown) {
            l.sprite({s, 0, x, 100});
            x += 200;
        }
        renderer->draw(l);
    }
    bool holds(const char* file) const { return renderer->pictures().holds(file); }

    pictures::TempDir dir;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<platform::Renderer> renderer;
    engine::Sprite a = sprite("a", 100, 50, "a.svg");
    engine::Sprite b = sprite("b", 40, 40, "b.svg");
};

TEST_F(PictureMemory, NothingIsRasterisedBeforeItIsDrawn) {
    EXPECT_EQ(renderer->texture_bytes(), 0u);
    frame(1, {&b});
    EXPECT_FALSE(holds("a.svg"));
    EXPECT_TRUE(holds("b.svg"));
    EXPECT_EQ(renderer->pictures().bytes(), 40u * 40 * 4);
    // Drawn wholly off the field, turned or not, it is not drawn at all.
    engine::DrawList l;
    l.clear(engine::black);
    l.sprite({&a, 0, -300, 100});
    l.sprite({&a, 0, 640, 1000, 2, 2, 30});
    renderer->draw(l);
    EXPECT_FALSE(holds("a.svg"));
}

TEST_F(PictureMemory, PicturesTheRoomInPlayNoLongerDrawsAreLetGo) {
    frame(1, {&a, &b});
    EXPECT_EQ(renderer->pictures().bytes(), (100u * 50 + 40 * 40) * 4);
    // The next room draws only b: a stays for a while, in case the player comes straight back.
    for (long f = 0; f < platform::Pictures::keep_frames - 1; ++f) frame(2, {&b});
    EXPECT_TRUE(holds("a.svg"));
    frame(2, {&b});
    EXPECT_FALSE(holds("a.svg"));
    EXPECT_TRUE(holds("b.svg"));
    EXPECT_EQ(renderer->pictures().bytes(), 40u * 40 * 4);
    // Drawn again, it comes back; drawn once in this room, it stays for the rest of the room.
    frame(2, {&a});
    EXPECT_TRUE(holds("a.svg"));
    for (long f = 0; f < 3 * platform::Pictures::keep_frames; ++f) frame(2, {&b});
    EXPECT_TRUE(holds("a.svg"));
    // A picture that cannot be loaded is not tried again, in any room.
    engine::Sprite gone = sprite("gone", 10, 10, "gone.svg");
    testing::internal::CaptureStderr();
    for (long visit = 3; visit < 6; ++visit)
        for (long f = 0; f <= platform::Pictures::keep_frames; ++f) frame(visit, {&gone});
    EXPECT_EQ(pictures::lines_with(testing::internal::GetCapturedStderr(), "gone.svg"), 1u);
}

TEST_F(PictureMemory, RastersFollowTheRasterScale) {
    frame(1, {&a});
    EXPECT_EQ(renderer->pictures().bytes(), 100u * 50 * 4);
    renderer->set_raster_scale(2);
    EXPECT_EQ(renderer->pictures().bytes(), 0u);
    frame(1, {&a});
    EXPECT_EQ(renderer->pictures().bytes(), 200u * 100 * 4);
    // Drawn where it was: 100 x 50 field pixels from (100, 100).
    SDL_RenderFlush(sdl);
    const pictures::Image img = pictures::from_surface(surface);
    EXPECT_EQ(img.at(105, 105), engine::white);
    EXPECT_EQ(img.at(195, 145), engine::white);
    EXPECT_EQ(img.at(205, 105), engine::black);
    EXPECT_EQ(img.at(105, 155), engine::black);
}

TEST_F(PictureMemory, AFadedOutTextIsNeverRendered) {
    engine::DrawList l;
    l.clear(engine::black);
    l.text("看不见", 100, 100, {24, engine::white, 0});
    renderer->draw(l);
    EXPECT_EQ(renderer->cached_texts(), 0u);
    l.clear(engine::black);
    l.text("看得见", 100, 100, {24, engine::white, 0.01});
    renderer->draw(l);
    EXPECT_EQ(renderer->cached_texts(), 1u);
}

// A piece drawn for the first time mid-room costs its frame nothing when it was prepared
// ahead: the first sprite of a table drawn in a room visit has the rest of that table made by a
// worker thread, held through the visit however late they come, and drawn alike.
TEST_F(PictureMemory, PiecesOfATableAlreadyDrawnArePreparedAhead) {
    pictures::write_file(dir.path() + "/sprites/pieces.table",
                         "# a level's pieces\n"
                         "a 100 50 0 0 1 none\n"
                         "b 40 40 0 0 1 box\n"
                         "big 700 700 0 0 1 none\n");
    pictures::write_file(dir.path() + "/sprites/big.svg", pictures::svg(700, 700, "#00ff00"));
    engine::Sprite big = sprite("big", 700, 700, "big.svg");
    SDL_Surface* plain_surface = SDL_CreateRGBSurfaceWithFormat(
        0, platform::field_width, platform::field_height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(plain_surface, nullptr);
    SDL_Renderer* plain_sdl = SDL_CreateSoftwareRenderer(plain_surface);
    ASSERT_NE(plain_sdl, nullptr);
    {
        platform::Renderer plain(plain_sdl, dir.path());
        ASSERT_TRUE(renderer->set_ahead(true));
        for (platform::Renderer* r : {renderer.get(), &plain}) {
            engine::DrawList l;
            l.clear(engine::black);
            l.room_visit = 1;
            l.sprite({&a, 0, 100, 100});
            r->draw(l);
            EXPECT_EQ(r->last_frame().rasterised, 1);
        }
        renderer->settle_ahead();
        EXPECT_TRUE(holds("b.svg"));
        // Larger than a piece: a backdrop is drawn from the first frame, nothing to gain.
        EXPECT_FALSE(holds("big.svg"));
        // Held through the sweep of the visit, though no frame has drawn it yet.
        for (int f = 0; f < platform::Pictures::keep_frames + 5; ++f) frame(1, {&a});
        EXPECT_TRUE(holds("b.svg"));
        engine::DrawList l;
        l.clear(engine::black);
        l.room_visit = 1;
        l.sprite({&a, 0, 100, 100});
        l.sprite({&b, 0, 300, 100, 2, 2, 30, 0.8, engine::Rgb{0, 255, 0}});
        renderer->draw(l);
        EXPECT_EQ(renderer->last_frame().rasterised, 0);
        plain.draw(l);
        EXPECT_EQ(plain.last_frame().rasterised, 1);
        SDL_RenderFlush(sdl);
        SDL_RenderFlush(plain_sdl);
        const pictures::Image ahead = pictures::from_surface(surface);
        const pictures::Image drawn = pictures::from_surface(plain_surface);
        EXPECT_EQ(ahead.argb, drawn.argb);
        // A later visit that draws nothing of the table lets it go as usual.
        for (int f = 0; f < platform::Pictures::keep_frames + 5; ++f) frame(2, {&big});
        EXPECT_FALSE(holds("b.svg"));
    }
    SDL_DestroyRenderer(plain_sdl);
    SDL_FreeSurface(plain_surface);
}

// A frame that needs several new pictures (a room's first) has them rasterised side by side:
// the same pictures, held alike, the frame drawn alike.
TEST_F(PictureMemory, NewPicturesOfOneFrameAreRasterisedTogetherAlike) {
    pictures::write_file(dir.path() + "/sprites/c.svg",
                         pictures::svg(64, 30, "#00ffff", "#ff0000"));
    engine::Sprite c = sprite("c", 64, 30, "c.svg");
    SDL_Surface* plain_surface = SDL_CreateRGBSurfaceWithFormat(
        0, platform::field_width, platform::field_height, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(plain_surface, nullptr);
    SDL_Renderer* plain_sdl = SDL_CreateSoftwareRenderer(plain_surface);
    ASSERT_NE(plain_sdl, nullptr);
    {
        platform::Renderer plain(plain_sdl, dir.path());
        plain.set_layer_cache(false);
        ASSERT_TRUE(renderer->set_ahead(true));
        engine::DrawList l;
        l.clear(engine::Rgb{20, 30, 40});
        l.room_visit = 1;
        l.sprite({&a, 0, 100, 100});
        l.sprite({&b, 0, 300, 100, 1.5, 1, 20, 0.7, engine::Rgb{255, 128, 0}});
        l.sprite({&c, 0, 500, 300});
        l.sprite({&a, 0, 700, 500, -1, 1});
        renderer->draw(l);
        plain.draw(l);
        EXPECT_EQ(renderer->last_frame().rasterised, 3);
        EXPECT_EQ(plain.last_frame().rasterised, 3);
        EXPECT_EQ(renderer->pictures().bytes(), plain.pictures().bytes());
        SDL_RenderFlush(sdl);
        SDL_RenderFlush(plain_sdl);
        EXPECT_EQ(pictures::from_surface(surface).argb, pictures::from_surface(plain_surface).argb);
    }
    SDL_DestroyRenderer(plain_sdl);
    SDL_FreeSurface(plain_surface);
}

}  // namespace
