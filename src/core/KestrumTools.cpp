/*
 * Does the work behind the header's templates: it loads and copies a named template, and applies
 * layer, alpha and tween changes to an object and its descendants. Loading suspends the task, so
 * the parent has to be looked up again before the copy is made.
 */
#include "src/core/KestrumTools.h"

#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/core/World.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// Null passes straight through, so the result of Instantiate can be handed over unchecked.
engine::Transform* KestrumTools::ResetPose(engine::GameObject* copy) {
    if (!copy) return nullptr;
    engine::Transform& t = copy->transform();
    t.localPosition(engine::Vector3::Zero());
    t.localRotation(engine::Quaternion::Identity());
    t.localScale(engine::Vector3::One());
    return &t;
}

engine::Task<engine::Transform*> KestrumTools::AddChild(std::string name, engine::Transform* parent) {
    engine::World& world = engine::World::Current();
    // Tracks the parent across the co_await, after which the raw pointer may dangle.
    engine::Ref<engine::Transform> parentRef(parent);
    // Templates come from the built-in resources only: a name from data or from a peer can reach
    // nothing but the catalogue.
    auto objectTemplate = co_await world.Get<engine::Resources>().LoadAsync<engine::ObjectTemplate>(name);
    if (!objectTemplate) {
        engine::Log::Error("WindowTools: 找不到预设体[{0}]", name);
        co_return nullptr;
    }
    engine::Transform* liveParent = nullptr;
    // The raw pointer is only tested for null here, never followed: it tells a requested root
    // object from a parent lost during the load.
    if (parent) {
        liveParent = parentRef.Get();
        // A parent that can still be reached but is already being destroyed counts as gone too.
        if (!liveParent || liveParent->gameObject().IsDestroying())
            throw std::runtime_error("WindowTools: the parent of [" + name + "] is gone");
    }
    co_return ResetPose(engine::Instantiate(*objectTemplate, liveParent));
}

void KestrumTools::SetLayerOf(engine::GameObject& go, int layer) {
    go.layer(layer);
    // Recurses, so each child sets its own layer before its children are visited.
    for (engine::Transform* child : go.transform().children()) SetLayerOf(child->gameObject(), layer);
}

void KestrumTools::DOResetOf(engine::GameObject& go) {
    engine::TweenAnimation::RestartAll(go);
}

void KestrumTools::SetAlphaOf(engine::GameObject& go, float value) {
    for (engine::CanvasGroup* group : go.GetComponentsInChildren<engine::CanvasGroup>(false))
        group->alpha(value);
}

}  // namespace game
