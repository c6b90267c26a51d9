// The achievements page: the page chooser, one tile per level with its three claims, the
// markers of claimed rewards and the page arrows.

#include <array>
#include <map>
#include <string>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/sprite.h"
#include "engine/world.h"
#include "menus/achievements.h"
#include "play/level.h"
#include "state/game_state.h"
#include "state/progress_store.h"

namespace menus {

namespace {

using state::GameState;
using Flag = double GameState::*;

// Both flags are doubles in GameState holding 0 or 1. A reward can be taken while earned is 1 and
// claimed is still 0.
struct Achievement {
    Flag earned;
    Flag claimed;
};

// Holds member pointers rather than values, so a tile reads and writes the current GameState each
// time and the cached copy never goes stale.
struct TileData {
    std::string name;                   // the level as the player knows it
    std::string reward;                 // the fragments a claim pays
    std::array<Achievement, 3> claims;  // complete, diamond, crown
    Flag fragments;
};

// The tile of the level `key`, read from its descriptor once.
const TileData& tile_data(std::string_view key) {
    // Map nodes don't move when others are added, so the references returned here stay valid and a
    // tile may keep a pointer to its entry. The std::less<> comparator lets find take the
    // string_view without building a string.
    static std::map<std::string, TileData, std::less<>> made;
    auto it = made.find(key);
    if (it != made.end()) return it->second;
    // The key has to be that of a registered level, since the tiles follow the flag pointers
    // filled in below. build() meets this by making tiles only for keys it reads from the
    // registered levels.
    const play::Level* l = play::level_by_key(key);
    TileData t{};
    if (l) {
        t = {std::string(l->name),
             std::string(l->tile.reward),
             {{{l->done, l->ac_done}, {l->diamond, l->ac_diamond}, {l->crown, l->ac_crown}}},
             l->tile.fragments};
    }
    return made.emplace(std::string(key), t).first->second;
}

// Where each claim's marker sits, from the tile's position.
constexpr double marker_dx[3] = {-157, 120, 378};
// Shared by the markers and the icons, so that they line up. A tile at 641, 390 has its slots at x
// 484, 761 and 1019, all at y 388.
constexpr double marker_dy = -2;
// Same order as TileData::claims and marker_dx; one index runs through all three, so reorder them
// together.
const char* const claim_names[3] = {"通关", "钻石", "皇冠"};

}  // namespace

// Common parent of tiles and markers. A page turn clears the page through it, so anything else
// that belongs to a single page should derive from it too.
CRYSTAL_KIND(chengjiu_parents, engine::Entity);

// A claimed reward's marker fades in to 0.6 and stays.
struct chengjiu_marker : chengjiu_parents {
    // Set by the derived kinds in their constructors and copied to frame on each step.
    int art_frame = 0;
    void on_create() override {
        frame_speed = 0;
        alpha = 0;
        depth = -1;
    }
    // Alpha starts at 0 and gains 0.05 a step, so the fade takes about twelve steps; the last line
    // then pins it to exactly 0.6. The right frame is set in the same step that first makes the
    // marker visible.
    void on_step() override {
        frame = art_frame;
        if (engine::below(alpha, 0.6)) alpha += 0.05;
        if (engine::reached(alpha, 0.6)) alpha = 0.6;
    }
};

// The three kinds share one sprite and differ only in its frame: 0 for complete, 1 for diamond, 2
// for crown.
struct chengjiu_suipian_1 : chengjiu_marker {};
CRYSTAL_KIND(chengjiu_suipian_1, chengjiu_parents, "spr_chengjiu_suipian");
struct chengjiu_suipian_2 : chengjiu_marker {
    chengjiu_suipian_2() { art_frame = 1; }
};
CRYSTAL_KIND(chengjiu_suipian_2, chengjiu_parents, "spr_chengjiu_suipian");
struct chengjiu_suipian_3 : chengjiu_marker {
    chengjiu_suipian_3() { art_frame = 2; }
};
CRYSTAL_KIND(chengjiu_suipian_3, chengjiu_parents, "spr_chengjiu_suipian");

namespace {

// Takes the tile's position, not the slot's, and adds the offset itself. The index is 0 to 2; the
// default branch serves 2.
engine::Entity& place_marker(engine::World& w, int i, double x, double y) {
    x += marker_dx[i];
    y += marker_dy;
    switch (i) {
        case 0:
            return w.create<chengjiu_suipian_1>(x, y);
        case 1:
            return w.create<chengjiu_suipian_2>(x, y);
        default:
            return w.create<chengjiu_suipian_3>(x, y);
    }
}

}  // namespace

// One level's tile: a press claims every reward earned and not yet claimed.
struct chengjiu_tile : chengjiu_parents {
    const TileData* data = nullptr;
    explicit chengjiu_tile(const TileData& d) : data(&d) {}
    void on_create() override {
        frame_speed = 0;
        // Tiles are made anew on every page turn, so the markers of rewards already claimed are
        // placed again here and fade in again.
        for (int i = 0; i < 3; ++i)
            if (state::g().*data->claims[i].claimed == 1) place_marker(world(), i, x, y);
    }
    void on_left_press_self() override {
        state::GameState& gs = state::g();
        // With complete and crown earned and neither claimed, one press places two markers and
        // adds 2 to the fragment counter. Setting claimed in the same pass keeps a second press
        // from paying again.
        for (int i = 0; i < 3; ++i) {
            const Achievement& a = data->claims[i];
            if (gs.*a.earned != 1 || gs.*a.claimed != 0) continue;
            place_marker(world(), i, x, y);
            gs.*a.claimed = 1;
            gs.*data->fragments += 1;
        }
        // Saved once after the loop, so the claimed flags and the fragments they paid are stored
        // together.
        state::Save();
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        const state::GameState& gs = state::g();
        d.text(data->name, x - 400, y - 22,
               {40, engine::white, alpha, engine::Align::centre, engine::Align::centre});
        d.text(
            std::string("奖励：") + data->reward, x - 400, y + 30,
            {19, engine::Rgb{170, 226, 236}, alpha, engine::Align::centre, engine::Align::centre});
        const engine::Sprite* icons = world().sprite("spr_chengjiu_icon");
        for (int i = 0; i < 3; ++i) {
            const Achievement& a = data->claims[i];
            const bool earned = gs.*a.earned == 1;
            // Greyed until earned; the claim's marker rings the slot without hiding the icon.
            if (icons) {
                engine::SpriteDraw icon;
                icon.sprite = icons;
                // The sheet holds the earned icons in frames 0 to 2 and the grey ones in 3 to 5:
                // an unearned diamond, i = 1, draws frame 4.
                icon.frame = earned ? i : i + 3;
                icon.x = x + marker_dx[i];
                icon.y = y + marker_dy;
                icon.alpha = alpha;
                d.sprite(icon);
            }
            // Clear of the slot and its marker, and of the tile's frame on the right.
            const double text_x = x + marker_dx[i] + 56;
            // Claimed is tested before earned, because a claimed reward is normally earned as well
            // and would otherwise still invite a press. The +1 in the text repeats the amount
            // on_left_press_self adds.
            const char* status = "未达成";
            engine::Rgb colour{128, 146, 186};
            if (gs.*a.claimed == 1) {
                status = "已领取 +1";
                colour = {150, 250, 214};
            } else if (earned) {
                status = "点击领取";
                colour = {255, 226, 120};
            }
            d.text(claim_names[i], text_x, y - 24,
                   {24, earned ? engine::white : engine::Rgb{150, 162, 196}, alpha,
                    engine::Align::start, engine::Align::centre});
            d.text(status, text_x, y + 20,
                   {20, colour, alpha, engine::Align::start, engine::Align::centre});
        }
    }
};

// Each tile kind must be named "chengjiu_" plus the key it passes here, because build() finds it
// by that name. A new level needs its own such pair to appear on the page.
struct chengjiu_beginning : chengjiu_tile {
    chengjiu_beginning() : chengjiu_tile(tile_data("beginning")) {}
};
CRYSTAL_KIND(chengjiu_beginning, chengjiu_parents, "spr_chengjiu_tile");
struct chengjiu_origin : chengjiu_tile {
    chengjiu_origin() : chengjiu_tile(tile_data("origin")) {}
};
CRYSTAL_KIND(chengjiu_origin, chengjiu_parents, "spr_chengjiu_tile");
struct chengjiu_neon : chengjiu_tile {
    chengjiu_neon() : chengjiu_tile(tile_data("neon")) {}
};
CRYSTAL_KIND(chengjiu_neon, chengjiu_parents, "spr_chengjiu_tile");
struct chengjiu_memories : chengjiu_tile {
    chengjiu_memories() : chengjiu_tile(tile_data("memories")) {}
};
CRYSTAL_KIND(chengjiu_memories, chengjiu_parents, "spr_chengjiu_tile");
struct chengjiu_story : chengjiu_tile {
    chengjiu_story() : chengjiu_tile(tile_data("story")) {}
};
CRYSTAL_KIND(chengjiu_story, chengjiu_parents, "spr_chengjiu_tile");
struct chengjiu_ball : chengjiu_tile {
    chengjiu_ball() : chengjiu_tile(tile_data("ball")) {}
};
CRYSTAL_KIND(chengjiu_ball, chengjiu_parents, "spr_chengjiu_tile");

// Holds the page shown and builds it; timer 0 turns forward, timer 1 back.
struct chengjiu_init : engine::Entity {
    // The page number, 1 or 2, compared with each level's tile.page. The arrows also read it to
    // dim themselves.
    double shunxu = 1;
    void on_create() override {
        shunxu = 1;
        build();
    }
    void on_timer(int n) override {
        // The last page, 2, is also written into the page label and the right arrow's test; adding
        // a page means changing all three. At either end the number stays put, but the page is
        // still cleared and rebuilt.
        if (n == 0 && shunxu < 2) shunxu += 1;
        if (n == 1 && shunxu > 1) shunxu -= 1;
        if (n != 0 && n != 1) return;
        // Has to come before build(), which adds tiles without looking for old ones; the other way
        // round the new page would be removed too.
        world().remove_all<chengjiu_parents>();
        build();
    }
    void on_draw(engine::DrawList& d) override {
        const state::GameState& gs = state::g();
        const engine::Rgb soft{190, 232, 240};
        d.text("第 " + std::to_string(engine::clamp_int(shunxu)) + " / 2 页", 1230, 30,
               {24, engine::white, 1, engine::Align::end, engine::Align::centre});
        // Counts are read from GameState on every draw, so a claim shows in this line without
        // rebuilding the page.
        auto whole = [](double v) { return std::to_string(engine::clamp_int(v)); };
        d.text("碎片  猛男 " + whole(gs.steaks_xianbei) + "  彩虹猫 " +
                   whole(gs.steaks_rainbowcat) + "  梦魇 " + whole(gs.steaks_nightmare),
               1230, 66, {19, soft, 1, engine::Align::end, engine::Align::centre});
        d.text("点击卡片领取奖励", 122, 30,
               {20, soft, 1, engine::Align::start, engine::Align::centre});
        d.text("每项成就奖励 1 个碎片", 122, 64,
               {19, soft, 1, engine::Align::start, engine::Align::centre});
    }
    void describe(engine::Fields& f) override { f.add("shunxu", shunxu); }

