/*
 * While enabled, the fitter sits in the world's LayoutQueue; SetLayout measures the content on its
 * own object and resizes the rectangle to match.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutQueue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
const auto kReg = Reflect<ContentSizeFitter>("ContentSizeFitter")
                      .Base<Behaviour>()
                      .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
                      .Field("verticalFit", &ContentSizeFitter::verticalFit);
}  // namespace

void ContentSizeFitter::OnEnable() {
    GetWorld().Get<LayoutQueue>().Add(*this);
}

void ContentSizeFitter::OnDisable() {
    GetWorld().Get<LayoutQueue>().Remove(*this);
}

void ContentSizeFitter::SetLayout() {
    auto* r = GetComponent<RectTransform>();
    if (!r) return;
    Vector2 preferred;
    // A layout group takes precedence over a text on the same object. With neither there is
    // nothing to measure and the size stays as it is.
    if (auto* group = GetComponent<LayoutGroup>())
        preferred = group->PreferredSize();
    else if (auto* text = GetComponent<Text>())
        preferred = {text->preferredWidth(), text->preferredHeight()};
    else
        return;
    // Axis 0 is width and axis 1 is height; each is written separately, so an unconstrained axis
    // keeps its size.
    if (horizontalFit == FitMode::PreferredSize) r->SetSizeWithCurrentAnchors(0, preferred.x);
    if (verticalFit == FitMode::PreferredSize) r->SetSizeWithCurrentAnchors(1, preferred.y);
}

}  // namespace engine
