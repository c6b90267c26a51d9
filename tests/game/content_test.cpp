// Every piece of content loads and hangs together: layouts, sprite tables, pictures, kinds.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "engine/error.h"
#include "engine/world.h"
#include "levels/scheme.h"
#include "menus/level_select.h"
#include "play/level.h"
#include "play/road.h"
#include "state/room_order.h"
#include "tests/game/sim_fixture.h"

namespace {

// Loaded by the first test that asks, never while tests register: a typo in a content file
// fails the tests that load content, naming its place, and leaves the others to run.
const engine::Assets& assets() {
    static engine::Assets a = [] {
        engine::Assets loaded;
        app::load_assets(loaded);
        return loaded;
    }();
    return a;
}

// Counts exact matches of the kind name, each comparison adding 0 or 1. Asking for "game_crystal"
// therefore leaves out a "game_crystal_trymode", which lets the crystal test below count the two
// apart.
int placed(const engine::Layout& l, const std::string& kind) {
    int n = 0;
    for (const auto& p : l.placements) n += p.kind == kind;
    return n;
}

TEST(Content, EveryRoomOfTheOrderHasALayoutThatLoads) {
    try {
        assets();
    } catch (const engine::LoadError& e) {
        for (const std::string& fault : e.faults) ADD_FAILURE() << fault;
        return;
    }
    for (const auto& room : assets().rooms.all())
        EXPECT_TRUE(assets().layouts.count(room.name)) << room.name;
}

// The game's content with two rooms spoilt, in a scratch folder of links of this process's
// own: the fixture level's test program runs the same test at the same time.
struct SpoiltContent {
    std::string path =
        ::testing::TempDir() + "crystal_spoilt_content_" + std::to_string(::getpid());
    SpoiltContent() {
        namespace fs = std::filesystem;
        const fs::path from = CRYSTAL_ASSET_DIR;
        fs::remove_all(path);
        fs::create_directories(path + "/rooms");
        for (const char* d : {"sprites", "paths"})
            fs::create_directory_symlink(from / d, path + "/" + d);
        for (const auto& f : fs::directory_iterator(from / "rooms"))
            fs::create_symlink(f.path(), path + "/rooms/" + f.path().filename().string());
        spoil("room_level_beginning_2.room", "game_crystl 620 530\n");
        spoil("room_level_neon_1.room", "road_neon_2 1 2 sx=wide\nroad_neon_2 1\n");
    }
    ~SpoiltContent() { std::filesystem::remove_all(path); }
    // Appends lines to a copy of the room's layout.
    void spoil(const std::string& room, const std::string& lines) const {
        const std::string file = path + "/rooms/" + room;
        std::ifstream in(std::string(CRYSTAL_ASSET_DIR) + "/rooms/" + room);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(file);
        std::ofstream(file) << text << lines;
    }
    int line_after_the_last_of(const std::string& room) const {
        std::ifstream in(std::string(CRYSTAL_ASSET_DIR) + "/rooms/" + room);
        const std::string text(std::istreambuf_iterator<char>(in), {});
        return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    }
    // This test program run on the spoilt content: its exit status and what it printed.
    std::pair<int, std::string> run(const std::string& args) const {
        const std::string cmd = "CRYSTAL_ASSET_DIR='" + path + "' /proc/" +
                                std::to_string(::getpid()) + "/exe " + args + " 2>&1";
        std::string out;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return {-1, ""};
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        return {::pclose(p), out};
    }
};

// A typo in a layout is found when the tests run, not when they are listed: every test is
// still listed, and the test that loads the content fails naming every bad line's place.
TEST(Content, ATypoFailsTheLoadingTestWithEveryPlaceAndLeavesTheListWhole) {
    SpoiltContent content;
    const auto [listed, list] = content.run("--gtest_list_tests");
    EXPECT_EQ(listed, 0) << list;
    EXPECT_NE(list.find("RunsItsStagesToTheirEndWithoutAFaultAndOffersAWayOut"), std::string::npos)
        << list;
    const auto [failed, said] =
        content.run("--gtest_filter=Content.EveryRoomOfTheOrderHasALayoutThatLoads");
    EXPECT_NE(failed, 0) << said;
    const int beginning = content.line_after_the_last_of("room_level_beginning_2.room");
    const int neon = content.line_after_the_last_of("room_level_neon_1.room");
    for (const std::string& fault :
         {"room_level_beginning_2.room:" + std::to_string(beginning) +
              ": unknown kind 'game_crystl'",
          "room_level_neon_1.room:" + std::to_string(neon) +
              ": kind 'road_neon_2' has no value 'sx' that takes 'wide'",
          "room_level_neon_1.room:" + std::to_string(neon + 1) + ": expected: kind x y"})
        EXPECT_NE(said.find(fault), std::string::npos) << fault << " not in:\n" << said;
}

TEST(Content, EveryLaidOutPlayRoomHoldsOnePlacedCrystal) {
    for (const auto& [room, layout] : assets().layouts) {
        // A room whose level is not built yet may hold only the skin picker: no road, no crystal.
        const bool built =
            std::any_of(layout.placements.begin(), layout.placements.end(), [](const auto& p) {
                // The lookup can come back null for a name it does not know, so the name prefix is
                // tried first and is_a is reached only behind the null check.
                const engine::KindInfo* k = engine::Kinds::find(p.kind);
                return p.kind.starts_with("game_crystal") ||
                       (k && k->is_a(engine::kind_info<play::road>()));
            });
        if (!built) continue;
        const bool practice = room.find("_trymode") != std::string::npos;
        // Practice rooms are taken out before the prefixes are tested; one whose name also starts
        // with "room_level_" would otherwise be asked for a plain game_crystal.
        const bool play =
            !practice && (room.starts_with("room_level_") || room.starts_with("room_challenge_"));
        const int crystals = placed(layout, "game_crystal");
        if (play) {
            EXPECT_EQ(crystals, 1) << room;
        } else if (practice) {
            EXPECT_EQ(placed(layout, "game_crystal_trymode"), 1) << room;
        } else if (room != "room_test") {
            // By its name room_test is neither a play nor a practice room, yet the crystal tests
            // play in it, so it is exempt from the menu rule.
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
        // A sprite that announces 4 frames but lists 3 files fails here; the loop below then looks
        // for the listed files on disk.
        EXPECT_EQ(sprite.files.size(), static_cast<std::size_t>(sprite.frames)) << name;
        for (const auto& file : sprite.files)
            EXPECT_TRUE(std::filesystem::exists(dir + file)) << name << ": " << file;
    }
}

// Two kinds under one name: layouts would get the first, typed code the second.
TEST(Content, EveryKindIsRegisteredOnceUnderANameOfItsOwn) {
    EXPECT_EQ(engine::Kinds::refused(), std::vector<std::string>{});
}

TEST(Content, EveryChainStandsTogetherInRoomOrder) {
    const auto& order = assets().rooms;
    // Neighbours are compared in pairs: a chain of rooms a, b, c checks a to b, then b to c. A
    // chain of one room has nothing to compare.
    for (const play::Chain* c : play::chains())
        for (std::size_t i = 1; i < c->rooms.size(); ++i) {
            // Must be an ASSERT, because the next line dereferences the same result.
            ASSERT_NE(order.next(c->rooms[i - 1]), nullptr) << c->rooms[i - 1];
            EXPECT_EQ(order.next(c->rooms[i - 1])->name, c->rooms[i]);
        }
    EXPECT_EQ(order.all().front().name, state::first_room);
}

TEST(Content, EveryLevelHasItsOwnCodeKeyNameAndFirstRoom) {
    std::set<int> codes;
    std::set<std::string_view> keys, names;
    for (const play::Level* l : play::levels()) {
        EXPECT_TRUE(codes.insert(l->code).second) << l->key;
        EXPECT_TRUE(keys.insert(l->key).second) << l->key;
        EXPECT_TRUE(names.insert(l->name).second) << l->key;
        ASSERT_FALSE(l->chain.rooms.empty()) << l->key;
        EXPECT_EQ(play::level_by_code(l->code), l);
        for (const play::Checkpoint& cp : l->checkpoints)
            EXPECT_EQ(play::level_of_room(cp.room), l) << cp.number;
        for (const play::Chain* c : {&l->chain, &l->practice})
            for (const play::Entry& e : c->entries)
                EXPECT_EQ(play::level_of_room(e.room), l) << e.room;
    }
    // -1 is a challenge run and 0 no run; the game's own eight levels hold 1 to 8.
    EXPECT_GE(*codes.begin(), 1);
    const std::set<int> own = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_TRUE(std::includes(codes.begin(), codes.end(), own.begin(), own.end()));
}

// The carousel's cards and the achievements pages' places are the descriptors' to claim: each
// claimed by one level at most, within the carousel (its last card is the coming-soon card)
// and the two pages, and a tile pays some skin's fragments.
TEST(Content, EveryCardAndTileSlotIsClaimedOnce) {
    std::set<int> cards;
    std::set<std::pair<int, double>> tiles;
    for (const play::Level* l : play::levels()) {
        if (l->card.index >= 0) {
            EXPECT_LT(l->card.index, menus::coming_soon_card) << l->key;
            EXPECT_TRUE(cards.insert(l->card.index).second) << l->key << ": card taken";
        }
        EXPECT_LT(l->card.opens, menus::card_count) << l->key;
        if (l->tile.page < 0) continue;
        EXPECT_TRUE(l->tile.page == 1 || l->tile.page == 2) << l->key;
        EXPECT_NE(l->tile.fragments, nullptr) << l->key;
        EXPECT_TRUE(tiles.insert({l->tile.page, l->tile.y}).second) << l->key << ": tile taken";
    }
}

// --- playing every built room ---

struct PlayRoom {
    std::string room;
    int lech;  // -1 for a course
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PlayRoom. Failures then show the room name.
void PrintTo(const PlayRoom& p, std::ostream* os) {
    *os << p.room;
}

// From the descriptors alone: their layouts are read when the tests run.
std::vector<PlayRoom> play_rooms() {
    std::vector<PlayRoom> out;
    for (const play::Level* l : play::levels())
        for (const play::Chain* c : {&l->chain, &l->practice})
            for (const std::string& r : c->rooms) out.push_back({r, l->code});
    for (const play::Course* c : play::courses())
        for (const std::string& r : c->chain.rooms) out.push_back({r, -1});
    return out;
}

// Rooms whose way out only comes as they are played (the memories switch room makes its room
// switch in its fourth phase, and its speed course copy its end; the last ladder of the third
// speed course brings its end with the switches); their routes walk them to it.
bool way_out_comes_with_play(const std::string& room) {
    return room == "room_level_memories_2" || room == "room_challenge_speed_2_2" ||
           room == "room_challenge_speed_3_5";
}

// Accepts a kind by descent from the next button or by the start of its name, so marker kinds
// outside that family count as well.
bool is_way_out(const engine::KindInfo& k) {
    return k.is_a(engine::kind_info<play::button_next_parents>()) || k.name.starts_with("next_") ||
           k.name.starts_with("button_end");
}

// True as soon as one level_init still has stages due; a world without any level_init counts as
// finished.
bool stages_pending(engine::World& w) {
    for (levels::level_init* init : w.each<levels::level_init>())
        if (init->stages_due()) return true;
    return false;
}

class BuiltRoom : public ::testing::TestWithParam<PlayRoom> {};

// Each play room, left alone after its skin picker, runs its stage chains to their end (or a
// few minutes of play) without a content fault, and offers a way out at some point.
TEST_P(BuiltRoom, RunsItsStagesToTheirEndWithoutAFaultAndOffersAWayOut) {
    const PlayRoom& p = GetParam();
    const bool practice = p.room.find("_trymode") != std::string::npos;
    ASSERT_EQ(
        placed(assets().layouts.at(p.room), practice ? "game_crystal_trymode" : "game_crystal"), 1)
        << p.room << " is not built";
    test::SaveDir dir;
    auto s = test::level_room(dir, p.room, p.lech);
    s->frame();
    if (auto* confirm = s->world().first(test::kind("skins_complete"))) {
        test::click(*s, confirm->x, confirm->y);
    }
    bool way_out = false;
    for (const auto& placed : assets().layouts.at(p.room).placements)
        way_out = way_out || is_way_out(test::kind(placed.kind.c_str()));
    constexpr long at_least = 300, at_most = 5000;
    for (long f = 0; f < at_most && (f < at_least || stages_pending(s->world())); ++f) {
        s->frame();
        for (engine::Entity* e : s->world().all()) way_out = way_out || is_way_out(e->kind());
    }
    EXPECT_FALSE(stages_pending(s->world())) << "stage chains still running after " << at_most;
    EXPECT_TRUE(way_out || way_out_comes_with_play(p.room))
        << p.room << " has no next button, next marker or end marker";
    const auto faults = engine::take_content_faults();
    EXPECT_TRUE(faults.empty()) << faults.front();
}

INSTANTIATE_TEST_SUITE_P(Every, BuiltRoom, ::testing::ValuesIn(play_rooms()),
                         [](const auto& info) { return info.param.room; });

}  // namespace
