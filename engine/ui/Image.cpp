/*
 * Adds a sprite, a fill amount and native sizing to a graphic, and converts sprites to and from
 * variants by name. A sprite is written as its name and read back by looking that name up in the
 * current world's resources.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const void* Image::Registration() {
    static const auto reg = Reflect<Image>("Image")
                                .Base<Graphic>()
                                .Field("sprite", &Image::sprite)
                                .Field("type", &Image::type)
                                .Field("preserveAspect", &Image::preserveAspect)
                                .Field("fillAmount", &Image::mFillAmount);
    return &reg;
}

namespace {
const void* kReg = Image::Registration();
}  // namespace

bool VariantTraits<std::shared_ptr<Sprite>>::From(const Variant& v, std::shared_ptr<Sprite>& out) {
    // Null is a valid value that clears the sprite; any other value that is not a string fails and
    // leaves out untouched.
    if (v.IsNull()) return out = nullptr, true;
    const std::string* name = v.Get<std::string>();
    if (!name) return false;
    std::shared_ptr<Sprite> found;
    if (World* world = World::TryCurrent()) found = world->Get<Resources>().Load<Sprite>(*name);
    // With no current world, or when the load finds nothing, a sprite is created from the name
    // instead, so reading a name still succeeds.
    out = found ? found : Sprite::Create(*name);
    return true;
}

Variant VariantTraits<std::shared_ptr<Sprite>>::To(const std::shared_ptr<Sprite>& sprite) {
    return sprite ? Variant(sprite->name()) : Variant();
}

void Image::fillAmount(float value) {
    // Values that are not finite become 0, so even positive infinity empties the fill.
    mFillAmount = Mathf::Clamp01(std::isfinite(value) ? value : 0.0f);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    RectTransform& r = rectTransform();
    r.SetSizeWithCurrentAnchors(0, sprite->size().x);
    r.SetSizeWithCurrentAnchors(1, sprite->size().y);
}

}  // namespace engine
