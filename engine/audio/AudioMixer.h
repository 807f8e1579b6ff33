#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

// The mixer asset: its groups and the parameters it exposes by name, in decibels. Only exposed
// parameters can be set, as with the editor-made mixers the game was built on.
class AudioMixer : public Asset {
public:
    static constexpr float kMinDecibels = -80;
    static constexpr float kMaxDecibels = 20;

    explicit AudioMixer(std::string mixerName = "AudioMixer") { name(std::move(mixerName)); }
    // {"name": "Main", "groups": ["Master", "Music"], "exposed": {"Music": 0, "SoundEffect": 0}};
    // none (and a log line) for a document that does not have that shape.
    static std::shared_ptr<AudioMixer> FromJson(std::string_view text);

    const std::vector<std::string>& groups() const { return mGroups; }
    void AddGroup(std::string group) { mGroups.push_back(std::move(group)); }
    // Exposes a parameter with its default level.
    void Expose(std::string parameter, float decibels = 0);

    // Sets an exposed parameter, held within -80..20 dB; false for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // Back to the parameter's default.
    bool ClearFloat(std::string_view parameter);

private:
    struct Parameter {
        float value;
        float defaultValue;
    };
    std::vector<std::string> mGroups;
    std::map<std::string, Parameter, std::less<>> mParameters;
};

}  // namespace engine
