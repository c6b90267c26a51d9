// Finding the game's data from the executable's folder: installed layout, build tree, and the
// environment's overrides.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/data_dirs.h"
#include "sim_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* name;
    std::vector<const char*> folders;  // made under the scratch root
    const char* asset_env;
    const char* audio_env;
    // Expected, relative to the scratch root ("" for nothing found); env values stand as given.
    const char* assets;
    const char* audio;
};

// The program sits in <root>/prefix/bin, its installed data in <root>/prefix/share/crystal-road.
const Case cases[] = {
    {"installed",
     {"prefix/share/crystal-road/rooms"},
     nullptr,
     nullptr,
     "prefix/share/crystal-road",
     "prefix/share/crystal-road/audio"},
    {"build_tree",
     {"prefix/bin/assets/rooms"},
     nullptr,
     nullptr,
     "prefix/bin/assets",
     "prefix/bin/audio"},
    {"installed_before_build_tree",
     {"prefix/share/crystal-road/rooms", "prefix/bin/assets/rooms"},
     nullptr,
     nullptr,
     "prefix/share/crystal-road",
     "prefix/share/crystal-road/audio"},
    {"folder_without_layouts_is_passed_over",
     {"prefix/share/crystal-road/sprites", "prefix/bin/assets/rooms"},
     nullptr,
     nullptr,
     "prefix/bin/assets",
     "prefix/bin/audio"},
    {"nothing", {"prefix/share/other/rooms", "prefix/assets/rooms"}, nullptr, nullptr, "", ""},
    {"empty_variables_are_unset",
     {"prefix/bin/assets/rooms"},
     "",
     "",
     "prefix/bin/assets",
     "prefix/bin/audio"},
    {"asset_variable_keeps_the_found_audio",
     {"prefix/bin/assets/rooms"},
     "/elsewhere/assets",
     nullptr,
     "/elsewhere/assets",
     "prefix/bin/audio"},
    {"asset_variable_alone_brings_its_audio",
     {},
     "/elsewhere/data",
     nullptr,
     "/elsewhere/data",
     "/elsewhere/data/audio"},
    {"audio_variable",
     {"prefix/share/crystal-road/rooms"},
     nullptr,
     "/elsewhere/audio",
     "prefix/share/crystal-road",
     "/elsewhere/audio"},
    {"audio_variable_alone_finds_no_assets", {}, nullptr, "/elsewhere/audio", "", ""},
};

class DataDirs : public testing::TestWithParam<Case> {};

TEST_P(DataDirs, FindsTheLayoutOrTheEnvironmentsFolders) {
    const Case& c = GetParam();
    test::SaveDir scratch;
    const fs::path root = scratch.path;
    for (const char* f : c.folders) fs::create_directories(root / f);
    const auto expect = [&](const char* p) {
        return p[0] == '/' ? std::string(p) : (root / p).lexically_normal().string();
    };

    const auto candidates =
        app::data_candidates((root / "prefix/bin/").string(), "../share/crystal-road");
    const std::optional<app::DataDirs> found =
        app::find_data_dirs(candidates, c.asset_env, c.audio_env);
    if (c.assets[0] == '\0') {
        EXPECT_FALSE(found) << found->assets;
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->assets, expect(c.assets));
    EXPECT_EQ(found->audio, expect(c.audio));
}

INSTANTIATE_TEST_SUITE_P(Table, DataDirs, testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataDirsLookup, AnUnknownProgramFolderGivesNoCandidates) {
    // The working folder is no stand-in for the program's: nothing relative is tried.
    EXPECT_TRUE(app::data_candidates("", "../share/crystal-road").empty());
}

TEST(DataDirsLookup, TheTestProgramFindsTheBuildTreesData) {
    // Test programs find the data as the game does in the build tree, through its links.
    const app::DataDirs& dirs = app::data_dirs();
    EXPECT_TRUE(fs::is_directory(fs::path(dirs.assets) / "rooms")) << dirs.assets;
    EXPECT_TRUE(fs::exists(fs::path(dirs.audio) / "m_titleroom.ogg")) << dirs.audio;
}

}  // namespace
