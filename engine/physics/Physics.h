#pragma once
#include <limits>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { Collide, Ignore };

// Queries and settings of the current world's physics (PhysicsWorld). Queries see colliders as
// their transforms stand at the call, and only those of active objects that are enabled.
namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Nearest hit along the ray within maxDistance on the layers of mask.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
             LayerMask mask = LayerMask::DefaultRaycastLayers(),
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

// Colliders touching the sphere, triggers included, in ascending instance id (creation order):
// callers that take the first of equals rely on that order.
std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = LayerMask::All(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

// The collision matrix: by default every layer meets every layer.
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);

Vector3 gravity();
void gravity(Vector3 value);

}  // namespace Physics
}  // namespace engine
