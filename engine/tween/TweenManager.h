#pragma once
#include <string_view>
#include <vector>

#include "engine/core/WorldService.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;

// The world's running tweens, stepped in step 8 of the frame (world.Get<TweenManager>()). Killing is
// safe at any time, from inside any tween's callback too: a killed tween takes no further step and
// runs no callback (unless killed with complete).
class TweenManager : public WorldService {
public:
    TweenHandle Add(TweenHandle tween);
    // Number of tweens ended.
    int Kill(std::string_view id, bool complete = false);
    int Kill(int instanceId, bool complete = false) { return Kill(std::to_string(instanceId), complete); }
    // Tweens of the target; for a game object, also those of its components.
    int KillTarget(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(std::string_view id) const;
    bool IsTweening(const Object& target) const;
    int ActiveCount() const;

    void Tweens() override;

private:
    std::vector<TweenHandle> mTweens;
};

}  // namespace engine
