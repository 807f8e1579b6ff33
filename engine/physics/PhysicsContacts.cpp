// Contacts of a step: read from Bullet's manifolds, compared with those of the last step, and
// delivered as trigger and collision callbacks.
#include <algorithm>
#include <climits>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/FailureBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/CapsuleBoxContact.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {
namespace {

// A pair begins when its shapes touch; it then lasts while they stay within Bullet's
// contact-breaking distance (contact points kept for solid pairs, the measured distance for
// trigger pairs), so resting contacts do not flicker.
constexpr float kTouchDistance = 1e-3f;

class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(configuration), mImpl(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && mImpl.Pairable(a, b);
    }
    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        // Triggers are not in Bullet's world; they are paired at the same poses as its objects.
        mImpl.FindTriggerTouches();
    }

private:
    PhysicsWorld::Impl& mImpl;
};

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsWorld::Impl& impl) : mImpl(impl) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Layers are left to the dispatcher, which asks every step: they may change any time.
        return mImpl.Pairable(static_cast<const btCollisionObject*>(a->m_clientObject),
                              static_cast<const btCollisionObject*>(b->m_clientObject), false);
    }

private:
    const PhysicsWorld::Impl& mImpl;
};

bool Live(const Collider& c) {
    return c.enabled() && !c.IsDestroying() && !c.gameObject().IsDestroying() &&
           c.gameObject().activeInHierarchy();
}

template <class F>
void ForBehaviours(GameObject& object, F&& call) {
    for (Behaviour* b : object.GetComponents<Behaviour>()) {
        if (b->IsDestroying()) continue;
        Contain([&] { call(*b); },
                [&](const char* what) {
                    Log::Error("{0}: {1}", TypeRegistry::NameOf(*b), what ? what : "unknown error");
                });
    }
}

Collision Seen(Collider& other, const std::vector<ContactPoint>& points, float sign, Vector3 relative) {
    Collision collision;
    collision.collider = &other;
    collision.rigidbody = other.attachedRigidbody();
    collision.relativeVelocity = relative;
    for (ContactPoint p : points) collision.contacts.push_back({p.point, p.normal * sign, p.separation});
    return collision;
}

}  // namespace

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    dispatcher = std::make_unique<FilteringDispatcher>(&configuration, *this);
    btCollisionAlgorithmCreateFunc* convex =
        configuration.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    capsuleBox = MakeCapsuleBoxCreateFunc(convex, false);
    boxCapsule = MakeCapsuleBoxCreateFunc(convex, true);
    dispatcher->registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, capsuleBox.get());
    dispatcher->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, boxCapsule.get());
    filter = std::make_unique<PairFilter>(*this);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(btVector3(0, 0, 0));
    // Moved objects are paired once per step in the broadphase's own pass, not on every move.
    broadphase.m_deferedcollide = true;
    // Objects of their own are kept asleep and their bounds pushed by Sync when they move; Bullet
    // updates only the bodies' bounds.
    world->setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& c : colliders) Leave(*c);
    for (auto& b : bodies) Leave(*b);
}

ColliderRecord* PhysicsWorld::Impl::ResolveRecord(const btCollisionObject* object, int childIndex) const {
    const BodyTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (ColliderRecord* c = tag->AsCollider()) return c->simulated ? c : nullptr;
    const BodyRecord* body = tag->AsBody();
    if (childIndex >= 0 && childIndex < int(body->children.size())) return body->children[childIndex];
    return body->children.size() == 1 ? body->children.front() : nullptr;
}

Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
    ColliderRecord* record = ResolveRecord(object, childIndex);
    return record ? record->collider : nullptr;
}

bool PhysicsWorld::Impl::Pairable(const btCollisionObject* a, const btCollisionObject* b,
                                  bool checkLayers) const {
    const BodyTag* ta = TagOf(a);
    const BodyTag* tb = TagOf(b);
    if (!ta || !tb || !ta->object || !tb->object) return false;
    // A body without solid colliders has nothing to touch with.
    if ((ta->kind == BodyTag::Kind::Body && ta->body->children.empty()) ||
        (tb->kind == BodyTag::Kind::Body && tb->body->children.empty()))
        return false;
    if ((ta->body && ta->body == tb->body) || ta->object == tb->object || (ta->scenery && tb->scenery))
        return false;
    return !checkLayers || owner.LayersCollide(ta->object->layer(), tb->object->layer());
}

