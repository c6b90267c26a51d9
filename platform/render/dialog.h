#pragma once
// The game's own modal dialogs: a message with one button or a yes/no question, in the game's
// font and colours over the frame they interrupt. The window and the headless platform share it.

#include <string>
#include <vector>

#include "engine/draw.h"

namespace platform {

class DialogBox {
  public:
    enum class Kind { message, question };
    // Enter confirms; Backspace (the phone's back key) and Escape cancel.
    enum class Key { confirm, cancel };

    struct Button {
        double left, top, right, bottom;
        bool yes;  // the answer it gives; a message's only button counts as yes
        const char* label;
        engine::Rgb tint;
        bool contains(double x, double y) const {
            return x >= left && x <= right && y >= top && y <= bottom;
        }
    };

    DialogBox(Kind kind, std::string text);

    // Pointer and touch in field coordinates. A button answers when a press that began on it
    // ends on it, so a slip off the button takes nothing back.
    void hover(double x, double y);
    void press(double x, double y);
    void release(double x, double y);
    void key(Key k);
    // The window is closing under the dialog: a question is answered no.
    void close();

    bool done() const { return done_; }
    // Yes, or the message seen; false until done.
    bool answer() const { return done_ && yes_; }
    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    const std::vector<Button>& buttons() const { return buttons_; }

    // Appends the veil over the field, the panel, the text and the buttons.
    void draw(engine::DrawList& d) const;

  private:
    void finish(bool yes);

    Kind kind_;
    std::string text_;
    std::vector<Button> buttons_;
    int hovered_ = -1;
    int pressed_ = -1;
    bool done_ = false;
    bool yes_ = false;
};

}  // namespace platform
