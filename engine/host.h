#pragma once
// What the runtime asks of the world outside; platform/ implements it, kinds reach it through the
// world.

#include <string>
#include <string_view>

namespace engine {

// Music is one track at a time; sounds overlap.
class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play_music(std::string_view track, bool loop) = 0;
    virtual void play_sound(std::string_view name) = 0;
    virtual void stop_all() = 0;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual void message(std::string_view text) = 0;
    // Modal yes/no question; true for yes.
    virtual bool question(std::string_view text) = 0;
};

class System {
  public:
    virtual ~System() = default;
    virtual void show_cursor(bool shown) = 0;
    virtual void open_url(std::string_view url) = 0;
    // Asks the loop to end after the current frame.
    virtual void quit() = 0;
    // Directory for the progress file, ending in '/'; empty when none could be had.
    virtual std::string save_dir() = 0;
};

struct Host {
    Audio& audio;
    Dialogs& dialogs;
    System& system;
};

}  // namespace engine