void PhysicsWorld::Impl::DropContactsOf(const Collider& c) {
    int id = c.GetInstanceID();
    std::erase_if(contacts, [id](const Contact& entry) { return entry.key.a == id || entry.key.b == id; });
}

void PhysicsWorld::Impl::UpdateContacts() {
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0 || !Pairable(m->getBody0(), m->getBody1())) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRecord* c0 = ResolveRecord(m->getBody0(), p.m_index0);
            ColliderRecord* c1 = ResolveRecord(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            int i0 = c0->collider->GetInstanceID(), i1 = c1->collider->GetInstanceID();
            bool swap = i1 < i0;
            // Bullet's normal points from body 1 to body 0; ours from b to a.
            Vector3 normal = FromBt(p.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            touches.push_back({{std::min(i0, i1), std::max(i0, i1)},
                               swap ? c1 : c0,
                               swap ? c0 : c1,
                               c0->IsTrigger() || c1->IsTrigger(),
                               true,
                               float(p.getDistance()),
                               {point, normal, float(p.getDistance())}});
        }
    }
    // Sorted by pair through their indices, which keep the points of one pair in the order Bullet
    // gave them: a step of a crowded fight has thousands of touches, too many to move around.
    touchOrder.clear();
    for (size_t i = 0; i < touches.size(); ++i) touchOrder.push_back({touches[i].key, unsigned(i)});
    std::sort(touchOrder.begin(), touchOrder.end(), [](const TouchOrder& x, const TouchOrder& y) {
        return x.key != y.key ? x.key < y.key : x.index < y.index;
    });
    auto touch = [&](size_t k) -> const Touch& { return touches[touchOrder[k].index]; };

    auto velocityOf = [](const ColliderRecord& c) {
        return c.owner && c.owner->simulated ? c.owner->stepStartVelocity : Vector3::Zero();
    };
    std::vector<Contact> next;
    next.reserve(contacts.size() + 8);
    auto previous = contacts.begin();
    auto leftBefore = [&](ContactKey key) {
        // Pairs of the last step that come before key and are gone: triggers report their exit.
        for (; previous != contacts.end() && previous->key < key; ++previous)
            if (previous->state.trigger) events.push_back({previous->state, false, {}, {}, {}});
    };
    for (size_t i = 0; i < touchOrder.size();) {
        size_t end = i;
        bool trigger = false;
        float nearest = 1e30f;
        for (; end < touchOrder.size() && touchOrder[end].key == touchOrder[i].key; ++end) {
            trigger = trigger || touch(end).trigger;
            nearest = std::min(nearest, touch(end).distance);
        }
        const Touch& first = touch(i);
        leftBefore(first.key);
        bool was = previous != contacts.end() && previous->key == first.key;
        if (was) ++previous;
        if (was || nearest <= kTouchDistance) {
            ContactState state{Ref<Collider>(first.a->collider), Ref<Collider>(first.b->collider), trigger};
            next.push_back({first.key, state});
            if (!was) {
                std::vector<ContactPoint> points;
                for (size_t k = i; k < end; ++k)
                    if (touch(k).hasPoint) points.push_back(touch(k).point);
                events.push_back(
                    {state, true, std::move(points), velocityOf(*first.a), velocityOf(*first.b)});
            }
        }
        i = end;
    }
    leftBefore(ContactKey{INT_MAX, INT_MAX});
    contacts = std::move(next);
    touches.clear();
}

void PhysicsWorld::Impl::DeliverContacts() {
    std::vector<Event> batch;
    batch.swap(events);
    for (const Event& e : batch) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.pair.a.Get() : e.pair.b.Get();
            Collider* other = side == 0 ? e.pair.b.Get() : e.pair.a.Get();
            // An earlier callback of this batch may have switched either collider off.
            if (!self || !other || !Live(*self) || !Live(*other)) break;
            if (e.pair.trigger) {
                ForBehaviours(self->gameObject(), [&](Behaviour& b) {
                    e.enter ? b.OnTriggerEnter(*other) : b.OnTriggerExit(*other);
                });
            } else {
                Vector3 relative = side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
                Collision collision = Seen(*other, e.points, side == 0 ? 1.0f : -1.0f, relative);
                ForBehaviours(self->gameObject(), [&](Behaviour& b) { b.OnCollisionEnter(collision); });
            }
        }
    }
}

}  // namespace engine
