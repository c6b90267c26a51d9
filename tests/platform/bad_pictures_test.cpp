// Pictures that are not pictures: directories, FIFOs, empty or broken files in place of an SVG
// are drawn as the magenta box and reported, never a crash or a hang.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/draw.h"
#include "engine/sprite.h"
#include "pictures.h"
#include "platform/headless/headless_platform.h"

namespace {

// One way to spoil a picture. make gets the path at which the sprite's file is expected; its
// folder exists by then, and the path itself is still free.
struct BadPicture {
    const char* what;
    std::function<void(const std::string& path)> make;
};

TEST(BadPictures, AreAMagentaBoxNeverACrashOrAHang) {
    const BadPicture cases[] = {
        {"a directory", [](const std::string& p) { std::filesystem::create_directories(p); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"an empty file", [](const std::string& p) { pictures::write_file(p, ""); }},
        {"binary junk",
         [](const std::string& p) {
             // The literal is split because a hex escape takes in every hex digit that follows,
             // and the E of the next piece is one.
             pictures::write_file(p,
                                  "\x7f"
                                  "ELF\x01\xff");
         }},
        {"a cut-off SVG",
         [](const std::string& p) {
             // Starts like a proper SVG but ends after 30 characters, so a parser runs out of
             // input.
             pictures::write_file(p, pictures::svg(40, 20, "#ffffff").substr(0, 30));
         }},
        {"an SVG of absurd size",
         [](const std::string& p) {
             pictures::write_file(p,
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1e30\" "
                                  "height=\"-5\"><rect width=\"1e30\" height=\"9\"/></svg>");
         }},
    };
    for (const BadPicture& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh directory for each case, so that no file of an earlier one is in the way.
        pictures::TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        std::filesystem::create_directories(dir.path() + "/sprites");
        c.make(dir.path() + "/sprites/bad.svg");
        // Drawn in a child, so that a crash or a hang is a failure here, not the end of the run.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The alarm's signal ends a child that hangs for 20 seconds. The child must leave through
        // _exit: returning would carry on with the test run in a second process.
        if (child == 0) {
            ::alarm(20);
            platform::HeadlessPlatform platform(dir.path(), dir.path());
            engine::Sprite bad;
            bad.name = "bad";
            bad.width = 40;
            bad.height = 20;
            bad.files = {"bad.svg"};
            engine::DrawList list;
            // The background is far from magenta, so a sprite that is simply left out cannot pass
            // for the box.
            list.clear(engine::Rgb{30, 30, 60});
            // The pixel read back below, 610, 310, lies 10 pixels right of and below this
            // position, well within a size of 40 by 20.
            list.sprite({&bad, 0, 600, 300});
            const std::string png = dir.path() + "/shot.png";
            if (!platform.screenshot(list, png)) ::_exit(2);
            const pictures::Image img = pictures::load_png(png);
            ::_exit(pictures::near(img.at(610, 310), engine::Rgb{255, 0, 255}, 0) ? 0 : 3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // False when a signal ended the child, be it from a crash or from the alarm; an exit code
        // exists only after this check.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no screenshot, 3: not the magenta box";
    }
}

}  // namespace
