#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Task.h"

namespace game {

// Sounds are asked for by their bare name ("Audio_UI_Tip"); they live among the built-in resources
// in the "Sound" folder. A name is looked up in the catalogue only, there first, then at the root.
namespace SoundClips {

inline constexpr const char* kFolder = "Sound/";

// Loads the clip on a later frame; none when there is no such clip (nothing is logged: a missing
// sound is silent).
engine::Task<std::shared_ptr<engine::AudioClip>> Load(std::string name);
// Whether the clip is the one asked for by that name.
bool Is(const engine::AudioClip& clip, std::string_view name);

}  // namespace SoundClips
}  // namespace game
