#pragma once
// The audio gates every kind goes through: sounds only while `sounds` is 1, music only while
// `music` is 1.

#include <string_view>

namespace engine {
class World;
}

namespace state {

void play_sound(engine::World& w, std::string_view name);
void play_music(engine::World& w, std::string_view track, bool loop = true);
void stop_audio(engine::World& w);

}  // namespace state
