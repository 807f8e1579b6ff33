/*
 * Gives drawn components their rectangle, canvas, final colour and hit test. Rectangle and canvas
 * are looked up on each call instead of stored, so moving the object under another canvas needs no
 * update here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {
namespace {
const auto kReg = Reflect<Graphic>("Graphic")
                      .Base<Behaviour>()
                      .Field("color", &Graphic::color)
                      .Field("raycastTarget", &Graphic::raycastTarget);
}  // namespace

void Graphic::Awake() {
    rectTransform();
}

RectTransform& Graphic::rectTransform() {
    // Creates the rectangle if it is missing, so callers can rely on the reference.
    if (auto* r = GetComponent<RectTransform>()) return *r;
    return gameObject().AddComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

Color Graphic::DrawnColor() const {
    Color c = color;
    // Only the copy is faded: alpha 0.8 under a group at 0.5 draws at 0.4, while color stays
    // unchanged.
    c.a *= CanvasGroup::CombinedAlpha(gameObject());
    return c;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* camera) {
    return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, camera);
}

}  // namespace engine
