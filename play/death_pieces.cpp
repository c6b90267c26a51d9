// The pieces a skin breaks into when the crystal dies, and how each piece moves.

#include "play/pickups.h"
#include "play/skins.h"

namespace play {

namespace {

// A pickup's shards stay for the whole room, so they must not read as a crystal's death or as
// something to take: they sink below the road and, as they come to rest, shrink and fade to a
// faint glint that then stays still (a still picture costs nothing to draw again).
constexpr double settled_depth = 65;  // behind every face, rim and glow of the road
constexpr int settle_frames = 45;
constexpr double settled_alpha = 0.15, settled_scale = 0.5;

}  // namespace

// Drifts off at 2 pixels a frame in a random whole direction, stopping after 30 frames;
// `spin` degrees a frame for as long as it exists.
struct drifting_piece : engine::Entity {
    double spin = 0;
    int settling = -1;  // frames into settling, for a pickup's shard; -1 for a death's
    void drift(double turn) {
        frame_speed = 0;
        spin = turn;
        motion(world().random().whole(0, 360), 2);
        timers[0] = 30;
        depth = -20;
    }
    void settle() {
        settling = 0;
        depth = settled_depth;
    }
    void on_timer(int n) override {
        if (n == 0) set_speed(0);
    }
    void on_step() override {
        angle += spin;
        if (settling < 0 || settling >= settle_frames) return;
        ++settling;
        const double t = static_cast<double>(settling) / settle_frames;
        const double ease = 1 - (1 - t) * (1 - t);
        alpha = 1 + (settled_alpha - 1) * ease;
        sx = sy = 1 + (settled_scale - 1) * ease;
    }
};

// The first shard drifts off; its four siblings drift too, each its own way, so a burst
// scatters instead of stacking.
struct crystal_suipian_1 : drifting_piece {
    void on_create() override { drift(0); }
};
CRYSTAL_KIND(crystal_suipian_1, engine::Entity, "spr_crystal_suipian_1");
struct crystal_suipian_2 : drifting_piece {
    void on_create() override { drift(0); }
};
CRYSTAL_KIND(crystal_suipian_2, engine::Entity, "spr_crystal_suipian_2");
struct crystal_suipian_3 : drifting_piece {
    void on_create() override { drift(0); }
};
CRYSTAL_KIND(crystal_suipian_3, engine::Entity, "spr_crystal_suipian_3");
struct crystal_suipian_4 : drifting_piece {
    void on_create() override { drift(0); }
};
CRYSTAL_KIND(crystal_suipian_4, engine::Entity, "spr_crystal_suipian_4");
struct crystal_suipian_5 : drifting_piece {
    void on_create() override { drift(0); }
};
CRYSTAL_KIND(crystal_suipian_5, engine::Entity, "spr_crystal_suipian_5");

struct skins_rcat_head : drifting_piece {
    void on_create() override { drift(5); }
};
CRYSTAL_KIND(skins_rcat_head, engine::Entity, "spr_skins_rcat_head");

struct skins_rcat_arms : drifting_piece {
    void on_create() override {
        angle = world().random().whole(0, 360);
        drift(5);
    }
};
CRYSTAL_KIND(skins_rcat_arms, engine::Entity, "spr_skins_rcat_arms");

// Body and tail stay where the cat broke.
struct still_piece : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -20;
    }
};
struct skins_rcat_body : still_piece {};
CRYSTAL_KIND(skins_rcat_body, engine::Entity, "spr_skins_rcat_body");
struct skins_rcat_tail : still_piece {};
CRYSTAL_KIND(skins_rcat_tail, engine::Entity, "spr_skins_rcat_tail");

// Flung out fast in any direction; it flies out of the room.
struct skins_bloods : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -21;
        motion(world().random().real(0, 360), world().random().whole(15, 30));
    }
};
CRYSTAL_KIND(skins_bloods, engine::Entity, "spr_skins_bloods");

// A puff that fades from the frame after its creation and leaves when clear (20 frames).
struct cloud_suipian : engine::Entity {
    void on_create() override {
        frame_speed = 0;
        depth = -20;
        motion(world().random().whole(0, 360), 2);
        timers[0] = 1;
    }
    void on_timer(int n) override {
        if (n != 0) return;
        alpha -= 0.05;
        if (alpha <= 1e-6) {
            world().remove(*this);
            return;
        }
        timers[0] = 1;
    }
};
CRYSTAL_KIND(cloud_suipian, engine::Entity, "spr_cloud_suipian");

// Five rays, a fifth of a turn apart, at a random whole speed; they never stop.
struct star_ray : engine::Entity {
    void shoot(double direction) {
        frame_speed = 0;
        depth = -20;
        angle = direction;
        motion(direction, world().random().whole(3, 5));
    }
};
struct star_suipian_1 : star_ray {
    void on_create() override { shoot(0); }
};
CRYSTAL_KIND(star_suipian_1, engine::Entity, "spr_star_suipian_1");
struct star_suipian_2 : star_ray {
    void on_create() override { shoot(72); }
};
CRYSTAL_KIND(star_suipian_2, engine::Entity, "spr_star_suipian_2");
struct star_suipian_3 : star_ray {
    void on_create() override { shoot(144); }
};
CRYSTAL_KIND(star_suipian_3, engine::Entity, "spr_star_suipian_3");
struct star_suipian_4 : star_ray {
    void on_create() override { shoot(216); }
};
CRYSTAL_KIND(star_suipian_4, engine::Entity, "spr_star_suipian_4");
struct star_suipian_5 : star_ray {
    void on_create() override { shoot(288); }
};
CRYSTAL_KIND(star_suipian_5, engine::Entity, "spr_star_suipian_5");

namespace {

void death_burst(engine::World& w, double x, double y) {
    w.create<crystal_suipian_1>(x, y);
    w.create<crystal_suipian_2>(x, y);
    w.create<crystal_suipian_3>(x, y);
    w.create<crystal_suipian_4>(x, y);
    w.create<crystal_suipian_5>(x, y);
}

}  // namespace

void shard_burst(engine::World& w, double x, double y) {
    w.create<crystal_suipian_1>(x, y).settle();
    w.create<crystal_suipian_2>(x, y).settle();
    w.create<crystal_suipian_3>(x, y).settle();
    w.create<crystal_suipian_4>(x, y).settle();
    w.create<crystal_suipian_5>(x, y).settle();
}

bool break_apart(engine::World& w, int skin, double x, double y) {
    switch (skin) {
        case crystal_skin:
            death_burst(w, x, y);
            return false;
        case rainbowcat_skin:
            w.create<skins_rcat_head>(x, y);
            for (int i = 0; i < 4; ++i) w.create<skins_rcat_arms>(x, y);
            w.create<skins_rcat_body>(x, y);
            w.create<skins_rcat_tail>(x, y);
            for (int i = 0; i < 150; ++i) w.create<skins_bloods>(x, y);
            return false;
        case nightmare_skin:
            return true;  // it fades out instead
        case mengnan_skin:
            for (int i = 0; i < 25; ++i) death_burst(w, x, y);
            return false;
        case cloud_skin:
            for (int i = 0; i < 4; ++i) w.create<cloud_suipian>(x, y);
            return false;
        case star_skin:
            for (int i = 0; i < 30; ++i) {
                w.create<star_suipian_1>(x, y);
                w.create<star_suipian_2>(x, y);
                w.create<star_suipian_3>(x, y);
                w.create<star_suipian_4>(x, y);
                w.create<star_suipian_5>(x, y);
            }
            return false;
        default:
            return false;
    }
}

}  // namespace play
