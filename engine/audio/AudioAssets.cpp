// The audio assets of the resource catalogue: "<name>.clip.json" ({"length": seconds}) and
// "<name>.mixer.json" (groups and exposed parameters).
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A view without a copy, valid only while the byte vector lives.
std::string_view Text(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

const AssetLoaderRegistration kClipLoader{
    {"clip.json", typeid(AudioClip),
     [](const std::vector<uint8_t>& bytes, const std::string& source) -> std::shared_ptr<Asset> {
         // With exceptions turned off, bad JSON gives a discarded value, which is not an object
         // and so fails the check below.
         auto doc = nlohmann::json::parse(Text(bytes), nullptr, false);
         auto length = doc.is_object() ? doc.find("length") : doc.end();
         // The object test comes first because the iterator only means something for an object. A
         // length of 0 is accepted; a negative one or a string is refused.
         if (!doc.is_object() || length == doc.end() || !length->is_number() || length->get<double>() < 0) {
             Log::Error("AudioClip: {0}: a clip needs a length in seconds", source);
             return nullptr;
         }
         // The clip is created without a name of its own.
         return AudioClip::Create("", length->get<float>());
     }}};

const AssetLoaderRegistration kMixerLoader{
    {"mixer.json", typeid(AudioMixer),
     [](const std::vector<uint8_t>& bytes, const std::string&) -> std::shared_ptr<Asset> {
         // Errors are logged by FromJson, and its null result is passed on as a failed load.
         return AudioMixer::FromJson(Text(bytes));
     }}};

}  // namespace
}  // namespace engine
