// How the level rooms read to a player, checked on rendered frames and in the world: the
// practice crystal is as easy to find as the play crystal, a pickup's shards settle below the
// road as a faint glint while a death's stay, and a frozen checkpoint room shows its picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "play/crystal.h"
#include "play/practice.h"
#include "play/road.h"
#include "tests/game/screen_shots.h"
#include "tests/game/sim_fixture.h"
#include "tests/platform/pictures.h"

namespace {

using engine::Rgb;

using test::brightness;
using test::shot;

double luminance(Rgb c) {
    auto lin = [](std::uint8_t v) {
        const double x = v / 255.0;
        return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Box {
    double left, top, right, bottom;
};

// The field rectangles of the opaque, unturned, rectangular road pieces in the room.
std::vector<Box> road_boxes(sim::Sim& s) {
    std::vector<Box> out;
    for (play::road* r : s.world().each<play::road>()) {
        const engine::Sprite* sp = r->sprite();
        if (!sp || !r->visible || r->alpha < 0.999 || r->angle != 0 || sp->shapes.size() != 1 ||
            sp->shapes.front().type != engine::Shape::Type::rect)
            continue;
        const auto& sh = sp->shapes.front();
        const double x1 = r->x + (sh.a.x - sp->origin_x) * r->sx;
        const double x2 = r->x + (sh.b.x - sp->origin_x) * r->sx;
        const double y1 = r->y + (sh.a.y - sp->origin_y) * r->sy;
        const double y2 = r->y + (sh.b.y - sp->origin_y) * r->sy;
        out.push_back({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
    }
    return out;
}

// The road's outline against the backdrop beside it: at the middle of every edge of every
// opaque rectangular piece, the rim just outside the edge against the backdrop 30 px further
// out, where no piece lies within 25 px. The median of those ratios, and how many.
std::pair<double, int> outline_contrast(sim::Sim& s, const pictures::Image& img) {
    const std::vector<Box> boxes = road_boxes(s);
    auto clear = [&](double x, double y) {
        if (x < 2 || y < 2 || x > 1277 || y > 717) return false;
        for (const Box& b : boxes)
            if (x > b.left - 25 && x < b.right + 25 && y > b.top - 25 && y < b.bottom + 25)
                return false;
        return true;
    };
    auto covered = [&](double x, double y) {
        for (const Box& b : boxes)
            if (x >= b.left && x <= b.right && y >= b.top && y <= b.bottom) return true;
        return false;
    };
    std::vector<double> ratios;
    for (const Box& b : boxes) {
        const double mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
        const struct {
            double rx, ry, bx, by;
        } sides[] = {{mx, b.top - 2, mx, b.top - 32},
                     {mx, b.bottom + 2, mx, b.bottom + 32},
                     {b.left - 2, my, b.left - 32, my},
                     {b.right + 2, my, b.right + 32, my}};
        for (const auto& side : sides) {
            if (covered(side.rx, side.ry) || !clear(side.bx, side.by)) continue;
            ratios.push_back(
                contrast(img.at(static_cast<int>(side.rx), static_cast<int>(side.ry)),
                         img.at(static_cast<int>(side.bx), static_cast<int>(side.by))));
        }
    }
    if (ratios.empty()) return {0, 0};
    std::sort(ratios.begin(), ratios.end());
    return {ratios[ratios.size() / 2], static_cast<int>(ratios.size())};
}

// The practice crystal's ring (radius 24 around it, ticks on its four axes) is white on the road
// and a saturated red off it, on the origin practice room's night as on its road; its picture is
// drawn half as large again as its hit area, which stays the play crystal's.
TEST(LevelLooks, ThePracticeCrystalShowsARingWhiteOnTheRoadAndRedOffIt) {
    struct Spot {
        const char* where;
        double x, y;
        bool on_road;
    };
    const Spot spots[] = {{"on the road", 640, 340, true},
                          {"on the night", 300, 120, false},
                          {"on the night low down", 520, 470, false}};
    for (const Spot& p : spots) {
        test::SaveDir dir;
        auto s = test::level_room(dir, "room_level_origin_trymode_1", 2);
        s->world().input().move(p.x, p.y);
        s->run_until(4);
        const auto* c = s->world().first<play::game_crystal_trymode>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->on_road(), p.on_road) << p.where;
        const pictures::Image img = shot(*s, std::string("practice_") + (p.on_road ? "on" : "off"));
        const int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);
        const Rgb ring = img.at(cx + 17, cy + 17), tick = img.at(cx, cy - 28);
        if (p.on_road) {
            EXPECT_GT(brightness(ring), 3 * 235) << p.where << ": white ring " << ring;
        } else {
            EXPECT_GT(ring.r, 200) << p.where << ": red ring " << ring;
            EXPECT_LT(ring.g, 110) << ring;
            EXPECT_GT(tick.r, 200) << p.where << ": red tick " << tick;
            // The white edge keeps the red apart from any backdrop.
            EXPECT_GT(brightness(img.at(cx + 18, cy + 18)), 3 * 200) << img.at(cx + 18, cy + 18);
        }
        // The picture: drawn larger than the hit area (14 px from the centre to the top point).
        bool big = false;
        for (const auto& cmd : s->world().draw_list().commands)
            if (const auto* sd = std::get_if<engine::SpriteDraw>(&cmd))
                if (sd->sprite == c->sprite())
                    big = sd->sx == play::game_crystal_trymode::drawn_scale && sd->tint == c->tint;
        EXPECT_TRUE(big) << p.where;
        EXPECT_EQ(c->sx, 1) << "the hit area keeps its size";
    }
}

// Every practice room says what practice is in the same words at the same place, once, over
// the road and whatever lies on it.
TEST(LevelLooks, EveryPracticeRoomShowsItsHintInOnePlace) {
    const struct {
        const char* room;
        double lech;
    } rooms[] = {{"room_level_beginning_trymode", 1},  {"room_level_origin_trymode_1", 2},
                 {"room_level_neon_trymode_1", 3},     {"room_level_ball_trymode_1", 4},
                 {"room_level_memories_trymode_1", 5}, {"room_level_memories_trymode_3", 5},
                 {"room_level_story_trymode_1", 6}};
    const std::string hint = "练习模式：离开道路时水晶变红，但不会碎";
    std::optional<std::pair<double, double>> place;
    for (const auto& r : rooms) {
        test::SaveDir dir;
        auto s = test::level_room(dir, r.room, r.lech);
        s->run_until(5);
        int shown = 0;
        for (const auto& cmd : s->world().draw_list().commands)
            if (const auto* t = std::get_if<engine::TextDraw>(&cmd); t && t->text == hint) {
                ++shown;
                if (!place) place.emplace(t->x, t->y);
                EXPECT_EQ(std::make_pair(t->x, t->y), *place) << r.room;
            }
        EXPECT_EQ(shown, 1) << r.room;
    }
    EXPECT_LT(play::game_crystal_trymode::hint_depth, -20) << "over the death pieces";
}

// A diamond's and a checkpoint's shards sink below the road and fade to a glint within two
// seconds; a death's shards stay bright above it.
TEST(LevelLooks, PickupShardsSettleFaintBelowTheRoadWhileDeathShardsStay) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_4", 1);
    s->run_until(5);
    auto* marker = test::first(*s, "button_save");
    ASSERT_NE(marker, nullptr);
    test::put_crystal(*s, marker->x, marker->y);
    s->run_until(7);
    ASSERT_EQ(test::count(*s, "crystal_suipian_1"), 1) << "the checkpoint's burst";
    s->run_until(7 + 60);
    for (int i = 1; i <= 5; ++i) {
        const std::string k = "crystal_suipian_" + std::to_string(i);
        const engine::Entity* e = test::first(*s, k.c_str());
        ASSERT_NE(e, nullptr) << k << " stays for the room";
        EXPECT_GT(e->depth, 60) << k << ": behind the road's glow";
        EXPECT_LE(e->alpha, 0.2) << k;
        EXPECT_GT(e->alpha, 0.05) << k << ": still a glint";
        EXPECT_LT(e->sx, 1) << k;
    }
    play::kill_crystal(s->world());
    s->run_until(7 + 60 + 40);
    int bright = 0;
    for (engine::Entity* e : s->world().each(test::kind("crystal_suipian_1")))
        if (e->alpha == 1 && e->depth < 0) ++bright;
    EXPECT_EQ(bright, 1) << "the death's own shard";
    EXPECT_EQ(test::count(*s, "crystal_suipian_1"), 2);
}

// The results veil covers a bubble that is still around the crystal when the level ends, as
// it covers the crystal itself.
TEST(LevelLooks, TheResultsVeilCoversALeftoverBubble) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_test"));
    s.run_until(4);
    s.world().create(test::kind("paopao"), 640, 360);
    s.world().create(test::kind("tongguan_bgd"), 0, 0);
    s.run_until(6);
    long bubble = -1, veil = -1, at = 0;
    for (const auto& cmd : s.world().draw_list().commands) {
        if (const auto* sd = std::get_if<engine::SpriteDraw>(&cmd)) {
            if (sd->sprite->name == "spr_paopao") bubble = at;
            if (sd->sprite->name == "spr_tongguan_bgd") veil = at;
        }
        ++at;
    }
    ASSERT_GE(bubble, 0);
    ASSERT_GE(veil, 0);
    EXPECT_LT(bubble, veil) << "the bubble is drawn before the veil, under it";
}

// Cloud road is one soft bank: inside it the puffs and the middle they ring are one flat
// colour, with no core or seam where they meet. The sky's first cloud spans 660..960 by
// 160..240.
TEST(LevelLooks, CloudRoadIsOneFlatBankInside) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_sky_1", 7);
    test::script(*s, "5 move 790 622\n7 down\n8 up\n");
    s->run_until(30);
    const pictures::Image img = shot(*s, "cloud_bank");
    const Rgb middle = img.at(810, 200);
    EXPECT_GT(brightness(middle), 3 * 120) << middle << ": a light cloud";
    // Rows through the middle and through the side and lower puffs, where a core would end.
    for (int x = 662; x <= 954; x += 4)
        for (int y : {176, 188, 200, 212, 216, 230})
            EXPECT_TRUE(pictures::near(img.at(x, y), middle, 4))
                << "(" << x << "," << y << ") " << img.at(x, y) << " in a cloud of " << middle;
}

