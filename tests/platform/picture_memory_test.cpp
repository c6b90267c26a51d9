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

}  // namespace
