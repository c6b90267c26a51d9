// The challenge menu: the page chooser, the dark, speed and shake cards with their course
// markers and buttons, the arrows, and the award draw.

#include <string>
#include <string_view>

#include "engine/draw.h"
#include "engine/numbers.h"
#include "engine/world.h"
#include "menus/achievements.h"
#include "play/level.h"
#include "state/audio.h"
#include "state/game_state.h"
#include "state/progress_store.h"
#include "state/replay_store.h"

namespace challenges {

using menus::chengjiu_parents;
using state::g;
using state::GameState;

namespace {

// Offsets of a card's parts from the card's position.
constexpr double marker_dx[3] = {322, 394, 468};
constexpr double marker_dy = -48;
constexpr double button_dx = 427, button_dy = 19;

struct Challenge {
    double GameState::*progress;
    const char* course_rooms[3];
};
const Challenge dark_challenge{
    &GameState::cl_dark,
    {"room_challenge_dark_1_1", "room_challenge_dark_2_1", "room_challenge_dark_3_1"}};
const Challenge speed_challenge{
    &GameState::cl_speed,
    {"room_challenge_speed_1_1", "room_challenge_speed_2_1", "room_challenge_speed_3_1"}};

engine::TextStyle centred(double size, engine::Rgb colour, double alpha) {
    return {size, colour, alpha, engine::Align::centre, engine::Align::centre};
}

}  // namespace

// Five draws from the one generator, one fragment each, then one message with all five.
void choujiang(engine::World& w) {
    struct Prize {
        double GameState::*count;
        const char* text;
    };
    static constexpr Prize prizes[] = {
        {&GameState::steaks_xianbei, "猛男碎片x1"},
        {&GameState::steaks_rainbowcat, "彩虹猫碎片x1"},
        {&GameState::steaks_nightmare, "梦魇碎片x1"},
    };
    std::string message = "恭喜获得：";
    for (int i = 0; i < 5; ++i) {
        const Prize& p = prizes[w.random().whole(0, 2)];
        g().*p.count += 1;
        message += p.text;
    }
    w.dialogs().message(message);
}

// The card parts below derive from `Family`, the parent kind their kinds are registered
// under: the dark card's parts belong to the page family, which a page rebuild removes, and
// the speed card's to no family. So a typed query on the family holds only its own.

// One cleared course of a chain; it goes once the chain starts over.
template <class Family>
struct course_marker : Family {
    explicit course_marker(const Challenge& c) : challenge(c) {}
    const Challenge& challenge;
    void on_create() override {
        this->frame_speed = 0;
        this->depth = -2;
    }
    void on_step() override {
        if (g().*challenge.progress == 0) this->world().remove(*this);
    }
};

// Plays the chain's next course, or once all three are cleared, gives the award.
template <class Family>
struct challenge_button : Family {
    explicit challenge_button(const Challenge& c) : challenge(c) {}
    const Challenge& challenge;

