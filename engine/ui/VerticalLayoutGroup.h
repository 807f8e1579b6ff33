#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children stacked top to bottom, spacing apart, each keeping its own height (a text its preferred
// height when it has no other size to keep). With childControlWidth the children span the group's
// width less the padding.
class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = true;

    void SetLayout() override;
    Vector2 PreferredSize() override;
};

}  // namespace engine
