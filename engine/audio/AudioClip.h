#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/VariantTraits.h"

namespace engine {

// A sound asset: a name and a length in seconds. Headless there are no samples.
class AudioClip : public Asset {
public:
    AudioClip(std::string name, float length);
    static std::shared_ptr<AudioClip> Create(std::string name, float length) {
        return std::make_shared<AudioClip>(std::move(name), length);
    }
    float length() const { return mLength; }

private:
    float mLength;
};

// Templates give a clip as {"name": ..., "length": ...}; the asset catalogue may resolve names later.
template <>
struct VariantTraits<std::shared_ptr<AudioClip>> {
    static bool From(const Variant& v, std::shared_ptr<AudioClip>& out);
    static Variant To(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace engine
