#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/VariantTraits.h"
#include "engine/math/Vector2.h"

namespace engine {

// A picture by name and size in pixels; the visible client may attach pixels to it.
class Sprite : public Asset {
public:
    Sprite(std::string spriteName, Vector2 pixelSize) : mSize(pixelSize) { name(std::move(spriteName)); }
    static std::shared_ptr<Sprite> Create(std::string spriteName, Vector2 pixelSize = {}) {
        return std::make_shared<Sprite>(std::move(spriteName), pixelSize);
    }
    Vector2 size() const { return mSize; }

private:
    Vector2 mSize;
};

// Templates give a sprite by its name; the resource catalogue supplies it when it has one, else the
// sprite is a named picture without size.
template <>
struct VariantTraits<std::shared_ptr<Sprite>> {
    static bool From(const Variant& v, std::shared_ptr<Sprite>& out);
    static Variant To(const std::shared_ptr<Sprite>& sprite);
};

}  // namespace engine
