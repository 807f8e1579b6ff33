/*
 * Holds the levels of named parameters and builds a mixer from JSON. Exposing a parameter creates
 * its entry with a current and a default level; setting changes only the current one, and clearing
 * copies the default back. Levels are clamped as they are stored, so reading needs no check.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

namespace engine {

void AudioMixer::Expose(std::string parameter, float decibels) {
    float v = Mathf::Clamp(decibels, kMinDecibels, kMaxDecibels);
    // Exposing a name again replaces both levels, dropping any value set before.
    mParameters[std::move(parameter)] = {v, v};
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = mParameters.find(parameter);
    // Infinity is refused here, as the clamp would otherwise turn it into a limit. A finite level
    // out of range is accepted and held: -100 is stored as -80.
    if (it == mParameters.end() || !std::isfinite(decibels)) return false;
    it->second.value = Mathf::Clamp(decibels, kMinDecibels, kMaxDecibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    auto it = mParameters.find(parameter);
    // The output is left untouched for an unknown parameter, so a caller can preset a fallback.
    if (it == mParameters.end()) return false;
    decibels = it->second.value;
    return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = mParameters.find(parameter);
    if (it == mParameters.end()) return false;
    it->second.value = it->second.defaultValue;
    return true;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(std::string_view text) {
    // Parse errors give a discarded value instead of an exception, so bad text ends in the log
    // line and a null result.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("AudioMixer: the mixer asset is not a JSON object");
        return nullptr;
    }
    std::string name = "AudioMixer";
    if (auto n = doc.find("name"); n != doc.end() && n->is_string()) name = n->get<std::string>();
    auto mixer = std::make_shared<AudioMixer>(std::move(name));
    // The name, groups and exposed parameters are each optional: a missing or wrongly typed one is
    // passed over and the mixer is still made. Within a list, only the bad item is dropped.
    if (auto groups = doc.find("groups"); groups != doc.end() && groups->is_array()) {
        for (const auto& g : *groups)
            if (g.is_string())
                mixer->AddGroup(g.get<std::string>());
            else
                Log::Error("AudioMixer: {0}: a group name that is not a string is dropped", mixer->name());
    }
    // Levels go through Expose and are clamped there, so 35 in the asset becomes a default of 20.
    if (auto exposed = doc.find("exposed"); exposed != doc.end() && exposed->is_object()) {
        for (const auto& [key, value] : exposed->items())
            if (value.is_number())
                mixer->Expose(key, value.get<float>());
            else
                Log::Error("AudioMixer: {0}: parameter {1} has no level in dB and is dropped", mixer->name(),
                           key);
    }
    return mixer;
}

}  // namespace engine
