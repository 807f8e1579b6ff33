#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

TweenHandle TweenManager::Add(TweenHandle tween) {
    if (tween) mTweens.push_back(tween);
    return tween;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    int count = 0;
    // A snapshot: completing a tween may run a callback that makes or kills others.
    std::vector<TweenHandle> tweens = mTweens;
    for (const TweenHandle& t : tweens)
        if (t->IsActive() && t->id() == id) t->Kill(complete), ++count;
    return count;
}

int TweenManager::KillTarget(const Object& target, bool complete) {
    // A game object stands for itself and its components (a tween of its transform, its image ...).
    std::vector<int> ids{target.GetInstanceID()};
    if (auto* go = dynamic_cast<const GameObject*>(&target))
        for (auto& c : go->components()) ids.push_back(c->GetInstanceID());
    int count = 0;
    std::vector<TweenHandle> tweens = mTweens;
    for (const TweenHandle& t : tweens)
        if (t->IsActive() && std::find(ids.begin(), ids.end(), t->targetId()) != ids.end())
            t->Kill(complete), ++count;
    return count;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    std::vector<TweenHandle> tweens = mTweens;
    for (const TweenHandle& t : tweens)
        if (t->IsActive()) t->Kill(complete), ++count;
    return count;
}

bool TweenManager::IsTweening(std::string_view id) const {
    return std::any_of(mTweens.begin(), mTweens.end(),
                       [&](const TweenHandle& t) { return t->IsActive() && t->id() == id; });
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(mTweens.begin(), mTweens.end(), [&](const TweenHandle& t) {
        return t->IsActive() && t->targetId() == target.GetInstanceID();
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(mTweens.begin(), mTweens.end(), [](const TweenHandle& t) { return t->IsActive(); }));
}

void TweenManager::Tweens() {
    const Clock& clock = World::Current().Time();
    // Tweens made during this step (in callbacks) are appended and wait for a later frame anyway.
    const size_t count = mTweens.size();
    for (size_t i = 0; i < count; ++i) {
        TweenHandle t = mTweens[i];
        t->Step(t->unscaled() ? clock.unscaledTime : clock.time);
    }
    std::erase_if(mTweens, [](const TweenHandle& t) { return !t->IsActive(); });
}

}  // namespace engine
