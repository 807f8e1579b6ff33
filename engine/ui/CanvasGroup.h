#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// Fades and gates a whole subtree: alpha multiplies the drawing of everything below; a group that is
// not interactable makes the selectables below it inert; one that does not block raycasts lets
// pointers fall through to whatever lies beneath. ignoreParentGroups stops the walk up the tree.
class CanvasGroup : public Behaviour {
public:
    // Read held within 0..1: a template may write any number.
    float alpha() const { return mAlpha < 0 ? 0 : mAlpha > 1 ? 1 : mAlpha; }
    // Held within 0..1.
    void alpha(float value);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    static const void* Registration();

    // The combined state of the groups above (and on) an object.
    static bool AllowsRaycasts(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static float CombinedAlpha(const GameObject& object);

private:
    float mAlpha = 1;
};

}  // namespace engine
