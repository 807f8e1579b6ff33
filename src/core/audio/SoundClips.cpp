/*
 * Turns a sound's bare name into a clip, and tests whether a clip already loaded answers to such a
 * name.
 */
#include "src/core/audio/SoundClips.h"

#include "engine/assets/Resources.h"
#include "engine/core/Async.h"
#include "engine/core/World.h"

namespace game::SoundClips {

engine::Task<std::shared_ptr<engine::AudioClip>> Load(std::string name) {
    co_await engine::Yield();
    auto& resources = engine::World::Current().Get<engine::Resources>();
    if (auto clip = resources.Load<engine::AudioClip>(kFolder + name)) co_return clip;
    co_return resources.Load<engine::AudioClip>(name);
}

bool Is(const engine::AudioClip& clip, std::string_view name) {
    std::string_view held = clip.name();
    if (held == name) return true;
    std::string_view folder = kFolder;
    // The length test rules out longer names: for "Hit" it wants 6 + 3 = 9 characters, so
    // "Sound/BigHit" with 12 fails.
    return held.size() == folder.size() + name.size() && held.starts_with(folder) && held.ends_with(name);
}

}  // namespace game::SoundClips
