#pragma once
// The kinds of start-up and title that other screens act on.

namespace state {

// Back to the main menu from any menu screen.
struct back;

}  // namespace state
