// Trails, sparks, the bubble picture, the cloud skill's road and marker, and the on-screen stick.

#include <cmath>

#include "engine/numbers.h"
#include "engine/sprite.h"
#include "play/crystal.h"
#include "play/skins.h"
#include "state/game_state.h"

namespace play {

const char* skin_sprite(int skin, bool skill_in_effect) {
    switch (skin) {
        case crystal_skin:
            return "spr_game_crystal";
        case rainbowcat_skin:
            return "spr_skins_rainbowcat";
        case nightmare_skin:
            return "spr_skins_nightmare";
        case mengnan_skin:
            return skill_in_effect ? "spr_skins_mengnan_small" : "spr_skins_mengnan";
        case cloud_skin:
            return "spr_skins_cloud";
        case star_skin:
            return "spr_skins_star";
        default:
            return "";
    }
}

// A trail piece holds its frame and leaves after a fixed number of frames.
struct trail_piece : engine::Entity {
    void start(int frames_alive) {
        frame_speed = 0;
        timers[0] = frames_alive;
    }
    void on_timer(int n) override {
        if (n == 0) world().remove(*this);
    }
};

struct skins_rainbowcat_tail : trail_piece {
    void on_create() override {
        start(40);
        depth = -90;  // over the road, under the crystal
    }
};
CRYSTAL_KIND(skins_rainbowcat_tail, engine::Entity, "spr_skins_rainbowcat_tail");

struct skins_nightmare_tail : trail_piece {
    void on_create() override { start(3); }
};
CRYSTAL_KIND(skins_nightmare_tail, engine::Entity, "spr_skins_nightmare_tail");

// Star sparks fly up at 15 and fall ever faster: 0.5 of gravity and 0.6 more each frame. A
// spark falling wholly below the field never rises again, so it goes: kept, three more would
// pile up every second the skill lasts.
struct star_spark : engine::Entity {
    void fly(double hspeed) {
        frame_speed = 0;
        set_velocity(hspeed, -15);
        gravity = 0.5;
        gravity_direction = 270;
    }
    void on_step() override {
        set_vspeed(vspeed() + 0.6);
        angle += 3;
        // Turned any way, no part of it lies further from its origin than this.
        const double reach = sprite() ? std::hypot(sprite()->width, sprite()->height) : 0;
        if (vspeed() > 0 && y - reach * std::abs(sy) > world().room().height) world().remove(*this);
    }
};

struct star_texiao_1 : star_spark {
    void on_create() override { fly(2.5); }
};
CRYSTAL_KIND(star_texiao_1, engine::Entity, "spr_star_texiao_1");

struct star_texiao_2 : star_spark {
    void on_create() override { fly(0); }
};
CRYSTAL_KIND(star_texiao_2, engine::Entity, "spr_star_texiao_2");

struct star_texiao_3 : star_spark {
    void on_create() override { fly(-2.5); }
};
CRYSTAL_KIND(star_texiao_3, engine::Entity, "spr_star_texiao_3");

// The bubble around the crystal: it follows the crystal wherever it goes, the player crystal
// rather than a placed one when both stand in the room.
struct paopao : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -110;  // around the crystal, in front of it
    }
    void on_step() override {
        game_crystal* c = world().first<game_crystal_mobile>();
        if (!c) c = world().first<game_crystal>();
        if (c) {
            x = c->x;
            y = c->y;
        }
    }
};
CRYSTAL_KIND(paopao, engine::Entity, "spr_paopao");

CRYSTAL_KIND(cloud_jineng_road, road, "spr_cloud_jineng_road");

// The placed crystal's cloud marker: arrows move it, Enter lays the cloud road there.
struct cloud_jineng : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        tint = engine::Rgb{255, 0, 0};
        depth = -60;
    }
    void on_key_held(engine::Key k) override {
        switch (k) {
            case engine::Key::left:
                x -= 3;
                break;
            case engine::Key::right:
                x += 3;
                break;
            case engine::Key::up:
                y -= 3;
                break;
            case engine::Key::down:
                y += 3;
                break;
            default:
                break;
        }
    }
    void on_key_press(engine::Key k) override {
        if (k != engine::Key::enter) return;
        world().create<cloud_jineng_road>(x, y);
        world().remove(*this);
    }
};
CRYSTAL_KIND(cloud_jineng, engine::Entity, "spr_cloud_jineng");

// A picture of the drag: it shows where the press was and which way the pointer went.
struct yaogan_bgd : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = 20;
        alpha = 0.7;
    }
    void on_left_press() override {
        x = world().input().pointer_x;
        y = world().input().pointer_y;
    }
    void on_left_hold() override {
        set_sprite("spr_yaogan_button");
        const auto& in = world().input();
        angle = engine::point_direction(x, y, in.pointer_x, in.pointer_y) - 80;
    }
    void on_left_release() override {
        set_sprite("spr_yaogan_bgd");
        angle = 0;
    }
};
CRYSTAL_KIND(yaogan_bgd, engine::Entity, "spr_yaogan_bgd");

void rainbowcat_tail(engine::World& w, double x, double y) {
    w.create<skins_rainbowcat_tail>(x, y);
}

void nightmare_tail(engine::World& w, double x, double y, int phase) {
    // Each phase sits a little lower and further back than the one before.
    struct Phase {
        double dx, dy, frame, depth;
    };
    static const Phase phases[] = {{-5, 5, 0, -99}, {5, 8, 1, -98}, {0, 15, 2, -97}};
    const Phase& p = phases[phase >= 1 && phase <= 3 ? phase - 1 : 0];
    auto& t = w.create<skins_nightmare_tail>(x + p.dx, y + p.dy);
    t.frame = p.frame;
    t.depth = p.depth;
}

void star_sparks(engine::World& w, double x, double y) {
    w.create<star_texiao_1>(x, y);
    w.create<star_texiao_2>(x, y);
    w.create<star_texiao_3>(x, y);
}

void bubble_on(engine::World& w, double x, double y) {
    w.create<paopao>(x, y);
}

void bubbles_off(engine::World& w) {
    w.remove_all<paopao>();
}

void cloud_marker(engine::World& w, double x, double y) {
    w.create<cloud_jineng>(x, y);
}

}  // namespace play
