/*
 * Creates clips with a usable length and converts them to and from Variant. A string is looked up
 * in the current world's resources, while an object with name and length makes a new clip. Writing
 * always gives the object form, so a clip read by name alone is not written back as a bare name.
 */
#include "engine/audio/AudioClip.h"

#include "engine/assets/Resources.h"
#include "engine/core/World.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioClip::AudioClip(std::string clipName, float length) : mLength(length) {
    name(std::move(clipName));
    // A clip length comes from an asset file: a negative or non-finite one plays as silence.
    if (!std::isfinite(mLength) || mLength < 0) {
        Log::Error("AudioClip: bad length {0} for {1}", length, name());
        mLength = 0;
    }
}

bool VariantTraits<std::shared_ptr<AudioClip>>::From(const Variant& v, std::shared_ptr<AudioClip>& out) {
    // Null is a valid value meaning no clip, so it succeeds with an empty pointer.
    if (v.IsNull()) return out = nullptr, true;
    // A clip named alone comes from the resource catalogue.
    if (const std::string* named = v.Get<std::string>()) {
        World* world = World::TryCurrent();
        out = world ? world->Get<Resources>().Load<AudioClip>(*named) : nullptr;
        // An unknown name, or no current world, fails the conversion and leaves the output null.
        return out != nullptr;
    }
    const Variant* name = v.Find("name");
    const Variant* length = v.Find("length");
    double seconds = 0;
    if (!name || !name->Is<std::string>() || !length || !length->ToDouble(seconds)) return false;
    out = AudioClip::Create(*name->Get<std::string>(), static_cast<float>(seconds));
    return true;
}

Variant VariantTraits<std::shared_ptr<AudioClip>>::To(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return Variant();
    return Variant(Variant::Object{{"name", Variant(clip->name())}, {"length", Variant(clip->length())}});
}

}  // namespace engine
