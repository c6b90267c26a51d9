// Content that is broken on purpose: values beyond what their fields hold, layouts that are not
// files. Each is a bad line or a clear load error, never undefined behaviour or an empty room.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include "engine/error.h"
#include "engine/kind.h"
#include "engine/world.h"
#include "tests/engine/fixture.h"

namespace {

struct counted : engine::Entity {
    int counter = 0;
    void describe(engine::Fields& f) override { f.add("counter", counter); }
};
CRYSTAL_KIND(counted, engine::Entity, "spr_anim");

// A scratch asset folder with the fixture's tables and the given room layouts.
struct AssetDir {
    // One folder per test: CTest runs the tests of this file side by side.
    std::string path = ::testing::TempDir() + "/crystal_bad_content_" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    AssetDir() {
        std::filesystem::remove_all(path);
        for (const char* d : {"/rooms", "/sprites", "/paths"})
            std::filesystem::create_directories(path + d);
        write("sprites/test.table", test::sprite_table);
        write("paths/test.table", test::path_table);
    }
    ~AssetDir() { std::filesystem::remove_all(path); }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path + "/" + name) << text;
    }
    // The load error's message, or "" when the room loads.
    std::string load_error(const std::string& room) const {
        engine::Assets assets;
        try {
            assets.load(path, engine::RoomOrder({{room}}));
        } catch (const engine::LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST(BadContent, WholeNumberFieldsRefuseValuesBeyondTheirRange) {
    AssetDir dir;
    const std::pair<const char*, int> taken[] = {
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"2.5", 2}, {"-7", -7}};
    for (auto [text, value] : taken) {
        SCOPED_TRACE(text);
        dir.write("rooms/room_a.room", std::string("counted 1 2 counter=") + text + "\n");
        EXPECT_EQ(dir.load_error("room_a"), "");
        test::WorldFixture f({{"room_a", std::string("counted 1 2 counter=") + text}});
        ASSERT_NE(f.w().first<counted>(), nullptr);
        EXPECT_EQ(f.w().first<counted>()->counter, value);
    }
    for (const char* text : {"1e300", "-1e300", "2147483648", "-2147483649", "1e10"}) {
        SCOPED_TRACE(text);
        dir.write("rooms/room_a.room", std::string("# a comment\ncounted 1 2 counter=") + text);
        EXPECT_NE(dir.load_error("room_a").find("room_a.room:2: kind 'counted' has no value "
                                                "'counter' that takes"),
                  std::string::npos)
            << dir.load_error("room_a");
    }
}

TEST(BadContent, FramesFarBeyondTheIntRangeStillDrawAFrame) {
    for (const char* frame : {"1e300", "-1e300", "9.5e18", "-2.5"}) {
        SCOPED_TRACE(frame);
        test::WorldFixture f({{"room_a", std::string("counted 10 10 frame=") + frame}});
        f.frames(2);
        int drawn = -1;
        for (const auto& c : f.w().draw_list().commands) {
            if (const auto* s = std::get_if<engine::SpriteDraw>(&c)) drawn = s->frame;
        }
        EXPECT_GE(drawn, 0);
        EXPECT_LT(drawn, 4);
    }
}

// A byte order mark that an editor put at the start of a table or a layout is not part of its
// first line; a bad first line is still named by its own words, short and escaped.
TEST(BadContent, AByteOrderMarkStartsNoLine) {
    AssetDir dir;
    const std::string bom = "\xEF\xBB\xBF";
    dir.write("sprites/test.table", bom + test::sprite_table);
    dir.write("paths/test.table", bom + test::path_table);
    dir.write("rooms/room_a.room", bom + "counted 1 2 counter=3\n");
    EXPECT_EQ(dir.load_error("room_a"), "");
    dir.write("rooms/room_a.room", bom + "counted x\x01 2\n");
    EXPECT_NE(dir.load_error("room_a").find("room_a.room:1: position 'x\\x01 2' is not two"),
              std::string::npos)
        << dir.load_error("room_a");
    dir.write("rooms/room_a.room", "counted 1 2 " + std::string(100'000, 'v') + "\n");
    EXPECT_LT(dir.load_error("room_a").size(), 300u);
}

// A layout in the shape of something that is not a file stops the load with its name; it
// never passes for an empty room, and a FIFO never stalls the start.
TEST(BadContent, LayoutThatIsNotAFileIsALoadError) {
    const std::function<void(const std::string&)> makes[] = {
        [](const std::string& p) { std::filesystem::create_directory(p); },
        [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
    };
    for (const auto& make : makes) {
        AssetDir dir;
        make(dir.path + "/rooms/room_a.room");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(20);
            const std::string err = dir.load_error("room_a");
            ::_exit(err.find("room_a.room: cannot read the room layout") != std::string::npos ? 0
                                                                                              : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the load hung or crashed";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "no load error naming the layout";
    }
}

}  // namespace
