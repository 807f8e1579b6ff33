#include "engine/ai/nav/NavCrowd.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/ai/nav/NavMesh.h"
#include "engine/ai/nav/NavMeshFormat.h"

namespace engine::nav {
namespace {

// The crowd's avoidance settings slot our agents sample with.
constexpr unsigned char kAvoidanceQuality = 3;
// How far (metres, across the ground) a followed position may end from the one asked for.
constexpr float kFollowSlop = 1e-3f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool FiniteSpeed(float s) {
    return std::isfinite(s) && s >= 0;
}

}  // namespace

void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents, float maxAgentRadius)
    : mCrowd(dtAllocCrowd()), mMaxAgentRadius(maxAgentRadius) {
    mSlots.resize(static_cast<std::size_t>(std::max(1, maxAgents)));
    if (!mCrowd || !mCrowd->init(std::max(1, maxAgents), maxAgentRadius, mesh.Detour())) {
        mCrowd.reset();
        return;
    }
    mCrowd->getEditableFilter(0)->setIncludeFlags(kWalkableFlag);
    // Sampling the candidate velocities is most of a crowd update. Seven directions on two rings,
    // refined once, keep agents clear of each other and of walls at half the cost of Detour's
    // finest pattern (three rings, refined twice), which a battle of 40 monsters cannot afford.
    dtObstacleAvoidanceParams pattern = *mCrowd->getObstacleAvoidanceParams(kAvoidanceQuality);
    pattern.adaptiveDivs = 7;
    pattern.adaptiveRings = 2;
    pattern.adaptiveDepth = 2;
    mCrowd->setObstacleAvoidanceParams(kAvoidanceQuality, &pattern);
}

NavCrowd::~NavCrowd() = default;

const NavCrowd::Slot* NavCrowd::Find(NavAgentId id) const {
    if (id.Index < 0 || id.Index >= static_cast<int>(mSlots.size())) return nullptr;
    const Slot& slot = mSlots[static_cast<std::size_t>(id.Index)];
    return slot.Used && slot.Generation == id.Generation ? &slot : nullptr;
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

int NavCrowd::AgentCount() const {
    return static_cast<int>(
        std::count_if(mSlots.begin(), mSlots.end(), [](const Slot& s) { return s.Used; }));
}

void NavCrowd::ApplyParams(int index, const NavAgentParams& params, float maxSpeed) {
    dtCrowdAgentParams p{};
    p.radius = std::clamp(std::isfinite(params.Radius) ? params.Radius : 0.0f, 0.05f, mMaxAgentRadius);
    p.height = std::max(0.1f, std::isfinite(params.Height) ? params.Height : 0.0f);
    p.maxAcceleration = std::max(0.0f, std::isfinite(params.MaxAcceleration) ? params.MaxAcceleration : 0.0f);
    p.maxSpeed = maxSpeed;
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = kAvoidanceQuality;
    mCrowd->updateAgentParameters(index, &p);
}

std::optional<NavAgentId> NavCrowd::AddAgent(Vector3 position, const NavAgentParams& params) {
    if (!mCrowd) return std::nullopt;
    if (!Finite(position)) position = {};
    dtCrowdAgentParams p{};
    p.radius = std::clamp(params.Radius, 0.05f, mMaxAgentRadius);
    p.height = 1.0f;
    const float pos[3] = {position.x, position.y, position.z};
    const int index = mCrowd->addAgent(pos, &p);
    if (index < 0 || index >= static_cast<int>(mSlots.size())) return std::nullopt;
    Slot& slot = mSlots[static_cast<std::size_t>(index)];
    slot.Used = true;
    ++slot.Generation;
    slot.Params = params;
    slot.Goal = {};
    ApplyParams(index, params, 0);
    return NavAgentId{index, slot.Generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    if (!Find(id)) return;
    mCrowd->removeAgent(id.Index);
    mSlots[static_cast<std::size_t>(id.Index)].Used = false;
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    if (!Find(id)) return;
    Slot& slot = mSlots[static_cast<std::size_t>(id.Index)];
    slot.Params = params;
    ApplyParams(id.Index, params, slot.Goal.MaxSpeed);
}

void NavCrowd::SetTarget(NavAgentId id, Vector3 point, float desiredSpeed, float maxSpeed) {
    if (!Find(id) || !Finite(point) || !FiniteSpeed(desiredSpeed) || !FiniteSpeed(maxSpeed)) return;
    Slot& slot = mSlots[static_cast<std::size_t>(id.Index)];
    if (slot.Goal.MaxSpeed != maxSpeed || !slot.Goal.Set) ApplyParams(id.Index, slot.Params, maxSpeed);
    slot.Goal = {true, point, std::min(desiredSpeed, maxSpeed), maxSpeed};
}

void NavCrowd::SetPosition(NavAgentId id, Vector3 position) {
    if (!Find(id) || !Finite(position)) return;
    dtCrowdAgent* agent = mCrowd->getEditableAgent(id.Index);
    const float centre[3] = {position.x, position.y, position.z};
    if (!Follow(*agent, centre)) Place(*agent, centre);
}

bool NavCrowd::Follow(dtCrowdAgent& agent, const float* position) const {
    // An owner that went where the crowd steered it lands close to the crowd's own position: a
    // short walk along the surface finds its polygon, and the wall boundary stays (the crowd
    // refreshes it once the agent has gone far enough). Anything else (a knock-back, a teleport, a
    // point the walk cannot reach) is a move by something else and places the agent anew.
    if (agent.state != DT_CROWDAGENT_STATE_WALKING) return false;
    const float moved = dtVdist2DSqr(agent.npos, position);
    if (moved > agent.params.radius * agent.params.radius) return false;
    // Right where the crowd put it: the corridor already holds its polygon.
    if (moved <= kFollowSlop * kFollowSlop) return true;
    const dtNavMeshQuery* query = mCrowd->getNavMeshQuery();
    const dtQueryFilter* filter = mCrowd->getFilter(0);
    const dtPolyRef start = agent.corridor.getFirstPoly();
    if (!query->isValidPolyRef(start, filter)) return false;
    constexpr int kMaxVisited = 16;
    dtPolyRef visited[kMaxVisited];
    int visitedCount = 0;
    float reached[3];
    if (dtStatusFailed(query->moveAlongSurface(start, agent.npos, position, filter, reached, visited,
                                               &visitedCount, kMaxVisited)) ||
        visitedCount == 0 || dtVdist2DSqr(reached, position) > kFollowSlop * kFollowSlop)
        return false;
    const dtPolyRef ref = visited[visitedCount - 1];
    if (dtStatusFailed(query->getPolyHeight(ref, reached, &reached[1]))) return false;
    agent.corridor.reset(ref, reached);
    dtVcopy(agent.npos, reached);
    return true;
}

void NavCrowd::Place(dtCrowdAgent& agent, const float* position) const {
    const dtNavMeshQuery* query = mCrowd->getNavMeshQuery();
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(position, mCrowd->getQueryHalfExtents(), mCrowd->getFilter(0),
                                              &ref, nearest)) ||
        !ref) {
        return;
    }
    agent.corridor.reset(ref, nearest);
    agent.boundary.reset();
    agent.partial = false;
    agent.state = DT_CROWDAGENT_STATE_WALKING;
    dtVcopy(agent.npos, nearest);
}

