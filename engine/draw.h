#pragma once
// The draw list: what one frame shows, in drawing order, for a platform to render.

#include <string>
#include <variant>
#include <vector>

#include "engine/color.h"

namespace engine {

struct Sprite;

struct SpriteDraw {
    const Sprite* sprite = nullptr;
    int frame = 0;
    double x = 0, y = 0, sx = 1, sy = 1, angle = 0, alpha = 1;
    Rgb tint = white;
    friend bool operator==(const SpriteDraw&, const SpriteDraw&) = default;
};

enum class Align { start, centre, end };

struct TextStyle {
    double size = 24;  // pixel height
    Rgb color = white;
    double alpha = 1;
    Align halign = Align::start;
    Align valign = Align::start;
    double wrap_width = 0;  // 0: no wrapping; lines still break at '\n'
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextDraw {
    std::string text;  // UTF-8
    double x = 0, y = 0;
    TextStyle style;
    friend bool operator==(const TextDraw&, const TextDraw&) = default;
};

struct RectDraw {
    double left = 0, top = 0, right = 0, bottom = 0;
    Rgb color = white;
    double alpha = 1;
    friend bool operator==(const RectDraw&, const RectDraw&) = default;
};

using DrawCommand = std::variant<SpriteDraw, TextDraw, RectDraw>;

struct DrawList {
    Rgb background = black;
    std::vector<DrawCommand> commands;
    // Counts room entries: a platform keeps what the room in play draws and may let go of
    // what only rooms before it drew.
    long room_visit = 0;

    void clear(Rgb bg) {
        background = bg;
        commands.clear();
    }
    void sprite(const SpriteDraw& d) { commands.emplace_back(d); }
    void text(std::string s, double x, double y, const TextStyle& style = {}) {
        commands.emplace_back(TextDraw{std::move(s), x, y, style});
    }
    void rect(double left, double top, double right, double bottom, Rgb color, double alpha = 1) {
        commands.emplace_back(RectDraw{left, top, right, bottom, color, alpha});
    }
};

}  // namespace engine