// A challenge card's button stands inside the card's rim (4 px wide, 4 px inside its picture).
TEST(LevelLooks, ChallengeCardButtonsStandInsideTheirCards) {
    test::SaveDir dir;
    sim::Sim s(test::options(dir, "room_challenge"));
    s.run_until(5);
    int buttons = 0;
    for (engine::Entity* card : s.world().all()) {
        const std::string& k = card->kind().name;
        if (k != "challenge_dark" && k != "challenge_speed" && k != "challenge_yaohuang") continue;
        const engine::Sprite& cs = *card->sprite();
        const double rim_left = card->x - cs.origin_x + 8, rim_right = rim_left + cs.width - 16;
        const double rim_top = card->y - cs.origin_y + 8, rim_bottom = rim_top + cs.height - 16;
        for (engine::Entity* b : s.world().all()) {
            const std::string& bk = b->kind().name;
            if ((bk != "challenge_button_dark" && bk != "challenge_button_speed") ||
                std::abs(b->y - card->y) > 60)
                continue;
            ++buttons;
            const engine::Sprite& bs = *b->sprite();
            const double left = b->x - bs.origin_x, right = left + bs.width;
            const double top = b->y - bs.origin_y, bottom = top + bs.height;
            EXPECT_GE(rim_right - right, 20) << bk << " on " << k;
            EXPECT_GE(left - rim_left, 20) << bk << " on " << k;
            EXPECT_GE(rim_bottom - bottom, 12) << bk << " on " << k;
            EXPECT_GE(top - rim_top, 12) << bk << " on " << k;
        }
    }
    EXPECT_EQ(buttons, 3);
}

