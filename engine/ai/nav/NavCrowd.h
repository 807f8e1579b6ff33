#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ai/nav/NavPlane.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine::nav {

class NavMesh;

// Handle of a crowd agent. A removed agent's handle stays stale even when its slot is reused.
struct NavAgentId {
    int Index = -1;
    std::uint32_t Generation = 0;
    friend bool operator==(NavAgentId, NavAgentId) = default;
};

struct NavAgentParams {
    float Radius = 0.5f;
    float Height = 2.0f;
    float MaxAcceleration = 20.0f;
};

// Local avoidance of every agent of one navmesh (DetourCrowd). Agents do not follow paths here:
// each frame an agent is given a point to head for with a desired and a maximum speed, the
// crowd turns that into a velocity that steers clear of the other agents and of the mesh edges,
// and the owner moves by its own means and reports where it actually is. Main thread only.
class NavCrowd {
public:
    // `mesh` must outlive the crowd.
    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 128, float maxAgentRadius = 2.0f);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // None when the crowd is full. An agent placed off the mesh waits until SetPosition puts it
    // on the mesh.
    std::optional<NavAgentId> AddAgent(Vector3 position, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    bool Contains(NavAgentId id) const;
    int AgentCount() const;

    void SetParams(NavAgentId id, const NavAgentParams& params);
    // The agent heads for `point` at `desiredSpeed`, capped at `maxSpeed`, slowing down on the
    // last stretch so it stops on the point.
    void SetTarget(NavAgentId id, Vector3 point, float desiredSpeed, float maxSpeed);
    // Where the owner actually is; the next update steers from there. An owner that moved by the
    // delta it was given keeps the agent's corridor and wall boundary; one moved by something
    // else (farther than the agent's radius, or where the surface does not lead) is placed anew.
    void SetPosition(NavAgentId id, Vector3 position);

    void Update(float deltaTime);

    Vector3 Position(NavAgentId id) const;
    Vector3 Velocity(NavAgentId id) const;
    // The movement the agent wants over `deltaTime` at its current steering velocity.
    Vector3 CalculateMovementDelta(NavAgentId id, float deltaTime) const;

private:
    struct Target {
        bool Set = false;
        Vector3 Point;
        float DesiredSpeed = 0;
        float MaxSpeed = 0;
    };
    struct Slot {
        std::uint32_t Generation = 0;
        bool Used = false;
        NavAgentParams Params;
        Target Goal;
    };

    const Slot* Find(NavAgentId id) const;
    void ApplyParams(int index, const NavAgentParams& params, float maxSpeed);
    bool Follow(dtCrowdAgent& agent, const float* position) const;
    void Place(dtCrowdAgent& agent, const float* position) const;

    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };
    std::unique_ptr<dtCrowd, CrowdDeleter> mCrowd;
    float mMaxAgentRadius;
    std::vector<Slot> mSlots;
};

}  // namespace engine::nav