    void on_create() override {
        this->frame_speed = 0;
        this->depth = -3;
        on_step();
    }
    void on_step() override {
        this->set_sprite(progress() == 3 ? "spr_challenge_button_awards"
                                         : "spr_challenge_button_play");
    }
    void on_left_press_self() override {
        engine::World& w = this->world();
        const int p = progress();
        if (p >= 0 && p <= 2) {
            // A course whose rooms are not built yet says so on its button and starts nothing.
            if (!play::room_is_built(w, challenge.course_rooms[p])) return;
            state::stop_audio(w);
            w.system().show_cursor(false);  // play hides it; the course's end shows it again
            w.goto_room(challenge.course_rooms[p]);
        } else if (p == 3) {
            g().*challenge.progress = 0;
            choujiang(w);
            state::Save();
        }
        g().lech = -1;
        g().save = g().save_use = g().save_tongji = g().diamond_get = 0;
    }
    void on_draw(engine::DrawList& d) override {
        this->draw_self(d);
        const int p = progress();
        const bool building =
            p >= 0 && p <= 2 && !play::room_is_built(this->world(), challenge.course_rooms[p]);
        const char* label = p == 3 ? "领取奖励" : building ? "建设中" : "开始挑战";
        d.text(label, this->x + 14, this->y, centred(24, engine::white, this->alpha));
    }
    int progress() const { return engine::clamp_int(g().*challenge.progress); }
};

struct challenge_finish_dark : course_marker<chengjiu_parents> {
    challenge_finish_dark() : course_marker(dark_challenge) {}
};
CRYSTAL_KIND(challenge_finish_dark, chengjiu_parents, "spr_challenge_finish_dark");
struct challenge_finish_speed : course_marker<engine::Entity> {
    challenge_finish_speed() : course_marker(speed_challenge) {}
};
CRYSTAL_KIND(challenge_finish_speed, engine::Entity, "spr_challenge_finish_speed");

struct challenge_button_dark : challenge_button<chengjiu_parents> {
    challenge_button_dark() : challenge_button(dark_challenge) {}
};
CRYSTAL_KIND(challenge_button_dark, chengjiu_parents, "spr_challenge_button_play");
struct challenge_button_speed : challenge_button<engine::Entity> {
    challenge_button_speed() : challenge_button(speed_challenge) {}
};
CRYSTAL_KIND(challenge_button_speed, engine::Entity, "spr_challenge_button_play");

namespace {

// Places one marker per cleared course, then the button.
template <class Marker, class Button>
void place_parts(engine::World& w, double x, double y, double progress) {
    for (int i = 0; i < 3; ++i)
        if (progress >= i + 1) w.create<Marker>(x + marker_dx[i], y + marker_dy);
    w.create<Button>(x + button_dx, y + button_dy);
}

void draw_card_text(engine::DrawList& d, double x, double y, double alpha, const char* title,
                    const char* line) {
    d.text(title, x - 300, y - 24,
           {38, engine::white, alpha, engine::Align::start, engine::Align::centre});
    d.text(line, x - 300, y + 26,
           {20, engine::Rgb{190, 214, 240}, alpha, engine::Align::start, engine::Align::centre});
}

// The player's best time of each course of the challenge, in course order as the markers
// stand, under the card's line.
void draw_course_bests(engine::DrawList& d, double x, double y, double alpha,
                       std::string_view challenge) {
    std::string line = "最佳：";
    for (int course = 1; course <= 3; ++course) {
        const std::string run = std::string(challenge) + "_" + std::to_string(course);
        const state::Replay* best = state::replay_store().best(run);
        if (course > 1) line += " / ";
        line += best ? state::format_run_time(best->time, best->fps) : "—";
    }
    d.text(line, x - 300, y + 58,
           {17, engine::Rgb{150, 180, 215}, alpha, engine::Align::start, engine::Align::centre});
}

}  // namespace

// The dark card belongs to the page: a rebuild removes it with its parts and places it again.
struct challenge_dark : chengjiu_parents {
    void on_create() override {
        frame_speed = 0;
        place_parts<challenge_finish_dark, challenge_button_dark>(world(), x, y, g().cl_dark);
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        draw_card_text(d, x, y, alpha, "黑暗挑战", "黑暗中只看得见水晶周围，箭头指向出口");
        draw_course_bests(d, x, y, alpha, "dark");
    }
};
CRYSTAL_KIND(challenge_dark, chengjiu_parents, "spr_challenge_dark");

// The speed card stands in the room's layout, outside the page family, with its parts.
struct challenge_speed : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        place_parts<challenge_finish_speed, challenge_button_speed>(world(), x, y, g().cl_speed);
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        draw_card_text(d, x, y, alpha, "极速挑战", "指定的皮肤，三段飞快的赛道");
        draw_course_bests(d, x, y, alpha, "speed");
    }
};
CRYSTAL_KIND(challenge_speed, engine::Entity, "spr_challenge_speed");

// The shake card holds a dark challenge button; a page rebuild takes that button with the
// page family, so the card places it again whenever it is gone.
struct challenge_yaohuang : engine::Entity {
    engine::EntityId button = 0;
    void on_create() override {
        frame_speed = 0;
        on_step();
    }
    void on_step() override {
        if (button != 0 && world().find(button)) return;
        button = world().create<challenge_button_dark>(x + button_dx, y + button_dy).id();
    }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        draw_card_text(d, x, y, alpha, "摇晃挑战", "与黑暗挑战同行的另一道门");
    }
};
CRYSTAL_KIND(challenge_yaohuang, engine::Entity, "spr_challenge_yaohuang");

// Holds the page shown (there is one) and places the dark card; timer 0 turns forward,
// timer 1 back, each rebuilding the page.
struct challenge_init : engine::Entity {
    double shunxu = 1;
    void on_create() override {
        visible = false;
        shunxu = 1;
        world().create<challenge_dark>(641, 180);
    }
    void on_timer(int n) override {
        if (n != 0 && n != 1) return;
        shunxu = 1;  // one page: raised or lowered, it is clamped back to 1
        world().remove_all<chengjiu_parents>();
        world().create<challenge_dark>(641, 180);
    }
    void describe(engine::Fields& f) override { f.add("shunxu", shunxu); }
};
CRYSTAL_KIND(challenge_init, engine::Entity);

// The menu has one page, so both arrows stand dimmed at its ends; a press still rebuilds it.
struct challenge_arrow : engine::Entity {
    explicit challenge_arrow(int timer) : timer(timer) {}
    int timer;
    void on_create() override {
        frame_speed = 0;
        alpha = 0.35;
    }
    void on_left_press_self() override {
        if (auto* init = world().first<challenge_init>()) init->timers[timer] = 1;
    }
};
struct challenge_button_right : challenge_arrow {
    challenge_button_right() : challenge_arrow(0) {}
};
CRYSTAL_KIND(challenge_button_right, engine::Entity, "spr_chengjiu_arrow");
struct button_challenge_left : challenge_arrow {
    button_challenge_left() : challenge_arrow(1) {}
};
CRYSTAL_KIND(button_challenge_left, engine::Entity, "spr_chengjiu_arrow");

struct challenge_title : engine::Entity {
    void on_create() override { frame_speed = 0; }
    void on_draw(engine::DrawList& d) override {
        draw_self(d);
        d.text("挑战", x, y, centred(40, engine::white, alpha));
    }
};
CRYSTAL_KIND(challenge_title, engine::Entity, "spr_page_title");

}  // namespace challenges