// After a checkpoint restart the frozen room is seen dimmed behind the resume button, the
// crystal's place is marked, and the resume brings the room back at full brightness.
TEST(LevelLooks, AFrozenCheckpointRoomShowsItsDimmedPictureAndTheResumePoint) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_4", 1,
                              {{"save", 1}, {"save_use", 1}, {"save_tongji", 1}, {"fuhuo", 1}});
    s->run_until(10);
    ASSERT_NE(test::first(*s, "button_save_load"), nullptr);
    const pictures::Image frozen = shot(*s, "checkpoint_frozen");
    const Rgb road_frozen = frozen.at(300, 200), ring = frozen.at(840 + 19, 90);
    EXPECT_GT(road_frozen.g, 60) << road_frozen << ": the road is seen, not a black void";
    EXPECT_GT(brightness(ring), 3 * 150) << ring << ": the resume point's ring";
    test::click(*s, 856, 140);
    s->run_until(s->frame_number() + 10);
    const pictures::Image live = shot(*s, "checkpoint_resumed");
    const Rgb road_live = live.at(300, 200);
    EXPECT_GT(road_live.g, road_frozen.g + 40) << road_live << " against " << road_frozen;
    EXPECT_LT(road_frozen.g, road_live.g * 0.7) << "dimmed";
}

