#pragma once
// Internal to engine/physics: the Bullet side of PhysicsWorld. Only the module's .cpp files include
// this header, so Bullet stays out of every header the rest of the tree sees.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class GameObject;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 FromBt(const btVector3& v) {
    return {float(v.x()), float(v.y()), float(v.z())};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {float(q.x()), float(q.y()), float(q.z()), float(q.w())};
}

struct ColliderRecord;
struct BodyRecord;

// The one user pointer of every Bullet collision object: which of our records it stands for, and
// what pair filtering asks of it every step, noted when the object is built.
struct BodyTag {
    enum class Kind : std::uint8_t { Collider, Body };
    Kind kind;
    void* record;
    GameObject* object = nullptr;  // whose layer it uses
    BodyRecord* body = nullptr;    // the body it moves with
    bool scenery = false;          // a static solid: never pairs with another one
    bool trigger = false;
    float breaking = 0;  // Bullet's contact-breaking distance of the object's shape

    ColliderRecord* AsCollider() const {
        return kind == Kind::Collider ? static_cast<ColliderRecord*>(record) : nullptr;
    }
    BodyRecord* AsBody() const { return kind == Kind::Body ? static_cast<BodyRecord*>(record) : nullptr; }
};

inline const BodyTag* TagOf(const btCollisionObject* object) {
    return object ? static_cast<const BodyTag*>(object->getUserPointer()) : nullptr;
}

// A collider's share of the simulation: its own collision object (triggers, scenery, meshes) or a
// child of its body's compound shape.
struct ColliderRecord {
    explicit ColliderRecord(Collider& c) : collider(&c), tag{BodyTag::Kind::Collider, this} {}

    Collider* collider;
    BodyTag tag;
    bool simulated = false;
    // What the built shape stands for; a difference means a rebuild.
    struct Key {
        ColliderShape shape;
        std::array<float, 4> parameters;
        Vector3 center, scale;
        float bounciness, friction;
        unsigned revision;
        bool trigger;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> built;
    BodyRecord* body = nullptr;   // compound owner, when a solid child of a body
    BodyRecord* owner = nullptr;  // the body it moves with (compound owner, or a trigger's body)
    int childIndex = -1;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionObject> object;  // standalone object, when not a compound child
    // A trigger's object stays out of Bullet's world; these are its bounds as Bullet's broadphase
    // would keep them (grown by the contact threshold), for our own pairing and the queries.
    btVector3 boundsMin, boundsMax;
    // Last pose given to the standalone object, as the transform gave it: an unmoved collider is
    // told by comparing these, before any Bullet transform is built.
    Vector3 pushedPosition;
    Quaternion pushedRotation;
    // attachedRigidbody() as last looked up: still right while no body came or went and the
    // collider's object has the same ancestors.
    BodyRecord* attachedRecord = nullptr;
    unsigned attachedRevision = 0;
    std::vector<const Transform*> attachedChain;

    bool IsTrigger() const;
    GameObject& Object() const;
};

struct BodyRecord {
    explicit BodyRecord(Rigidbody& r) : rigidbody(&r), tag{BodyTag::Kind::Body, this} {}

    Rigidbody* rigidbody;
    BodyTag tag;
    bool simulated = false;
    bool dirty = true;
    float builtMass = -1;
    bool builtKinematic = false;
    std::vector<ColliderRecord*> children;  // compound child i is children[i]
    // One solid child is the body's shape itself, placed at `offset` from the object's origin
    // (identity, or rotation frozen so that the centre of mass cannot show), instead of the only
    // child of a compound.
    bool direct = false;
    btTransform offset = btTransform::getIdentity();
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btEmptyShape> empty;
    std::unique_ptr<btRigidBody> body;
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    Vector3 stepStartVelocity;

    bool Kinematic() const;
    GameObject& Object() const;
    // Pose of the Bullet body for the object's pose.
    btTransform ShapePose(const btTransform& objectPose) const;
};

// A contact between two colliders, keyed by their instance ids (lower first).
struct ContactKey {
    int a, b;
    auto operator<=>(const ContactKey&) const = default;
};

struct ContactState {
    Ref<Collider> a, b;
    bool trigger = false;
};

struct Contact {
    ContactKey key;
    ContactState state;
};

// Two colliders found touching (or within reach of) each other in a step: one manifold point of a
// solid pair, or one trigger pair.
struct Touch {
    ContactKey key;
    ColliderRecord *a, *b;  // a has the lower instance id
    bool trigger;
    bool hasPoint;
    float distance;
    ContactPoint point;  // normal pointing from b to a
};

class PhysicsWorld::Impl {
public:
    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    // Brings Bullet in line with the scene; `forStep` also applies the bodies' pending input.
    void Sync(bool forStep, float dt);
    void Step(float dt);
    void WriteBack(float dt);
    void UpdateContacts();
    void DeliverContacts();

