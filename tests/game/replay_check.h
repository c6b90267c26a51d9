#pragma once
// Plays a recorded run again headless, from its file alone, and holds it to the recording
// frame by frame: the crystal where the recording has it, in the room the recording names.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/sim/runner.h"
#include "engine/kind.h"
#include "engine/text.h"
#include "state/replay_store.h"

namespace test {

// The options and script of a route or a replay file, read as crystal-sim reads them.
inline std::pair<sim::Options, sim::Script> load_script(const std::filesystem::path& file,
                                                        const std::string& save_dir, bool record) {
    const auto text = engine::read_file(file.string());
    EXPECT_TRUE(text) << file;
    const auto lines =
        sim::expand_includes(text.value_or(""), file.string(),
                             [](const std::string& name) { return engine::read_file(name); });
    sim::Options o;
    o.save_dir = save_dir;
    o.record_replays = record;
    sim::take_script_start(lines, o, false);
    return {o, sim::parse_script(lines)};
}

// Plays `file` in a new run with save_dir as its (empty) save folder; a failure names the
// first frames that differ.
inline std::unique_ptr<sim::Sim> expect_plays_as_recorded(const std::filesystem::path& file,
                                                          const std::string& save_dir) {
    std::string why;
    const auto recorded = state::read_replay_file(file, &why);
    EXPECT_TRUE(recorded) << file << ": " << why;
    if (!recorded) return nullptr;
    auto [o, script] = load_script(file, save_dir, false);
    EXPECT_EQ(o.room, recorded->room);
    EXPECT_EQ(o.frames, recorded->frames);
    auto s = std::make_unique<sim::Sim>(o);
    s->set_script(std::move(script));
    const engine::KindInfo* crystal = engine::Kinds::find("game_crystal");
    long mismatches = 0;
    while (s->frame_number() < o.frames && !s->ended()) {
        s->frame();
        const long f = s->frame_number() - 1;
        const engine::Entity* c = s->world().first(*crystal);
        const auto want = recorded->crystal_at(f);
        const bool same = (c && c->visible) == want.has_value() &&
                          (!want || (c->x == want->first && c->y == want->second));
        const bool room = s->world().room().name == recorded->room_at(f);
        if ((!same || !room) && mismatches++ < 5)
            ADD_FAILURE() << "frame " << f << " in " << s->world().room().name << ": crystal "
                          << (c ? std::to_string(c->x) + "," + std::to_string(c->y) : "none")
                          << "; recorded in " << recorded->room_at(f) << ": "
                          << (want
                                  ? std::to_string(want->first) + "," + std::to_string(want->second)
                                  : "none");
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(s->frame_number(), recorded->frames);
    return s;
}

}  // namespace test
