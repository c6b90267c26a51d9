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
};

enum class Align { start, centre, end };

struct TextStyle {
    double size = 24;  // pixel height
    Rgb color = white;
    double alpha = 1;
    Align halign = Align::start;
    Align valign = Align::start;
    double wrap_width = 0;  // 0: no wrapping; lines still break at '\n'
};

struct TextDraw {
    std::string text;  // UTF-8
    double x = 0, y = 0;
    TextStyle style;
};

struct RectDraw {
    double left = 0, top = 0, right = 0, bottom = 0;
    Rgb color = white;
    double alpha = 1;
};

using DrawCommand = std::variant<SpriteDraw, TextDraw, RectDraw>;

struct DrawList {
    Rgb background = black;
    std::vector<DrawCommand> commands;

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
