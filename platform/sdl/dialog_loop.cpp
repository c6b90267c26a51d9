/*
 * Holds the caller in a nested event loop until the box has its answer. Each pass copies the
 * interrupted frame, lets the box draw itself over that copy, presents the result, then waits for
 * input and hands each event to feed, which turns it into calls on the box. A request to close the
 * window is remembered across passes and queued again at the end, because this loop has already
 * taken it off SDL's queue.
 */
#include "platform/sdl/dialog_loop.h"

#include <SDL.h>

#include "platform/render/dialog.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {

// True when the event asks the window to close.
bool feed(const SDL_Event& e, DialogBox& box, const std::function<void()>& toggle_fullscreen) {
    switch (e.type) {
        case SDL_QUIT:
            box.close();
            return true;
        // Mouse positions arrive in field coordinates; touch is taken from the finger events.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) box.hover(e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                box.press(e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                box.release(e.button.x, e.button.y);
            break;
        // Finger positions are fractions of the field, so 0.5 across becomes half of field_width.
        case SDL_FINGERDOWN:
            box.press(e.tfinger.x * field_width, e.tfinger.y * field_height);
            break;
        case SDL_FINGERMOTION:
            box.hover(e.tfinger.x * field_width, e.tfinger.y * field_height);
            break;
        case SDL_FINGERUP:
            box.release(e.tfinger.x * field_width, e.tfinger.y * field_height);
            break;
        case SDL_KEYDOWN: {
            // A held key that opened the dialog repeats; only a fresh press answers.
            if (e.key.repeat) break;
            const SDL_Scancode code = e.key.keysym.scancode;
            const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
            // Tested before plain enter, so that Alt+Enter switches the window mode without also
            // confirming the box.
            if (code == SDL_SCANCODE_F11 || (enter && (e.key.keysym.mod & KMOD_ALT))) {
                toggle_fullscreen();
            } else if (enter) {
                box.key(DialogBox::Key::confirm);
            } else if (code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_AC_BACK ||
                       code == SDL_SCANCODE_ESCAPE) {
                box.key(DialogBox::Key::cancel);
            }
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace

void run_dialog(SDL_Renderer* sdl, Renderer& renderer, const engine::DrawList& behind,
                DialogBox& box, const std::function<void()>& toggle_fullscreen) {
    const int cursor = SDL_ShowCursor(SDL_QUERY);
    SDL_ShowCursor(SDL_ENABLE);
    bool closing = false;
    engine::DrawList shown;
    while (!box.done()) {
        shown = behind;
        box.draw(shown);
        renderer.draw(shown);
        SDL_RenderPresent(sdl);
        SDL_Event e;
        // Without input the dialog is still redrawn about every 100 ms.
        if (!SDL_WaitEventTimeout(&e, 100)) continue;
        // Events already waiting are handled before the next draw, but only until the box is done;
        // whatever follows the answer stays queued for the game.
        closing |= feed(e, box, toggle_fullscreen);
        while (!box.done() && SDL_PollEvent(&e)) closing |= feed(e, box, toggle_fullscreen);
    }
    SDL_ShowCursor(cursor);
    if (closing) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace platform
