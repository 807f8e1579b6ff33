#pragma once
#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

// A sprite drawn over the rectangle, tinted by its colour. A Filled image shows fillAmount of itself
// (cooldown wheels, hit-point bars).
class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;

    // Read held within 0..1: a template may write any number.
    float fillAmount() const { return mFillAmount < 0 ? 0 : mFillAmount > 1 ? 1 : mFillAmount; }
    // Held within 0..1.
    void fillAmount(float value);
    // Sizes the rectangle to the sprite's pixel size.
    void SetNativeSize();

    static const void* Registration();

private:
    float mFillAmount = 1;
};

}  // namespace engine
