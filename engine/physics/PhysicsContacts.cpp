// Contacts of a step: read from Bullet's manifolds, compared with those of the last step, and
// delivered as trigger and collision callbacks.
#include <algorithm>
#include <exception>

#include "engine/core/Behaviour.h"
#include "engine/core/FailureBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {
namespace {

// A pair begins when its shapes touch; it then lasts while Bullet keeps contact points for it
// (within its contact-breaking distance), so resting contacts do not flicker.
constexpr float kTouchDistance = 1e-3f;

class FilteringDispatcher final : public btCollisionDispatcher {
public:
    FilteringDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(configuration), mImpl(impl) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        return btCollisionDispatcher::needsCollision(a, b) && mImpl.Pairable(a, b);
    }

private:
    const PhysicsWorld::Impl& mImpl;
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
    filter = std::make_unique<PairFilter>(*this);
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->setGravity(btVector3(0, 0, 0));
}

PhysicsWorld::Impl::~Impl() {
    for (auto& c : colliders) Leave(*c);
    for (auto& b : bodies) Leave(*b);
}

Collider* PhysicsWorld::Impl::Resolve(const btCollisionObject* object, int childIndex) const {
    const BodyTag* tag = TagOf(object);
    if (!tag) return nullptr;
    if (const ColliderRecord* c = tag->AsCollider()) return c->simulated ? c->collider : nullptr;
    const BodyRecord* body = tag->AsBody();
    if (childIndex >= 0 && childIndex < int(body->children.size()))
        return body->children[childIndex]->collider;
    return body->children.size() == 1 ? body->children.front()->collider : nullptr;
}

bool PhysicsWorld::Impl::Pairable(const btCollisionObject* a, const btCollisionObject* b,
                                  bool checkLayers) const {
    const BodyTag* ta = TagOf(a);
    const BodyTag* tb = TagOf(b);
    if (!ta || !tb) return false;
    auto describe = [](const BodyTag& tag, const BodyRecord*& body, GameObject*& object, bool& scenery) {
        if (const ColliderRecord* c = tag.AsCollider()) {
            body = c->owner;
            object = &c->Object();
            scenery = !c->IsTrigger() && (!c->owner || c->collider->shape() == ColliderShape::Mesh);
            return true;
        }
        body = tag.AsBody();
        object = &body->Object();
        scenery = false;
        return !body->children.empty();
    };
    const BodyRecord *bodyA, *bodyB;
    GameObject *objectA, *objectB;
    bool sceneryA, sceneryB;
    if (!describe(*ta, bodyA, objectA, sceneryA) || !describe(*tb, bodyB, objectB, sceneryB)) return false;
    if ((bodyA && bodyA == bodyB) || objectA == objectB || (sceneryA && sceneryB)) return false;
    return !checkLayers || owner.LayersCollide(objectA->layer(), objectB->layer());
}

void PhysicsWorld::Impl::DropContactsOf(const Collider& c) {
    int id = c.GetInstanceID();
    std::erase_if(contacts, [id](const auto& entry) { return entry.first.a == id || entry.first.b == id; });
}

void PhysicsWorld::Impl::UpdateContacts() {
    struct Found {
        Collider *a, *b;
        bool trigger;
        float nearest;
        std::vector<ContactPoint> points;
    };
    std::map<ContactKey, Found> found;
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0 || !Pairable(m->getBody0(), m->getBody1())) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* c0 = Resolve(m->getBody0(), p.m_index0);
            Collider* c1 = Resolve(m->getBody1(), p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            bool swap = c1->GetInstanceID() < c0->GetInstanceID();
            ContactKey key{std::min(c0->GetInstanceID(), c1->GetInstanceID()),
                           std::max(c0->GetInstanceID(), c1->GetInstanceID())};
            auto [it, added] =
                found.try_emplace(key, Found{swap ? c1 : c0, swap ? c0 : c1, false, 1e30f, {}});
            Found& f = it->second;
            f.trigger = f.trigger || Find(*c0)->IsTrigger() || Find(*c1)->IsTrigger();
            f.nearest = std::min(f.nearest, float(p.getDistance()));
            // Bullet's normal points from body 1 to body 0; ours from b to a.
            Vector3 normal = FromBt(p.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
            Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
            f.points.push_back({point, normal, float(p.getDistance())});
        }
    }

    auto velocityOf = [this](Collider& c) {
        Rigidbody* rb = c.attachedRigidbody();
        BodyRecord* record = rb ? Find(*rb) : nullptr;
        return record && record->simulated ? record->stepStartVelocity : Vector3::Zero();
    };
    std::map<ContactKey, ContactState> next;
    for (auto& [key, f] : found) {
        bool was = contacts.count(key) > 0;
        if (!was && f.nearest > kTouchDistance) continue;
        ContactState state{Ref<Collider>(f.a), Ref<Collider>(f.b), f.trigger};
        next.emplace(key, state);
        if (!was) events.push_back({state, true, std::move(f.points), velocityOf(*f.a), velocityOf(*f.b)});
    }
    for (auto& [key, state] : contacts)
        if (!next.count(key) && state.trigger) events.push_back({state, false, {}, {}, {}});
    contacts = std::move(next);
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return ContactKey{x.pair.a.InstanceId(), x.pair.b.InstanceId()} <
               ContactKey{y.pair.a.InstanceId(), y.pair.b.InstanceId()};
    });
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
