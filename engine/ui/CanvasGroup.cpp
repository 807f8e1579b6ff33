/*
 * The combined state of an object is worked out on demand by walking from it to the root and
 * visiting the groups on the way. Nothing is cached, so a changed flag or alpha counts from the
 * next query. The three static queries share one walk and differ only in their visitor.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/math/Mathf.h"

namespace engine {

const void* CanvasGroup::Registration() {
    static const auto reg = Reflect<CanvasGroup>("CanvasGroup")
                                .Base<Behaviour>()
                                .Field("alpha", &CanvasGroup::mAlpha)
                                .Field("interactable", &CanvasGroup::interactable)
                                .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    return &reg;
}

namespace {
const void* kReg = CanvasGroup::Registration();

// Visits the enabled groups from the object upward until one ignores its parents; stops early when
// the visitor returns false.
template <class F>
void ForGroups(const GameObject& object, F&& visit) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is passed over entirely, so its ignoreParentGroups does not end the
            // walk either.
            if (!g->enabled()) continue;
            if (!visit(*g)) return;
            // Tested after the visit: the group that ignores its parents still counts itself.
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

void CanvasGroup::alpha(float value) {
    // NaN and both infinities become 0, so positive infinity hides the group instead of showing it
    // fully.
    mAlpha = Mathf::Clamp01(std::isfinite(value) ? value : 0.0f);
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    // The assignment is also the visitor's result, so the first group that blocks ends the walk
    // with false.
    ForGroups(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForGroups(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const GameObject& object) {
    float a = 1;
    ForGroups(object, [&](const CanvasGroup& g) {
        // Nested groups multiply: 0.5 inside 0.5 gives 0.25.
        a *= g.alpha();
        return true;
    });
    return a;
}

}  // namespace engine