// Every checkpoint room shows a picture while frozen: most of the field differs from the
// room's clear colour, as it does once play resumes.
TEST(LevelLooks, NoCheckpointRoomIsABlackVoidWhileFrozen) {
    const struct {
        const char* room;
        double lech, save, ball_init;
    } rooms[] = {{"room_level_beginning_4", 1, 1, 0}, {"room_level_origin_3", 2, 2, 0},
                 {"room_level_memories_2", 5, 3, 0},  {"room_level_story_4", 6, 5, 0},
                 {"room_level_ball_2", 4, 7, 1},      {"room_level_ball_2", 4, 8, 2}};
    for (const auto& r : rooms) {
        test::SaveDir dir;
        auto s = test::level_room(dir, r.room, r.lech,
                                  {{"save", r.save},
                                   {"save_use", 1},
                                   {"save_tongji", 1},
                                   {"fuhuo", 1},
                                   {"ball_init", r.ball_init}});
        s->run_until(10);
        ASSERT_NE(test::first(*s, "button_save_load"), nullptr) << r.room << " " << r.save;
        const pictures::Image img =
            shot(*s, std::string("frozen_") + r.room + "_" + std::to_string(int(r.save)));
        const Rgb clear = s->world().draw_list().background;
        int drawn = 0, all = 0;
        for (int y = 10; y < 720; y += 40)
            for (int x = 10; x < 1280; x += 40, ++all)
                if (!pictures::near(img.at(x, y), clear, 12)) ++drawn;
        EXPECT_GT(drawn, all * 3 / 4)
            << r.room << " " << r.save << ": " << drawn << " of " << all << " spots show the room";
    }
}

// The road stands out from its backdrop by at least 3:1 in every level: its outline, that is,
// since a face tinted neon's deep blue cannot (the tint and the brightened shade are nearly of
// one lightness).
TEST(LevelLooks, EveryLevelsRoadOutlineStandsOutThreeToOneFromItsBackdrop) {
    const struct {
        const char* room;
        double lech;
        long frame;
    } rooms[] = {{"room_level_beginning_2", 1, 6},         {"room_level_origin_trymode_1", 2, 6},
                 {"room_level_neon_trymode_1", 3, 1000},   {"room_level_neon_trymode_1", 3, 2300},
                 {"room_level_memories_trymode_1", 5, 60}, {"room_level_story_trymode_1", 6, 60},
                 {"room_level_ball_trymode_1", 4, 120},    {"room_level_sky_2", 7, 40},
                 {"room_level_starrysky_2", 8, 40}};
    for (const auto& r : rooms) {
        test::SaveDir dir;
        auto s = test::level_room(dir, r.room, r.lech);
        s->world().input().move(20, 700);
        s->run_until(r.frame);
        const pictures::Image img =
            shot(*s, std::string("outline_") + r.room + "_" + std::to_string(r.frame));
        const auto [median, samples] = outline_contrast(*s, img);
        EXPECT_GE(samples, 3) << r.room << " at " << r.frame << ": edges to measure";
        EXPECT_GE(median, 3.0) << r.room << " at " << r.frame << " over " << samples << " edges";
        std::printf("outline contrast %s @%ld: %.2f over %d edges\n", r.room, r.frame, median,
                    samples);
    }
}

