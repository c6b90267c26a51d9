#pragma once
// The sky level's solid road: every piece draws only its flat face, and one layer behind the
// road draws all rims and shadows first, so pieces that meet read as one surface.

#include "levels/piece_behaviours.h"

namespace levels {

struct sky_solid : piece {
    using piece::piece;
    // The rim (light, `grow` pixels out) or the shadow (dark, offset down) of this piece.
    virtual void draw_edge(engine::DrawList& d, engine::Rgb colour, double grow, double dy) const;
};

}  // namespace levels
