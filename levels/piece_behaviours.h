#pragma once
// The behaviours road kinds are made of: tint, fade-in, fade-out, vanishing, rotating, route,
// hue shift, and the pulsing piece that keeps satellites around itself.

#include <optional>
#include <string_view>

#include "engine/entity.h"
#include "levels/tint.h"
#include "play/road.h"

namespace levels {

// What one road kind does; each kind holds one of these as a constant.
struct Behaviour {
    std::optional<Hsv> tint = {};  // set at creation
    // The rim and glow of a piece without a tint: its level's road colour.
    std::optional<Hsv> outline = {};
    bool tint_every_frame = false;  // and again every frame
    bool fade_in = false;           // opacity 0, then +0.05 a frame from the next frame
    bool fade_out = false;          // timer 1: -0.05 a frame, removed at 0
    enum class Vanish { none, on_timer, every_frame };
    Vanish vanish = Vanish::none;  // created opaque, fading out at once
    double spin = 0;               // degrees counter-clockwise a frame
    bool random_angle = false;     // start at a whole angle 0..360
    std::string_view route = {};   // followed from the creation point
    double route_speed = 0;
    double random_speed_from = 0, random_speed_to = 0;  // drawn once when to > from
    engine::PathEnd route_end = engine::PathEnd::restart;
    bool route_absolute = false;
    bool hue_shift = false;  // timer 11: `color` +5 a frame until at least hue_shift_to
    double hue_shift_to = 152;
    std::optional<Hsv> tint_from_color = {};  // every frame: hue `color`, this saturation and value
    double scale_x = 0, scale_y = 0;          // set at creation when not 0
};

// A road piece that acts as its Behaviour says.
struct piece : play::road {
    explicit piece(const Behaviour& b) : behaviour(b) {}
    const Behaviour& behaviour;
    double color = 0;  // hue of kinds whose tint follows it

    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
    void describe(engine::Fields& f) override { f.add("color", color); }

  protected:
    long created_frame = -1;
    bool fading_out = false;
};

// A piece that keeps satellites of one kind around itself in four phases of `phase_frames`:
// centre, pair at +-offset, pair at +-2 offset, pair at +-offset, centre again, and so on.
struct pulsing_piece : piece {
    pulsing_piece(const Behaviour& b, const engine::KindInfo& satellite_kind, double offset,
                  int phase_frames)
        : piece(b), satellite(satellite_kind), offset(offset), phase_frames(phase_frames) {}
    const engine::KindInfo& satellite;
    double offset;
    int phase_frames;

    void on_create() override;
    void on_timer(int n) override;

  private:
    void place(double distance);  // removes every satellite, then a pair (or one at 0)
};

// The fade-out step shared by fading and vanishing kinds: false once the piece is removed.
bool fade_out_step(engine::Entity& e);

}  // namespace levels
