// Every piece of content loads and hangs together: layouts, sprite tables, pictures, kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/game_setup.h"
#include "engine/world.h"
#include "play/road.h"
#include "state/room_order.h"

namespace {

const engine::Assets& assets() {
    static engine::Assets a = [] {
        engine::Assets loaded;
        app::load_assets(loaded);
        return loaded;
    }();
    return a;
}

int placed(const engine::Layout& l, const std::string& kind) {
    int n = 0;
    for (const auto& p : l.placements) n += p.kind == kind;
    return n;
}

TEST(Content, EveryRoomOfTheOrderHasALayoutThatLoads) {
    ASSERT_NO_THROW(assets());
    for (const auto& room : assets().rooms.all())
        EXPECT_TRUE(assets().layouts.count(room.name)) << room.name;
}

TEST(Content, EveryLaidOutPlayRoomHoldsOnePlacedCrystal) {
    for (const auto& [room, layout] : assets().layouts) {
        // A room whose level is not built yet may hold only the skin picker: no road, no crystal.
        const bool built =
            std::any_of(layout.placements.begin(), layout.placements.end(), [](const auto& p) {
                const engine::KindInfo* k = engine::Kinds::find(p.kind);
                return p.kind.starts_with("game_crystal") ||
                       (k && k->is_a(engine::kind_info<play::road>()));
            });
        if (!built) continue;
        const bool practice = room.find("_trymode") != std::string::npos;
        const bool play =
            !practice && (room.starts_with("room_level_") || room.starts_with("room_challenge_"));
        const int crystals = placed(layout, "game_crystal");
        if (play) {
            EXPECT_EQ(crystals, 1) << room;
        } else if (practice) {
            EXPECT_EQ(placed(layout, "game_crystal_trymode"), 1) << room;
        } else if (room != "room_test") {
            EXPECT_EQ(crystals, 0) << room << ": a menu room spawns no crystal";
        }
    }
}

TEST(Content, EveryKindsSpriteExistsAndEveryPictureFileIsThere) {
    for (const engine::KindInfo* k : engine::Kinds::all()) {
        if (k->sprite.empty()) continue;
        EXPECT_NE(assets().sprites.find(k->sprite), nullptr) << k->name << " wears " << k->sprite;
    }
    const std::string dir = std::string(CRYSTAL_ASSET_DIR) + "/sprites/";
    for (const auto& [name, sprite] : assets().sprites.all()) {
        EXPECT_EQ(sprite.files.size(), static_cast<std::size_t>(sprite.frames)) << name;
        for (const auto& file : sprite.files)
            EXPECT_TRUE(std::filesystem::exists(dir + file)) << name << ": " << file;
    }
}

TEST(Content, EveryLevelChainStandsTogetherInRoomOrder) {
    const auto& order = assets().rooms;
    const std::pair<const char*, int> chains[] = {
        {"room_level_beginning_", 5},   {"room_level_origin_", 5},
        {"room_level_neon_", 2},        {"room_level_ball_", 2},
        {"room_level_memories_", 4},    {"room_level_story_", 6},
        {"room_level_sky_", 2},         {"room_level_starrysky_", 2},
        {"room_challenge_dark_1_", 5},  {"room_challenge_dark_2_", 5},
        {"room_challenge_dark_3_", 3},  {"room_challenge_speed_1_", 2},
        {"room_challenge_speed_2_", 2}, {"room_challenge_speed_3_", 5},
    };
    for (auto [prefix, rooms] : chains)
        for (int i = 1; i < rooms; ++i) {
            const std::string room = prefix + std::to_string(i);
            ASSERT_NE(order.next(room), nullptr) << room;
            EXPECT_EQ(order.next(room)->name, prefix + std::to_string(i + 1));
        }
    EXPECT_EQ(order.all().front().name, state::first_room);
}

}  // namespace
