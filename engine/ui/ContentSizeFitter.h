#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

enum class FitMode { Unconstrained = 0, PreferredSize = 1 };

// Sizes its rectangle to what it holds: the layout group's preferred size, or a text's. Scroll-view
// contents use it so that a growing list can be scrolled.
class ContentSizeFitter : public Behaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
