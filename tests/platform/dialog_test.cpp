// The game's own dialogs: how pointer, touch and keys answer them, how they look in a screenshot,
// and the real window waiting for an answer on SDL's dummy driver.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pictures.h"
#include "platform/headless/headless_platform.h"
#include "platform/render/dialog.h"
#include "platform/sdl/sdl_platform.h"

namespace {

using platform::DialogBox;

// A point in the same coordinates as the button edges, so it can be passed straight to press and
// release.
struct Centre {
    double x, y;
};
// Aims at the midpoint of a button's edges, so the tests follow the layout instead of fixed
// numbers.
Centre centre(const DialogBox::Button& b) {
    return {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
}

// One row of the table below: act runs on a fresh box, then done and answer are compared. A box
// still undecided is expected to report false as its answer.
struct Case {
    const char* name;
    DialogBox::Kind kind;
    std::function<void(DialogBox&)> act;
    bool done;
    bool answer;
};

TEST(DialogBox, PointerAndKeysAnswer) {
    using K = DialogBox::Kind;
    // The button index is captured by value because the lambda outlives this call. The centre is
    // looked up only when the lambda runs, since the box does not exist yet. Index 0 is yes, or a
    // message's single button; 1 is no.
    auto click = [](int button) {
        return [button](DialogBox& b) {
            const Centre c = centre(b.buttons()[static_cast<std::size_t>(button)]);
            b.press(c.x, c.y);
            b.release(c.x, c.y);
        };
    };
    // Cancelling or closing gives false for a question but true for a message, which has nothing
    // to refuse.
    const Case cases[] = {
        {"yes clicked", K::question, click(0), true, true},
        {"no clicked", K::question, click(1), true, false},
        {"Enter", K::question, [](DialogBox& b) { b.key(DialogBox::Key::confirm); }, true, true},
        {"Backspace", K::question, [](DialogBox& b) { b.key(DialogBox::Key::cancel); }, true,
         false},
        {"window closed", K::question, [](DialogBox& b) { b.close(); }, true, false},
        {"press on yes, slip to no", K::question,
         [](DialogBox& b) {
             // Press and release must fall on the same button. Neither end alone may decide, so
             // the box stays open.
             const Centre yes = centre(b.buttons()[0]), no = centre(b.buttons()[1]);
             b.press(yes.x, yes.y);
             b.release(no.x, no.y);
         },
         false, false},
        {"press beside the buttons, release on yes", K::question,
         [](DialogBox& b) {
             const Centre yes = centre(b.buttons()[0]);
             // This point is inside the panel but above the buttons, whose tops are at 400 or
             // lower.
             b.press(640, 300);
             b.release(yes.x, yes.y);
         },
         false, false},
        {"a second answer changes nothing", K::question,
         [](DialogBox& b) {
             // The first answer stands: were the later confirm honoured, the answer would turn
             // true.
             b.key(DialogBox::Key::cancel);
             b.key(DialogBox::Key::confirm);
         },
         true, false},
        {"message clicked", K::message, click(0), true, true},
        {"message dismissed by Backspace", K::message,
         [](DialogBox& b) { b.key(DialogBox::Key::cancel); }, true, true},
        {"message under a closing window", K::message, [](DialogBox& b) { b.close(); }, true, true},
    };
    for (const Case& c : cases) {
        DialogBox box(c.kind, "你确定要离开游戏吗？");
        c.act(box);
        EXPECT_EQ(box.done(), c.done) << c.name;
        EXPECT_EQ(box.answer(), c.answer) << c.name;
    }
}

TEST(DialogBox, ButtonsStandInsideThePanelApart) {
    const DialogBox q(DialogBox::Kind::question, "?");
    // Stops the test here on a wrong count, because the lines after it index both buttons.
    ASSERT_EQ(q.buttons().size(), 2u);
    EXPECT_STREQ(q.buttons()[0].label, "是");
    EXPECT_STREQ(q.buttons()[1].label, "否");
    EXPECT_LT(q.buttons()[0].right + 20, q.buttons()[1].left) << "a gap between the buttons";
    // With a 40 px margin from the rim, every button must lie within x 363 to 917 and end by y
    // 487.
    for (const auto& b : q.buttons()) {
        // The panel spans 320..960 by 170..530; its rim is 3 px inside that.
        EXPECT_GE(b.left, 323 + 40);
        EXPECT_LE(b.right, 957 - 40);
        EXPECT_LE(b.bottom, 527 - 40);
        EXPECT_GE(b.top, 400) << "below the text and its divider";
    }
    const DialogBox m(DialogBox::Kind::message, "!");
    ASSERT_EQ(m.buttons().size(), 1u);
    EXPECT_STREQ(m.buttons()[0].label, "确定");
    // 640 is the middle of the panel, (320 + 960) / 2, so a lone button is centred.
    EXPECT_NEAR(centre(m.buttons()[0]).x, 640, 1);
}

// The headless screenshot of a frame that asked shows the dialog over the frame, with the game's
// own art: the dark veil, the navy panel, the green yes and the blue no.
TEST(DialogBox, HeadlessScreenshotShowsTheDialogOfItsFrameOnly) {
    pictures::TempDir dir;
    platform::HeadlessPlatform p(CRYSTAL_ASSET_DIR, dir.path());
    engine::DrawList frame;
    frame.clear(engine::Rgb{250, 250, 250});
    // Queued before asking, because question returns its result within the same call.
    p.queue_answer(true);
    EXPECT_TRUE(p.host().dialogs.question("你确定要离开游戏吗？"));
    // The dialog stays on screen after it has been answered, until the next begin_frame; the
    // screenshot relies on that.
    ASSERT_NE(p.dialog_on_screen(), nullptr);
    const std::string with = dir.path() + "/with.png", without = dir.path() + "/without.png";
    ASSERT_TRUE(p.screenshot(frame, with));
    const pictures::Image img = pictures::load_png(with);
    ASSERT_EQ(img.w, 1280);
    // The first point lies outside the panel, which starts at x 320; the second lies inside it,
    // above the buttons.
    const engine::Rgb veil = img.at(100, 100), panel = img.at(400, 380);
    // Undimmed, this pixel would sum to 3 * 250 = 750.
    EXPECT_LT(veil.r + veil.g + veil.b, 400) << veil << ": the frame behind is dimmed";
    EXPECT_LT(panel.r + panel.g + panel.b, 200) << panel << ": the panel is dark and opaque";
    const DialogBox& box = *p.dialog_on_screen();
    const engine::Rgb yes = img.at(static_cast<int>(box.buttons()[0].left + 20), 450);
    const engine::Rgb no = img.at(static_cast<int>(box.buttons()[1].left + 20), 450);
    EXPECT_GT(yes.g, yes.b + 30) << yes << ": yes is green";
    EXPECT_GT(no.b, no.g + 30) << no << ": no is blue";

    // A new frame drops the dialog. The same draw list must then show its plain 250 grey again,
    // which proves the dimming came from the dialog.
    p.begin_frame();
    EXPECT_EQ(p.dialog_on_screen(), nullptr);
    ASSERT_TRUE(p.screenshot(frame, without));
    EXPECT_TRUE(pictures::near(pictures::load_png(without).at(100, 100), {250, 250, 250}));
}

// The window's dialog waits for its answer on SDL's dummy driver; events pushed beforehand are
// what the player does while it stands.
class WindowDialog : public testing::Test {
  protected:
    // The driver variables must be set before the platform is built, since SDL reads them when it
    // starts video and audio.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        p = std::make_unique<platform::SdlPlatform>(CRYSTAL_ASSET_DIR, dir.path());
        engine::DrawList frame;
        frame.clear(engine::Rgb{20, 40, 60});
        p->present(frame);
    }
    // Queues a key press without its release. Events wait in SDL's queue in the order pushed, so a
    // test must push them before the call that blocks on an answer.
    static void key(SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = SDL_GetKeyFromScancode(code);
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the window, so field pixels are divided by 1280
    // and 720: x 640 becomes 0.5. Down and up share the same ids, which makes them one finger's
    // tap.
    static void finger(Uint32 type, double x, double y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 3;
        e.tfinger.x = static_cast<float>(x / 1280);
        e.tfinger.y = static_cast<float>(y / 720);
        SDL_PushEvent(&e);
    }
    // Declared before the platform, so the directory is made first and removed last.
    pictures::TempDir dir;
    std::unique_ptr<platform::SdlPlatform> p;
};

TEST_F(WindowDialog, KeysAnswerAndARepeatDoesNot) {
    // If the repeat counted as a cancel, the first question would return false.
    key(SDL_SCANCODE_BACKSPACE, true);  // the held key that opened it
    key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(p->question("你确定要离开游戏吗？"));
    key(SDL_SCANCODE_AC_BACK);
    EXPECT_FALSE(p->question("你确定要离开游戏吗？"));
    key(SDL_SCANCODE_ESCAPE);
    p->message("已获得 5 个碎片");  // returns once dismissed
}

TEST_F(WindowDialog, TouchOnAButtonAnswers) {
    // A separate box serves only to find the buttons; the touches hit if the window's dialog
    // places them alike.
    const DialogBox layout(DialogBox::Kind::question, "");
    const Centre yes = centre(layout.buttons()[0]), no = centre(layout.buttons()[1]);
    finger(SDL_FINGERDOWN, 640, 120);  // outside the buttons: nothing
    finger(SDL_FINGERUP, 640, 120);
    finger(SDL_FINGERDOWN, no.x, no.y);
    finger(SDL_FINGERUP, no.x, no.y);
    EXPECT_FALSE(p->question("你确定要离开游戏吗？"));
    finger(SDL_FINGERDOWN, yes.x, yes.y);
    finger(SDL_FINGERUP, yes.x, yes.y);
    EXPECT_TRUE(p->question("你确定要离开游戏吗？"));
}

TEST_F(WindowDialog, HeldKeysAreLetGoAfterwardsAndACloseIsPassedOn) {
    engine::Input in;
    key(SDL_SCANCODE_BACKSPACE);
    ASSERT_TRUE(p->poll(in));
    ASSERT_TRUE(in.held(engine::Key::backspace));
    in.clear_edges();
    // Its release happens while the dialog stands, then the window is closed.
    SDL_Event up{};
    // The dialog takes this release off the queue, so the game's input never gets it as an
    // ordinary event. Unless the platform makes up for that, backspace would stay held.
    up.type = SDL_KEYUP;
    up.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
    SDL_PushEvent(&up);
    SDL_Event quit{};
    // Closing the window has two effects to check: it answers the question with false, and a later
    // poll must still return false.
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(p->question("你确定要离开游戏吗？"));
    // SDL may hand it over one poll later, behind the events of the dialog's last look.
    EXPECT_FALSE(p->poll(in) && p->poll(in)) << "the close reaches the game";
    EXPECT_FALSE(in.held(engine::Key::backspace));
}

}  // namespace
