/*
 * Gives each test its own temporary folder, helpers that read and write raw bytes there, and an
 * independent model of the saved format. A test usually puts bytes in place with write, runs them
 * through load or a store of its own, then compares read with file_of. The folder is made in SetUp
 * and removed in TearDown, and the path helpers all build on dir_, so they mean nothing before
 * SetUp has run.
 */
#pragma once
// What the progress store tests share: a fresh save folder per test and ways to look into it.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "state/game_state.h"
#include "state/progress_store.h"

namespace progress_test {

namespace fs = std::filesystem;
using state::GameState;
using state::ProgressStore;
using state::SavedKey;

// A state whose saved values are all far from their defaults, to see Load replace them.
inline GameState saved_values_set_to(double v) {
    GameState gs;
    for (const SavedKey& k : state::saved_keys()) gs[k.value] = v;
    return gs;
}

// Blank lines count as entries, but a final newline adds none: "a\n\n" gives "a" and "", and empty
// text gives no lines.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class ProgressStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "crystal_state_XXXXXX").string();
        // mkdtemp fills in the X's inside the buffer, so the path is copied to dir_ afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error code keeps a failed removal from throwing.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path file() const { return dir_ / state::kProgressFileName; }
    fs::path temp_file() const { return file().string() + ".tmp"; }
    fs::path backup_file() const { return file().string() + ".bak"; }

    void write(std::string_view bytes) const { write_to(file(), bytes); }
    std::string read() const { return read_from(file()); }

    static void write_to(const fs::path& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string read_from(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    GameState load() const {
        // 77 is no default, so a value Load skipped stands out.
        GameState gs = saved_values_set_to(77);
        ProgressStore(dir_.string()).Load(gs);
        return gs;
    }

    fs::path dir_;
};

// The exact file a Save of state writes.
inline std::string file_of(const GameState& gs) {
    std::string out;
    std::string_view section;
    for (const SavedKey& k : state::saved_keys()) {
        if (k.section != section) {
            if (!section.empty()) out += "\n";
            out += "[" + std::string(k.section) + "]\n";
            section = k.section;
        }
        // The fraction is cut off here, while Save rounds and limits: 2.6 gives 2 here but 3 in a
        // real file. Pass whole int32 values.
        out +=
            std::string(k.key) + " = " + std::to_string(static_cast<long long>(gs[k.value])) + "\n";
    }
    return out + "\n";
}

}  // namespace progress_test