    ColliderRecord* Find(const Collider& c) const;
    BodyRecord* Find(const Rigidbody& r) const;
    // The record of the collider's attachedRigidbody(), none without one.
    BodyRecord* AttachedBody(ColliderRecord& record) const;
    // The collider a point of a Bullet object stands for (child index for compounds).
    Collider* Resolve(const btCollisionObject* object, int childIndex) const;
    ColliderRecord* ResolveRecord(const btCollisionObject* object, int childIndex) const;
    // Trigger pairs need only whether they touch: the pairs of a sweep over the triggers' bounds
    // and those of Bullet's objects are measured here, at the poses the step starts from, instead
    // of by contact generation.
    void FindTriggerTouches();
    // Whether two objects may touch at all (same body or object, scenery with scenery, layers).
    bool Pairable(const btCollisionObject* a, const btCollisionObject* b, bool checkLayers = true) const;
    bool Queryable(const Collider& c, LayerMask mask, QueryTriggerInteraction triggers) const;

    void Leave(ColliderRecord& record);
    void Leave(BodyRecord& record);
    void DropContactsOf(const Collider& c);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration configuration;
    // Outlive the dispatcher, which holds them.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBox, boxCapsule;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btOverlapFilterCallback> filter;
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
    std::vector<ColliderRecord*> triggers;                   // those with an object outside Bullet
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::unordered_map<const Collider*, ColliderRecord*> colliderIndex;
    std::unordered_map<const Rigidbody*, BodyRecord*> bodyIndex;
    unsigned bodiesRevision = 1;  // bumped whenever a Rigidbody is made or destroyed

    std::vector<Contact> contacts;  // live after the last step, in key order
    std::vector<Touch> touches;     // found in the running step
    struct TouchOrder {
        ContactKey key;
        unsigned index;  // into touches
    };
    std::vector<TouchOrder> touchOrder;  // kept between steps for its storage
    struct Event {
        ContactState pair;
        bool enter;
        std::vector<ContactPoint> points;  // for collisions, normals pointing from b to a
        Vector3 velocityA, velocityB;
    };
    std::vector<Event> events;

private:
    void SyncBodies(bool forStep, float dt);
    void SyncColliders();
    void RebuildCollider(ColliderRecord& record, BodyRecord* compound, BodyRecord* owner,
                         const ColliderRecord::Key& key);
    void Detach(BodyRecord& record);
    void RebuildBody(BodyRecord& record);
    void PushStandalonePose(ColliderRecord& record, Vector3 lossyScale);
    void DropObject(ColliderRecord& record);
    void AddTriggerTouches(ColliderRecord& a, const btTransform& poseA, const btCollisionObject& objectB,
                           float breaking);
    void ApplyInput(BodyRecord& record, float dt);

    // What the sweep that pairs triggers pairs: a trigger or one of Bullet's objects.
    struct SweepItem {
        btVector3 min, max;  // bounds as the broadphase keeps them
        const btCollisionObject* object;
        const BodyTag* tag;
    };
    // An item's box in the sweep, a trigger's grown by how far its touches reach.
    struct SweepBox {
        float lo, hi;  // along x, the sweep's axis
        float minY, maxY, minZ, maxZ;
        int index;  // into sweepItems
        bool trigger;
    };
    // relative: whether the dispatcher breaks contacts relative to the shapes' sizes.
    void SweepPair(const SweepItem& a, const SweepItem& b, bool relative);
    // Kept between steps: while the same items come in the same order, last step's boxes are
    // nearly sorted already.
    std::vector<SweepItem> sweepItems;
    std::vector<SweepBox> sweepBoxes;
};

// A trigger's bounds at its object's pose.
void PlaceTrigger(ColliderRecord& record);

// The collider's shape with the object's scale baked in; none when the data cannot make one.
std::unique_ptr<btCollisionShape> BuildShape(ColliderRecord& record, Vector3 scale);

}  // namespace engine
