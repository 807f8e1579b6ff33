#pragma once

#include <cstdint>
#include <functional>

#include "engine/ai/nav/NavPath.h"
#include "engine/core/Behaviour.h"

namespace engine::nav {

// Asks the world's navigation for paths on behalf of its object. One path at a time: a new
// request replaces the pending one, whose callback then never runs; so does the object's
// destruction.
class PathRequester : public Behaviour {
public:
    // Corner-only paths are often just start and end; the path tasks advance along points, so
    // long straight stretches are split into points at most this far apart.
    float MaxSegmentLength = 1.0f;

    // `callback` runs on a later frame with the path record.
    void StartPath(Vector3 start, Vector3 end, std::function<void(const NavPath&)> callback);
    bool IsDone() const { return mPending == 0; }

    void OnDestroy() override;

private:
    std::uint64_t mPending = 0;
};

}  // namespace engine::nav