// Neon's blue second phase: a rim wide and light enough to read on the brightened shade.
TEST(LevelLooks, NeonsBlueRoadHasAWideLightRimOnTheBrightShade) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_neon_trymode_1", 3);
    s->world().input().move(20, 700);
    s->run_until(2300);
    const pictures::Image img = shot(*s, "neon_blue_rim");
    // The long piece across the room's middle: its top edge at y 359.
    const Rgb face = img.at(300, 400), backdrop = img.at(300, 330);
    int rim_rows = 0;
    for (int y = 350; y < 362; ++y)
        if (contrast(img.at(300, y), backdrop) >= 3 && contrast(img.at(300, y), face) >= 3)
            ++rim_rows;
    EXPECT_GE(rim_rows, 4) << "face " << face << ", backdrop " << backdrop;
}

// The pieces that keep their own picture's colours (story's pages, neon's white pulse pad,
// origin's pulsing piece) wear the same rim as their level's tinted road.
TEST(LevelLooks, UntintedPiecesWearTheirLevelsRim) {
    const struct {
        const char* room;
        double lech;
        const char* script;
        long frame;
        const char* kind;
    } cases[] = {{"room_level_story_1", 6, "0 move 790 622\n2 down\n3 up\n", 30, "road_story_1"},
                 {"room_level_neon_trymode_1", 3, "0 move 20 700\n", 2750, "road_neon_6"},
                 {"room_level_origin_trymode_1", 2, "0 move 20 700\n", 8, "road_origin_2"}};
    for (const auto& c : cases) {
        test::SaveDir dir;
        auto s = test::level_room(dir, c.room, c.lech);
        test::script(*s, c.script);
        s->run_until(c.frame);
        const pictures::Image img = shot(*s, std::string("untinted_") + c.kind);
        // The rim 2 px above the middle of a piece's top edge, where nothing covers it.
        auto rim_of = [&](const play::road& r) -> std::optional<Rgb> {
            const engine::Sprite* sp = r.sprite();
            if (!sp || r.angle != 0 || r.alpha < 0.999 || sp->shapes.size() != 1) return {};
            const auto& sh = sp->shapes.front();
            const double top =
                r.y + std::min(sh.a.y - sp->origin_y, sh.b.y - sp->origin_y) * std::abs(r.sy);
            const double mid = r.x + ((sh.a.x + sh.b.x) / 2 - sp->origin_x) * r.sx;
            for (const Box& b : road_boxes(*s))
                if (mid >= b.left && mid <= b.right && top - 2 >= b.top && top - 2 <= b.bottom)
                    return {};
            return img.at(static_cast<int>(mid), static_cast<int>(top - 2));
        };
        std::optional<Rgb> own, tinted;
        for (play::road* r : s->world().each<play::road>()) {
            const bool is_case = r->kind().name == c.kind;
            if (is_case && !own) own = rim_of(*r);
            if (!is_case && r->tint != engine::white && !tinted) tinted = rim_of(*r);
        }
        ASSERT_TRUE(own && tinted) << c.kind << ": edges to compare";
        EXPECT_TRUE(pictures::near(*own, *tinted, 14))
            << c.kind << "'s rim " << *own << ", the road's " << *tinted;
        const engine::Entity* piece = test::first(*s, c.kind);
        EXPECT_EQ(piece->tint, engine::white) << c.kind << " keeps its own colours";
    }
}

// Where joined pieces meet, their glow is no brighter than along one piece's edge. The hook of
// the tutorial's second room: a column (145..325, 20..540) over a bottom bar (145..785, 540..690).
TEST(LevelLooks, JoinedPiecesGlowOnceWhereTheyMeet) {
    test::SaveDir dir;
    auto s = test::level_room(dir, "room_level_beginning_2", 1);
    s->run_until(6);
    const pictures::Image img = shot(*s, "glow_joins");
    // Left of the column's edge (x 145) and of the bottom bar's, which meet at y 540; the
    // glow's excess over the backdrop 40 px further left, on the same row.
    auto glow = [&](int x, int y) {
        return brightness(img.at(x, y)) - brightness(img.at(x - 40, y));
    };
    for (int x : {134, 138, 141}) {  // the outer band, both bands
        const int column = glow(x, 480), join = glow(x, 540), bar = glow(x, 600);
        EXPECT_GT(column, 4) << "x " << x << ": a glow at all";
        EXPECT_LE(join, column + 6) << "x " << x << ": join " << join << ", column " << column;
        EXPECT_LE(join, bar + 6) << "x " << x << ": join " << join << ", bar " << bar;
    }
}

}  // namespace