void NavCrowd::Update(float deltaTime) {
    if (!mCrowd || !(deltaTime > 0) || !std::isfinite(deltaTime)) return;
    for (int i = 0; i < static_cast<int>(mSlots.size()); ++i) {
        const Slot& slot = mSlots[static_cast<std::size_t>(i)];
        if (!slot.Used || !slot.Goal.Set) continue;
        const dtCrowdAgent* agent = mCrowd->getAgent(i);
        const Vector2 toGoal =
            To2D(slot.Goal.Point - Vector3{agent->npos[0], agent->npos[1], agent->npos[2]});
        const float distance = toGoal.Magnitude();
        // Arrive on the point instead of overshooting it and turning back next frame.
        const float speed = std::min(slot.Goal.DesiredSpeed, distance / deltaTime);
        const Vector2 v = distance > 1e-4f ? toGoal * (speed / distance) : Vector2{};
        const float vel[3] = {v.x, 0, v.y};
        mCrowd->requestMoveVelocity(i, vel);
    }
    mCrowd->update(deltaTime, nullptr);
}

Vector3 NavCrowd::Position(NavAgentId id) const {
    if (!Find(id)) return {};
    const float* p = mCrowd->getAgent(id.Index)->npos;
    return {p[0], p[1], p[2]};
}

Vector3 NavCrowd::Velocity(NavAgentId id) const {
    if (!Find(id)) return {};
    const float* v = mCrowd->getAgent(id.Index)->vel;
    return {v[0], v[1], v[2]};
}

Vector3 NavCrowd::CalculateMovementDelta(NavAgentId id, float deltaTime) const {
    if (!std::isfinite(deltaTime)) return {};
    const Vector3 v = Velocity(id);
    return {v.x * deltaTime, 0, v.z * deltaTime};
}

}  // namespace engine::nav
