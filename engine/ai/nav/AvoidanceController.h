#pragma once

#include <cstdint>
#include <optional>

#include "engine/ai/nav/NavCrowd.h"
#include "engine/ai/nav/NavPlane.h"
#include "engine/core/Behaviour.h"

namespace engine::nav {

// Its object's agent in the world's crowd: local avoidance against the other agents and the
// navmesh edges. The object moves by its own means; the controller only says how it would like
// to move. The agent joins the crowd on first use and leaves when the component is disabled.
class AvoidanceController : public Behaviour {
public:
    // Taken from the object's capsule collider when it has one.
    float Radius = 0.5f;
    float Height = 2.0f;
    float MaxAcceleration = 20.0f;

    // Heads for `point` at `desiredSpeed`, at most `maxSpeed`, from where the object is now.
    void SetTarget(Vector3 point, float desiredSpeed, float maxSpeed);
    // The movement the agent wants over `deltaTime` (zero without navmesh).
    Vector3 CalculateMovementDelta(float deltaTime);

    Vector2 To2D(Vector3 v) const { return nav::To2D(v); }
    Vector3 To3D(Vector2 v, float elevation) const { return nav::To3D(v, elevation); }

    void OnDisable() override;

private:
    // The agent in the current crowd, joining it when needed; none without navmesh.
    NavCrowd* Agent(NavAgentId& id);

    std::optional<NavAgentId> mAgent;
    std::uint32_t mCrowdGeneration = 0;
};

}  // namespace engine::nav
