#pragma once
// Runs one of the game's dialogs in the window until it is answered; the frame it interrupted
// stays behind it, and the game's frames wait.

#include <functional>

#include "engine/draw.h"

struct SDL_Renderer;

namespace platform {

class DialogBox;
class Renderer;

// Shows the pointer for the dialog's time. A close of the window answers the dialog (a question
// with no) and is passed on, so the game still ends as a close asks.
void run_dialog(SDL_Renderer* sdl, Renderer& renderer, const engine::DrawList& behind,
                DialogBox& box, const std::function<void()>& toggle_fullscreen);

}  // namespace platform
