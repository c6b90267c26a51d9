/*
 * Reads the shared settings only when a sound or track is requested; stopping ignores them and
 * silences whatever is already playing.
 */
#include "state/audio.h"

#include "engine/world.h"
#include "state/game_state.h"

namespace state {

void play_sound(engine::World& w, std::string_view name) {
    if (g().sounds == 1) w.audio().play_sound(name);
}

void play_music(engine::World& w, std::string_view track, bool loop) {
    if (g().music == 1) w.audio().play_music(track, loop);
}

void stop_audio(engine::World& w) {
    w.audio().stop_all();
}

}  // namespace state
