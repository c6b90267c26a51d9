// The achievements page: the page chooser, one tile per level with its three claims, the
// markers of claimed rewards and the page arrows.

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

using Claim = state::Value state::LevelRecord::*;

// Both fields are pointers to members of LevelRecord. Reading one takes two steps: the pointer
// picks a Value out of a level's record, and that Value then indexes the game state. One table
// therefore serves every level.
struct Achievement {
    Claim earned;
    // Set to 1 when the reward is paid, which keeps a later press from paying it again.
    Claim claimed;
};

// Complete, diamond and crown, in the order a press claims them.
constexpr Achievement achievements[3] = {
    {&state::LevelRecord::done, &state::LevelRecord::ac_done},
    {&state::LevelRecord::diamond, &state::LevelRecord::ac_diamond},
    {&state::LevelRecord::crown, &state::LevelRecord::ac_crown},
};

// Where each claim's marker sits, from the tile's position.
constexpr double marker_dx[3] = {-157, 120, 378};
constexpr double marker_dy = -2;
// Same order as the achievements table and marker_dx; index i must mean the same claim in all
// three.
const char* const claim_names[3] = {"通关", "钻石", "皇冠"};

}  // namespace

// Common parent of tiles and markers, so a page turn can clear both with one remove_all. The page
// holder, arrows and title derive from Entity instead and stay.
CRYSTAL_KIND(chengjiu_parents, engine::Entity);

// A claimed reward's marker fades in to 0.6 and stays.
struct chengjiu_marker : chengjiu_parents {
    // Chosen in the constructors below and copied to frame on each step.
    int art_frame = 0;
    void on_create() override {
        frame_speed = 0;
        alpha = 0;
        depth = -1;
    }
    // From 0, steps of 0.05 take about twelve steps to reach 0.6; the second test then pins the
    // value so rounding cannot leave it slightly over.
    void on_step() override {
        frame = art_frame;
        if (engine::below(alpha, 0.6)) alpha += 0.05;
        if (engine::reached(alpha, 0.6)) alpha = 0.6;
    }
};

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

// Takes the tile's position and adds the claim's offset: claim 0 of a tile at (641, 390) lands at
// (484, 388). The index must be 0 to 2, since it is used on marker_dx before the switch.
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

// Call right after creating the tile, once its position is set. The pointer is kept, so the Level
// must outlive the tile. Rewards claimed earlier get their markers back here.
void chengjiu_tile::show(const play::Level& l) {
    level = &l;
    for (int i = 0; i < 3; ++i)
        if (claimed(i)) place_marker(world(), i, x, y);
}

// False while no level is set, so an unfilled tile has nothing to claim.
bool chengjiu_tile::earned(int i) const {
    return level && state::g()[level->record.*achievements[i].earned] == 1;
}

bool chengjiu_tile::claimed(int i) const {
    return level && state::g()[level->record.*achievements[i].claimed] == 1;
}

// One press pays every reward that is earned and not yet claimed. With complete and diamond earned
// but only complete claimed, it adds one marker and one fragment, for the diamond.
void chengjiu_tile::on_left_press_self() {
    state::GameState& gs = state::g();
    for (int i = 0; level && i < 3; ++i) {
        if (!earned(i) || claimed(i)) continue;
        place_marker(world(), i, x, y);
        gs[level->record.*achievements[i].claimed] = 1;
        // A level without a fragment counter still has its claim marked, but no count rises.
        if (level->tile.fragments) gs.*level->tile.fragments += 1;
    }
    // After the loop, so one call follows all the claims of this press.
    state::Save();
}

