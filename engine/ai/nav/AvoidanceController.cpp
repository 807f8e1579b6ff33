/*
 * Keeps one crowd agent for the component and forwards movement requests to it. SetTarget and
 * CalculateMovementDelta both go through Agent, which joins the crowd or rejoins it when the
 * stored id no longer fits. Without a crowd, SetTarget does nothing and the delta is zero.
 */
#include "engine/ai/nav/AvoidanceController.h"

#include "engine/ai/nav/NavigationService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::nav {

NavCrowd* AvoidanceController::Agent(NavAgentId& id) {
    NavigationService& navigation = GetWorld().Get<NavigationService>();
    NavCrowd* crowd = navigation.Crowd();
    if (!crowd) return nullptr;
    // An id counts only in the crowd generation that issued it; a later crowd could hold a
    // different agent under the same id.
    if (!mAgent || mCrowdGeneration != navigation.CrowdGeneration() || !crowd->Contains(*mAgent)) {
        // A unit's capsule is its body: the agent takes its size, scaled as the unit is.
        if (const auto* capsule = GetComponent<CapsuleCollider>()) {
            Vector3 scale = transform().lossyScale();
            // The wider horizontal scale wins: radius 0.5 at scale x 1, z 2 gives 1.0.
            Radius = capsule->radius() * std::max(scale.x, scale.z);
            Height = capsule->height() * scale.y;
        }
        mAgent = crowd->AddAgent(transform().position(), {Radius, Height, MaxAcceleration});
        mCrowdGeneration = navigation.CrowdGeneration();
        // The empty id makes the next call try again.
        if (!mAgent) return nullptr;
    }
    id = *mAgent;
    return crowd;
}

void AvoidanceController::SetTarget(Vector3 point, float desiredSpeed, float maxSpeed) {
    NavAgentId id;
    NavCrowd* crowd = Agent(id);
    if (!crowd) return;
    // The object moves itself, so the crowd must learn its real position before steering from it.
    crowd->SetPosition(id, transform().position());
    crowd->SetTarget(id, point, desiredSpeed, maxSpeed);
}

Vector3 AvoidanceController::CalculateMovementDelta(float deltaTime) {
    NavAgentId id;
    NavCrowd* crowd = Agent(id);
    return crowd ? crowd->CalculateMovementDelta(id, deltaTime) : Vector3{};
}

void AvoidanceController::OnDisable() {
    auto* navigation = GetWorld().Find<NavigationService>();
    // After a generation change the id is only forgotten, as removing it could hit another agent.
    if (mAgent && navigation && navigation->Crowd() && mCrowdGeneration == navigation->CrowdGeneration()) {
        navigation->Crowd()->RemoveAgent(*mAgent);
    }
    mAgent.reset();
}

namespace {
const auto kType = Reflect<AvoidanceController>("AvoidanceController")
                       .Base<Behaviour>()
                       .Field("radius", &AvoidanceController::Radius)
                       .Field("height", &AvoidanceController::Height)
                       .Field("maxAcceleration", &AvoidanceController::MaxAcceleration);
}  // namespace

}  // namespace engine::nav