  private:
    // Places the tiles of the current page in one column at x 641, each at its level's own height.
    // A level without a matching tile kind is skipped.
    void build() {
        engine::World& w = world();
        for (const play::Level* l : play::levels()) {
            if (l->tile.page != shunxu) continue;
            if (const engine::KindInfo* k = engine::Kinds::find("chengjiu_" + std::string(l->key)))
                w.create(*k, 641, l->tile.y);
        }
    }
};
CRYSTAL_KIND(chengjiu_init, engine::Entity);

struct chengjiu_button_right : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override {
        // Only arms the timer; the turn itself happens in chengjiu_init::on_timer.
        if (auto* init = world().first<chengjiu_init>()) init->timers[0] = 1;
    }
    void on_step() override {
        const auto* init = world().first<chengjiu_init>();
        // Worked out anew each step, so the arrow follows the page. On the last page it is dimmed
        // but still takes presses, which just rebuild that page.
        alpha = init && init->shunxu >= 2 ? 0.35 : 1;
    }
};
CRYSTAL_KIND(chengjiu_button_right, engine::Entity, "spr_chengjiu_arrow");

struct chengjiu_button_left : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override {
        // Timer 1 is the backward turn, the counterpart of the right arrow's timer 0.
        if (auto* init = world().first<chengjiu_init>()) init->timers[1] = 1;
    }
    void on_step() override {
        const auto* init = world().first<chengjiu_init>();
        alpha = init && init->shunxu <= 1 ? 0.35 : 1;
    }
};
CRYSTAL_KIND(chengjiu_button_left, engine::Entity, "spr_chengjiu_arrow");

struct chengjiu_title : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        // The picture goes first so that the title text lies over it.
        draw_self(d);
        d.text("成就", x, y,
               {40, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(chengjiu_title, engine::Entity, "spr_page_title");

}  // namespace menus