void chengjiu_tile::on_draw(engine::DrawList& d) {
    draw_self(d);
    if (!level) return;
    d.text(std::string(level->name), x - 400, y - 22,
           {40, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    d.text(std::string("奖励：") + std::string(level->tile.reward), x - 400, y + 30,
           {19, engine::Rgb{170, 226, 236}, alpha, engine::Align::centre, engine::Align::centre});
    // Looked up once for the three claims; if the sprite is absent, draw_claim leaves out the
    // icons and still writes the texts.
    const engine::Sprite* icons = world().sprite("spr_chengjiu_icon");
    for (int i = 0; i < 3; ++i) draw_claim(d, icons, i);
}

void chengjiu_tile::draw_claim(engine::DrawList& d, const engine::Sprite* icons, int i) const {
    const bool got = earned(i);
    // Greyed until earned; the claim's marker rings the slot without hiding the icon.
    if (icons) {
        engine::SpriteDraw icon;
        icon.sprite = icons;
        // Frames 0 to 2 are the earned icons and 3 to 5 their grey versions, so the diamond uses 1
        // or 4.
        icon.frame = got ? i : i + 3;
        icon.x = x + marker_dx[i];
        icon.y = y + marker_dy;
        icon.alpha = alpha;
        d.sprite(icon);
    }
    // Clear of the slot and its marker, and of the tile's frame on the right.
    const double text_x = x + marker_dx[i] + 56;
    const char* status = "未达成";
    engine::Rgb colour{128, 146, 186};
    // Tested before earned, because a claimed reward is normally earned too and would otherwise
    // still invite a press.
    if (claimed(i)) {
        status = "已领取 +1";
        colour = {150, 250, 214};
    } else if (got) {
        status = "点击领取";
        colour = {255, 226, 120};
    }
    d.text(claim_names[i], text_x, y - 24,
           {24, got ? engine::white : engine::Rgb{150, 162, 196}, alpha, engine::Align::start,
            engine::Align::centre});
    d.text(status, text_x, y + 20,
           {20, colour, alpha, engine::Align::start, engine::Align::centre});
}

CRYSTAL_KIND(chengjiu_tile, chengjiu_parents, "spr_chengjiu_tile");

// Holds the page shown and builds it; timer 0 turns forward, timer 1 back.
struct chengjiu_init : engine::Entity {
    // The page number, kept at 1 or 2 by on_timer and compared directly with each level's
    // tile.page.
    double shunxu = 1;
    void on_create() override {
        shunxu = 1;
        build();
    }
    // The page changes first, then the old tiles and markers go, then the new ones are built;
    // removing after building would take the new ones as well. At either end the number stays put
    // but the page is still rebuilt, and its markers fade in afresh.
    void on_timer(int n) override {
        if (n == 0 && shunxu < 2) shunxu += 1;
        if (n == 1 && shunxu > 1) shunxu -= 1;
        if (n != 0 && n != 1) return;
        world().remove_all<chengjiu_parents>();
        build();
    }
    void on_draw(engine::DrawList& d) override {
        const state::GameState& gs = state::g();
        const engine::Rgb soft{190, 232, 240};
        // Converted to int first, since to_string on a double would print 1.000000.
        d.text("第 " + std::to_string(engine::clamp_int(shunxu)) + " / 2 页", 1230, 30,
               {24, engine::white, 1, engine::Align::end, engine::Align::centre});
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
    // Tiles share one x and take their height from the level. A level whose tile.page is neither 1
    // nor 2 never appears.
    void build() {
        engine::World& w = world();
        for (const play::Level* l : play::levels())
            if (l->tile.page == shunxu) w.create<chengjiu_tile>(641, l->tile.y).show(*l);
    }
};
CRYSTAL_KIND(chengjiu_init, engine::Entity);

// A press only arms timer 0 of the page holder, which does the turning in its own on_timer.
// Without a holder the press does nothing.
struct chengjiu_button_right : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override {
        if (auto* init = world().first<chengjiu_init>()) init->timers[0] = 1;
    }
    void on_step() override {
        const auto* init = world().first<chengjiu_init>();
        // Dimming is only a sign that this is the last page: a press still arms the timer, and the
        // bound in on_timer holds the page at 2.
        alpha = init && init->shunxu >= 2 ? 0.35 : 1;
    }
};
CRYSTAL_KIND(chengjiu_button_right, engine::Entity, "spr_chengjiu_arrow");

// Counterpart of the right arrow, using timer 1 and dimming on page 1.
struct chengjiu_button_left : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_left_press_self() override {
        if (auto* init = world().first<chengjiu_init>()) init->timers[1] = 1;
    }
    void on_step() override {
        const auto* init = world().first<chengjiu_init>();
        alpha = init && init->shunxu <= 1 ? 0.35 : 1;
    }
};
CRYSTAL_KIND(chengjiu_button_left, engine::Entity, "spr_chengjiu_arrow");

// The caption is centred on the entity's own position and shares its alpha, so it moves and fades
// with the picture.
struct chengjiu_title : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("成就", x, y,
               {40, engine::white, alpha, engine::Align::centre, engine::Align::centre});
    }
};
CRYSTAL_KIND(chengjiu_title, engine::Entity, "spr_page_title");

}  // namespace menus
