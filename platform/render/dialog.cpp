#include "platform/render/dialog.h"

#include "engine/sprite.h"

namespace platform {

namespace {

constexpr double centre_x = 640;
constexpr double panel_y = 350;  // the panel spans 170..530 of the field
// The buttons' bodies end 45 px above the panel's rim, as every panel's buttons do.
constexpr double buttons_y = 446;
constexpr double text_y = 290;

constexpr engine::Rgb yes_tint{70, 200, 140};
constexpr engine::Rgb no_tint{84, 140, 232};

// The dialog's pictures; the game is not there to name them, so they are named here.
const engine::Sprite& panel_sprite() {
    static const engine::Sprite s = [] {
        engine::Sprite p;
        p.name = "spr_dialog_panel";
        p.width = 640;
        p.height = 360;
        p.origin_x = 320;
        p.origin_y = 180;
        p.files = {"spr_dialog_panel.svg"};
        return p;
    }();
    return s;
}

// Frame 0 at rest, frame 1 under the pointer; white art that the button's tint colours.
const engine::Sprite& button_sprite() {
    static const engine::Sprite s = [] {
        engine::Sprite b;
        b.name = "spr_dialog_button";
        b.width = 200;
        b.height = 72;
        b.origin_x = 100;
        b.origin_y = 36;
        b.frames = 2;
        b.files = {"spr_dialog_button_0.svg", "spr_dialog_button_1.svg"};
        return b;
    }();
    return s;
}

// For x = 520 the clickable body spans 425..615 by 418..478, inside a picture spanning 420..620 by
// 414..486.
DialogBox::Button button_at(double x, bool yes, const char* label, engine::Rgb tint) {
    // The body of the picture, without its shadow.
    return {x - 95, buttons_y - 32, x + 95, buttons_y + 28, yes, label, tint};
}

}  // namespace

DialogBox::DialogBox(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {
    if (kind_ == Kind::question) {
        buttons_.push_back(button_at(centre_x - 120, true, "是", yes_tint));
        buttons_.push_back(button_at(centre_x + 120, false, "否", no_tint));
    } else {
        buttons_.push_back(button_at(centre_x, true, "确定", yes_tint));
    }
}

void DialogBox::hover(double x, double y) {
    hovered_ = -1;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].contains(x, y)) hovered_ = static_cast<int>(i);
}

void DialogBox::press(double x, double y) {
    hover(x, y);
    pressed_ = hovered_;
}

void DialogBox::release(double x, double y) {
    hover(x, y);
    // Press and release both outside leave -1 on each side; the first test keeps that from
    // counting as a match and indexing the list.
    if (pressed_ >= 0 && pressed_ == hovered_)
        finish(buttons_[static_cast<std::size_t>(pressed_)].yes);
    pressed_ = -1;
}

void DialogBox::key(Key k) {
    // A message has one button: either key dismisses it.
    finish(kind_ == Kind::message || k == Key::confirm);
}

void DialogBox::close() {
    finish(kind_ == Kind::message);
}

void DialogBox::finish(bool yes) {
    if (done_) return;
    done_ = true;
    yes_ = yes;
}

void DialogBox::draw(engine::DrawList& d) const {
    using engine::Align;
    d.rect(0, 0, 1280, 720, engine::Rgb{4, 8, 24}, 0.6);
    engine::SpriteDraw panel;
    panel.sprite = &panel_sprite();
    panel.x = centre_x;
    panel.y = panel_y;
    d.sprite(panel);
    // Wrapping at 540 leaves 50 pixels on either side of the 640 wide panel.
    d.text(text_, centre_x, text_y, {30, engine::white, 1, Align::centre, Align::centre, 540});
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const Button& b = buttons_[i];
        const bool lit = static_cast<int>(i) == hovered_;
        engine::SpriteDraw s;
        s.sprite = &button_sprite();
        s.frame = lit ? 1 : 0;
        s.x = (b.left + b.right) / 2;
        // The body reaches 32 up but 28 down, so its middle is 448, not the sprite's origin at
        // 450; the label below uses 448.
        s.y = buttons_y;
        s.tint = b.tint;
        d.sprite(s);
        d.text(b.label, s.x, buttons_y - 2, {30, engine::white, 1, Align::centre, Align::centre});
    }
}

}  // namespace platform
