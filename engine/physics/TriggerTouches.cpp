// Trigger pairs of a step. Triggers stay out of Bullet's broadphase, which would re-sort its tree for
// every moving one; instead one sort-and-sweep along x over the bounds of the triggers and of
// Bullet's objects finds the pairs that may touch, and their distance is measured directly.
#include <algorithm>

#include "engine/physics/detail/PhysicsWorldImpl.h"
#include "engine/physics/detail/ShapeDistance.h"

namespace engine {
namespace {

bool RelativeBreaking(const btCollisionDispatcher& dispatcher) {
    return dispatcher.getDispatcherFlags() &
           btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD;
}

// A pair is kept while its shapes are as close as Bullet would keep contact points for them.
btScalar Breaking(bool relative, const BodyTag& tag) {
    return relative ? btScalar(tag.breaking) : btScalar(gContactBreakingThreshold);
}

}  // namespace

void PlaceTrigger(ColliderRecord& record) {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    record.object->getCollisionShape()->getAabb(record.object->getWorldTransform(), record.boundsMin,
                                                record.boundsMax);
    record.boundsMin -= threshold;
    record.boundsMax += threshold;
}

void PhysicsWorld::Impl::FindTriggerTouches() {
    if (triggers.empty()) return;
    const bool relative = RelativeBreaking(*dispatcher);
    sweepItems.clear();
    for (ColliderRecord* t : triggers)
        sweepItems.push_back({t->boundsMin, t->boundsMax, t->object.get(), &t->tag});
    const btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle();
        const BodyTag* tag = TagOf(objects[i]);
        // A body without solid colliders has nothing to touch with.
        if (!proxy || !tag || (tag->kind == BodyTag::Kind::Body && tag->body->children.empty())) continue;
        sweepItems.push_back({proxy->m_aabbMin, proxy->m_aabbMax, objects[i], tag});
    }
    // The boxes keep last step's order, any order of the items' indices: the same items barely
    // move between two steps, so it is sorted again in one pass.
    const bool reorder = sweepBoxes.size() != sweepItems.size();
    if (reorder) {
        sweepBoxes.resize(sweepItems.size());
        for (size_t i = 0; i < sweepBoxes.size(); ++i) sweepBoxes[i].index = int(i);
    }
    for (SweepBox& box : sweepBoxes) {
        const SweepItem& item = sweepItems[box.index];
        const btScalar reach = item.tag->trigger ? Breaking(relative, *item.tag) : 0;
        box.lo = float(item.min.x() - reach);
        box.hi = float(item.max.x() + reach);
        box.minY = float(item.min.y() - reach);
        box.maxY = float(item.max.y() + reach);
        box.minZ = float(item.min.z() - reach);
        box.maxZ = float(item.max.z() + reach);
        box.trigger = item.tag->trigger;
    }
    // The index breaks ties, so the pairs come out the same in every world.
    auto before = [](const SweepBox& x, const SweepBox& y) {
        return x.lo != y.lo ? x.lo < y.lo : x.index < y.index;
    };
    if (reorder) {
        std::sort(sweepBoxes.begin(), sweepBoxes.end(), before);
    } else {
        for (size_t i = 1; i < sweepBoxes.size(); ++i) {
            const SweepBox box = sweepBoxes[i];
            size_t j = i;
            for (; j > 0 && before(box, sweepBoxes[j - 1]); --j) sweepBoxes[j] = sweepBoxes[j - 1];
            sweepBoxes[j] = box;
        }
    }

    for (size_t i = 0; i < sweepBoxes.size(); ++i) {
        const SweepBox& box = sweepBoxes[i];
        for (size_t j = i + 1; j < sweepBoxes.size() && sweepBoxes[j].lo <= box.hi; ++j) {
            const SweepBox& other = sweepBoxes[j];
            if ((!box.trigger && !other.trigger) || other.minY > box.maxY || other.maxY < box.minY ||
                other.minZ > box.maxZ || other.maxZ < box.minZ)
                continue;
            SweepPair(sweepItems[box.index], sweepItems[other.index], relative);
        }
    }
}

void PhysicsWorld::Impl::SweepPair(const SweepItem& a, const SweepItem& b, bool relative) {
    if (!Pairable(a.object, b.object)) return;
    const btScalar reach = std::min(Breaking(relative, *a.tag), Breaking(relative, *b.tag));
    // A trigger on the first side, the lower instance id first when both are: the other side may be
    // a body of several colliders.
    const SweepItem* first = &a;
    const SweepItem* second = &b;
    if (!first->tag->trigger ||
        (second->tag->trigger && second->tag->AsCollider()->collider->GetInstanceID() <
                                     first->tag->AsCollider()->collider->GetInstanceID()))
        std::swap(first, second);
    AddTriggerTouches(*first->tag->AsCollider(), first->object->getWorldTransform(), *second->object,
                      float(reach));
}

void PhysicsWorld::Impl::AddTriggerTouches(ColliderRecord& a, const btTransform& poseA,
                                           const btCollisionObject& objectB, float breaking) {
    auto touch = [&](ColliderRecord& b, const btTransform& poseB) {
        btScalar d = SurfaceDistance(*a.shape, poseA, *b.shape, poseB, breaking);
        if (!(d < breaking)) return;
        int ia = a.collider->GetInstanceID(), ib = b.collider->GetInstanceID();
        bool swap = ib < ia;
        touches.push_back({{std::min(ia, ib), std::max(ia, ib)},
                           swap ? &b : &a,
                           swap ? &a : &b,
                           true,
                           false,
                           float(d),
                           {}});
    };
    const BodyTag* tag = TagOf(&objectB);
    if (ColliderRecord* b = tag->AsCollider()) {
        if (b->simulated && b->shape) touch(*b, objectB.getWorldTransform());
        return;
    }
    const BodyRecord& body = *tag->AsBody();
    if (body.direct) {
        touch(*body.children.front(), objectB.getWorldTransform());
        return;
    }
    for (size_t i = 0; i < body.children.size(); ++i)
        touch(*body.children[i], objectB.getWorldTransform() * body.compound->getChildTransform(int(i)));
}

}  // namespace engine
