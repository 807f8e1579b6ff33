// Bringing the Bullet world in line with the scene: which colliders and bodies take part, their
// shapes, their poses and the bodies' pending input.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/detail/PhysicsWorldImpl.h"

namespace engine {
namespace {

constexpr float kMinExtent = 1e-3f;

// An object under an inactive parent is not live either. Whether a collider is enabled is a
// separate test in SyncColliders.
bool Live(const Component& c) {
    return !c.IsDestroying() && !c.gameObject().IsDestroying() && c.gameObject().activeInHierarchy();
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Everything a built shape or object depends on besides its pose. SyncColliders compares it with
// the key of the last build, and any difference means a rebuild, so a new property that is baked
// into the shape or object belongs here.
ColliderRecord::Key KeyOf(const Collider& c, Vector3 lossyScale) {
    return {c.shape(),      c.ShapeParameters(), c.center(),   lossyScale,
            c.bounciness(), c.friction(),        c.revision(), c.isTrigger()};
}

// World pose of a collider's shape: the transform's pose with the scaled centre turned into it.
void WorldPose(const Collider& c, Vector3 lossyScale, Vector3& position, Quaternion& rotation) {
    const Transform& t = c.transform();
    rotation = t.rotation();
    position = t.position() + rotation * Vector3::Scale(c.center(), lossyScale);
}

// Carries no scale: Bullet's transforms are rigid, so scale goes into the shapes and the child
// offsets instead.
btTransform BodyPose(const Rigidbody& rb) {
    return btTransform(ToBt(rb.transform().rotation()), ToBt(rb.transform().position()));
}

// Pose of a collider in its body's space. On the body's own object it is the scaled centre exactly,
// not a round trip through world space that differs in the last bits as the body turns.
btTransform LocalPose(const Collider& c, const Rigidbody& rb, Vector3 lossyScale) {
    if (&c.gameObject() == &rb.gameObject())
        return btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(c.center(), lossyScale)));
    Vector3 position;
    Quaternion rotation;
    WorldPose(c, lossyScale, position, rotation);
    // World equals body times local, so local is the inverse of the body's pose times the world
    // pose.
    return BodyPose(rb).inverse() * btTransform(ToBt(rotation), ToBt(position));
}

// Whether a child's pose moved beyond the rounding of the world-space round trip.
bool Moved(const btTransform& a, const btTransform& b) {
    constexpr btScalar kSlop = 1e-5f;
    // Squared lengths spare a square root.
    if ((a.getOrigin() - b.getOrigin()).length2() > kSlop * kSlop) return true;
    // The common case, an unturned child, needs no quaternions out of the matrices.
    return !(a.getBasis() == b.getBasis()) &&
           btFabs(btFabs(a.getRotation().dot(b.getRotation())) - 1) > kSlop;
}

// Bullet gives an object its broadphase handle on adding and clears it on removal. Triggers are
// not added, so this is also how DropObject tells them from solid objects.
bool InWorld(const btCollisionObject* object) {
    return object && object->getBroadphaseHandle();
}

// An exact comparison. LocalPose yields an exact identity for an uncentred collider on the body's
// own object; a child object's pose may miss it by rounding and then goes the compound way.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

bool RotationFrozen(const Rigidbody& rb) {
    using namespace RigidbodyConstraints;
    // All three axes must be frozen; a body with one free axis can still turn.
    return (rb.constraints() & FreezeRotation) == FreezeRotation;
}

// Bullet scales this threshold with the size of the shape. A missing shape, such as that of an
// empty mesh, gives 0.
float BreakingDistance(const btCollisionShape* shape) {
    return shape ? float(shape->getContactBreakingThreshold(gContactBreakingThreshold)) : 0.0f;
}

// A compound's inertia: that of the box around its children (Bullet's own approximation), so a
// body keeps its inertia whether its one child is wrapped in a compound or not.
btVector3 BoxInertia(const btCollisionShape& shape, const btTransform& local, float mass) {
    // For example, a cube with sides of 2 and a mass of 3 gets (4 + 4) * 3 / 12 = 2 about each
    // axis.
    btVector3 min, max;
    shape.getAabb(local, min, max);
    btVector3 size = max - min;
    return btVector3(size.y() * size.y() + size.z() * size.z(), size.x() * size.x() + size.z() * size.z(),
                     size.x() * size.x() + size.y() * size.y()) *
           (mass / btScalar(12));
}

std::unique_ptr<btCollisionShape> BuildCapsule(const CapsuleCollider& c, Vector3 scale) {
    // An out of range direction falls back to the nearest axis instead of reading past z.
    int axis = std::clamp(c.direction(), 0, 2);
    float along = Axis(scale, axis);
    // The larger of the two cross scales widens the capsule, since Bullet's capsule has a round
    // section.
    float across = std::max(Axis(scale, (axis + 1) % 3), Axis(scale, (axis + 2) % 3));
    float radius = std::max(c.radius() * across, kMinExtent);
    // Bullet wants the distance between the cap centres, not the full height. Radius 0.5 and
    // height 2 at scale 1 leave a cylinder of 1; with a cross scale of 2 the radius becomes 1,
    // nothing is left between the caps and a sphere takes its place.
    float cylinder = std::max(c.height() * along - 2 * radius, 0.0f);
    if (cylinder <= 0) return std::make_unique<btSphereShape>(radius);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    return std::make_unique<btCapsuleShape>(radius, cylinder);
}

}  // namespace

// Once built, the answer is what Bullet currently holds, even if the collider's flag has been
// switched since; the next Sync brings the two together.
bool ColliderRecord::IsTrigger() const {
    return built ? built->trigger : collider->isTrigger();
}
GameObject& ColliderRecord::Object() const {
    return collider->gameObject();
}
// The state the Bullet body was built with, which can lag behind the Rigidbody until the next
// rebuild.
bool BodyRecord::Kinematic() const {
    return builtKinematic;
}
GameObject& BodyRecord::Object() const {
    return rigidbody->gameObject();
}
// A direct body carries its one child's shape without a compound, so Bullet's pose is that of the
// shape and not of the object. WriteBack undoes the offset.
btTransform BodyRecord::ShapePose(const btTransform& objectPose) const {
    return direct ? objectPose * offset : objectPose;
}

// Returns null for a mesh without indices; callers must cope with a record that has no shape. Mesh
// data is kept in the record because the Bullet shape refers to it.
std::unique_ptr<btCollisionShape> BuildShape(ColliderRecord& record, Vector3 lossyScale) {
    Vector3 scale = Abs(lossyScale);
    switch (record.collider->shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(*record.collider);
            // Half extents have a floor, so a flat box of size (2, 0, 2) becomes (1, 0.001, 1)
            // instead of a shape without thickness.
            Vector3 half = Vector3::Max(Abs(Vector3::Scale(box.size(), scale)) * 0.5f,
                                        {kMinExtent, kMinExtent, kMinExtent});
            auto shape = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; small boxes need a small one.
            shape->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
            return shape;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(*record.collider);
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
            // becomes 1.5.
            return std::make_unique<btSphereShape>(
                std::max(sphere.radius() * std::max({scale.x, scale.y, scale.z}), kMinExtent));
        }
        case ColliderShape::Capsule:
            return BuildCapsule(static_cast<const CapsuleCollider&>(*record.collider), scale);
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<const MeshCollider&>(*record.collider);
            if (mesh.indices().empty()) return nullptr;
            record.meshVertices.clear();
            // The signed scale is used here, unlike for the other shapes, so a negative scale
            // mirrors the mesh.
            for (Vector3 v : mesh.vertices())
                record.meshVertices.push_back(ToBt(Vector3::Scale(v, lossyScale)));
            record.meshIndices.assign(mesh.indices().begin(), mesh.indices().end());
            // The array points into the record's vectors without copying them. They must neither
            // change nor move while the shape is in use.
            record.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                int(record.meshIndices.size() / 3), record.meshIndices.data(), int(3 * sizeof(int)),
                int(record.meshVertices.size()), &record.meshVertices[0][0], int(sizeof(btVector3)));
            return std::make_unique<btBvhTriangleMeshShape>(record.meshArray.get(), true);
        }
    }
    return nullptr;
}

// ----- synchronisation -----

void PhysicsWorld::Impl::Sync(bool forStep, float dt) {
    SyncBodies(forStep, dt);
    SyncColliders();
    for (auto& body : bodies)
        if (body->simulated && body->dirty) RebuildBody(*body);
    for (auto& body : bodies) {
        if (!body->simulated) continue;
        if (forStep) {
            ApplyInput(*body, dt);
            continue;
        }
        if (!body->body) continue;
        // A query between steps sees moved transforms as they stand.
        Transform& t = body->rigidbody->transform();
        // The exact comparison works because the written pose is read back from the transform
        // itself, so a difference means that someone moved it.
        if (t.position() != body->writtenPosition || t.rotation() != body->writtenRotation) {
            body->body->setCenterOfMassTransform(body->ShapePose(BodyPose(*body->rigidbody)));
            // Moving the interpolation pose along keeps the jump from being read as motion.
            body->body->setInterpolationWorldTransform(body->body->getWorldTransform());
            body->writtenPosition = t.position();
            body->writtenRotation = t.rotation();
        }
    }
    // A step refreshes the bounds itself; a query has to ask for it, or the broadphase would
    // search around the old places.
    if (!forStep) world->updateAabbs();
}

void PhysicsWorld::Impl::SyncBodies(bool forStep, float dt) {
    // Marks bodies for rebuilding without doing it here, because SyncColliders may still add,
    // remove or change their children.
    for (auto& record : bodies) {
        Rigidbody& rb = *record->rigidbody;
        if (!Live(rb)) {
            if (record->simulated) Leave(*record);
            continue;
        }
        // Mass and the kinematic switch are baked into the btRigidBody, so a change needs a new
        // one. Constraints and gravity are pushed before each step by ApplyInput and need none.
        if (!record->simulated || record->builtMass != rb.mass() ||
            record->builtKinematic != rb.isKinematic())
            record->dirty = true;
        // An offset shape turns about the object's origin only as a compound can.
        if (record->direct && !IsIdentity(record->offset) && !RotationFrozen(rb)) record->dirty = true;
        record->simulated = true;
    }
}

// Depends on the simulated flags that SyncBodies has just set. A collider here is rebuilt, has its
// standalone object moved, or has its place in the body's compound checked.
void PhysicsWorld::Impl::SyncColliders() {
    for (auto& owned : colliders) {
        ColliderRecord& record = *owned;
        Collider& c = *record.collider;
        if (!c.enabled() || !Live(c)) {
            if (record.simulated) Leave(record);
            continue;
        }
        BodyRecord* owner = AttachedBody(record);
        // A body that takes no part does not hold its colliders back: they are treated as having
        // no body, and solid ones stand as scenery.
        if (owner && !owner->simulated) owner = nullptr;
        Vector3 lossyScale = c.transform().lossyScale();
        ColliderRecord::Key key = KeyOf(c, lossyScale);
        // Triggers and meshes get an object of their own even under a body; a Bullet triangle mesh
        // is meant for static use and cannot be part of a moving compound. Owner still records the
        // body they belong to.
        BodyRecord* compound = owner && !key.trigger && key.shape != ColliderShape::Mesh ? owner : nullptr;
        if (!record.simulated || record.built != key || record.body != compound || record.owner != owner) {
            // A trigger switch is a new collider as far as contacts go.
            if (record.simulated && record.built && record.built->trigger != key.trigger) DropContactsOf(c);
            RebuildCollider(record, compound, owner, key);
        } else if (record.object) {
            PushStandalonePose(record, lossyScale);
        } else if (record.body && record.body->body && !record.body->dirty) {
            // A child collider may move relative to its body (an animated child object).
            btTransform local = LocalPose(c, *record.body->rigidbody, lossyScale);
            // A direct body has its offset built into its pose, so there is no child to update and
            // a move calls for a rebuild.
            if (record.body->direct) {
                if (Moved(record.body->offset, local)) record.body->dirty = true;
                continue;
            }
            // Only a real move: a changed child makes Bullet drop the body's contact points.
            auto* shape = record.body->compound.get();
            // childIndex is valid here because dirty bodies were excluded above; until a rebuild
            // the indices may be out of date.
            if (Moved(shape->getChildTransform(record.childIndex), local))
                shape->updateChildTransform(record.childIndex, local, true);
        }
    }
}

// Takes the body out of the world but keeps the object. The velocities are saved in the Rigidbody,
// from where RebuildBody restores them, so a rebuild does not stop a moving body. A second call
// finds the body out of the world and does nothing, so callers need not check.
void PhysicsWorld::Impl::Detach(BodyRecord& record) {
    if (!InWorld(record.body.get())) return;
    // Judged by the built state: a body just switched to kinematic still has its dynamic velocity
    // to save.
    if (!record.builtKinematic) {
        record.rigidbody->mVelocity = FromBt(record.body->getLinearVelocity());
        record.rigidbody->mAngularVelocity = FromBt(record.body->getAngularVelocity());
    }
    world->removeRigidBody(record.body.get());
}

// Builds the shape anew and, for a collider outside a compound, its own collision object. Both the
// body it leaves and the one it joins are marked dirty, which is why Sync rebuilds bodies after
// this.
void PhysicsWorld::Impl::RebuildCollider(ColliderRecord& record, BodyRecord* compound, BodyRecord* owner,
                                         const ColliderRecord::Key& key) {
    DropObject(record);
    // The compound that holds the old shape leaves the world before the shape goes.
    for (BodyRecord* body : {record.body, compound}) {
        if (!body) continue;
        Detach(*body);
        body->dirty = true;
    }
    record.shape = BuildShape(record, key.scale);
    record.built = key;
    record.body = compound;
    record.owner = owner;
    record.simulated = true;
    // Bullet's objects point at this tag, so the record must outlive them and stay at its address.
    record.tag.object = &record.Object();
    record.tag.body = owner;
    record.tag.trigger = key.trigger;
    // Solid colliders without a simulated body are scenery, and so are meshes even under one,
    // since they take part as static objects.
    record.tag.scenery = !key.trigger && (!owner || key.shape == ColliderShape::Mesh);
    record.tag.breaking = BreakingDistance(record.shape.get());
    // A compound child is placed by RebuildBody. A collider without a shape has nothing to place,
    // yet stays marked as simulated, so it is not retried until its key or body changes.
    if (compound || !record.shape) return;

    record.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *record.object;
    object.setCollisionShape(record.shape.get());
    object.setUserPointer(&record.tag);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Asleep: Bullet leaves its bounds alone (PushStandalonePose moves them) and never simulates it.
    object.setActivationState(ISLAND_SLEEPING);
    object.setRestitution(key.bounciness);
    object.setFriction(key.friction);
    WorldPose(*record.collider, key.scale, record.pushedPosition, record.pushedRotation);
    object.setWorldTransform(btTransform(ToBt(record.pushedRotation), ToBt(record.pushedPosition)));
    // A trigger needs only its enters and exits: Bullet would re-sort its broadphase for every
    // moving one and pair it by contact generation. FindTriggerTouches pairs it instead.
    if (key.trigger) {
        PlaceTrigger(record);
        triggers.push_back(&record);
        return;
    }
    // Added after shape, flags and pose are set, as Bullet computes the broadphase bounds on
    // adding.
    world->addCollisionObject(&object);
}

// Must run before the object is freed, since either the world or the trigger list still points to
// it.
void PhysicsWorld::Impl::DropObject(ColliderRecord& record) {
    if (!record.object) return;
    if (InWorld(record.object.get()))
        world->removeCollisionObject(record.object.get());
    else
        std::erase(triggers, &record);
    record.object.reset();
}

void PhysicsWorld::Impl::PushStandalonePose(ColliderRecord& record, Vector3 lossyScale) {
    Vector3 position;
    Quaternion rotation;
    WorldPose(*record.collider, lossyScale, position, rotation);
    // Colliders that stand still, most often scenery, cost no more than this comparison.
    if (position == record.pushedPosition && rotation == record.pushedRotation) return;
    record.pushedPosition = position;
    record.pushedRotation = rotation;
    record.object->setWorldTransform(btTransform(ToBt(rotation), ToBt(position)));
    if (record.tag.trigger)
        PlaceTrigger(record);
    else
        world->updateSingleAabb(record.object.get());
}

// Makes a new btRigidBody from the current children. The old one goes first, because it refers to
// the compound that is replaced below. Detach and the last lines carry the velocities across.
void PhysicsWorld::Impl::RebuildBody(BodyRecord& record) {
    Rigidbody& rb = *record.rigidbody;
    Detach(record);
    record.body.reset();
    record.children.clear();
    // Follows the order of the colliders list. That order sets childIndex and decides whose
    // friction and bounciness the whole body takes, which is the first child's.
    for (auto& c : colliders)
        if (c->simulated && c->body == &record && c->shape) record.children.push_back(c.get());

    bool kinematic = rb.isKinematic();
    btTransform pose = BodyPose(rb);
    record.builtMass = rb.mass();
    record.builtKinematic = kinematic;
    // The new body starts at the transform's pose, so the next comparison must not see a teleport.
    record.writtenPosition = rb.transform().position();
    record.writtenRotation = rb.transform().rotation();
    record.dirty = false;
    record.tag.object = &record.Object();
    record.tag.body = &record;
    record.direct = false;
    record.offset = btTransform::getIdentity();
    // A kinematic body of triggers alone touches nothing and is moved by its transform: Bullet
    // needs no body for it.
    if (kinematic && record.children.empty()) return;

    // Made even for a single child: its child pose gives the offset, and its bounding sphere is
    // used for the continuous collision settings.
    record.compound = std::make_unique<btCompoundShape>(true, int(record.children.size()));
    for (size_t i = 0; i < record.children.size(); ++i) {
        record.children[i]->childIndex = int(i);
        const Collider& child = *record.children[i]->collider;
        record.compound->addChildShape(LocalPose(child, rb, child.transform().lossyScale()),
                                       record.children[i]->shape.get());
    }
    // A lone child can do without the compound if it sits exactly at the origin, or if the body
    // cannot turn. With a centre of (0, 1, 0) and frozen rotation, Bullet's body simply travels 1
    // unit above the object. If the body could turn, it would turn about the shape's centre
    // instead of the object's origin.
    if (record.children.size() == 1) {
        btTransform local = record.compound->getChildTransform(0);
        record.direct = IsIdentity(local) || RotationFrozen(rb);
        if (record.direct) record.offset = local;
    }
    // A dynamic body without colliders still falls and takes forces, and Bullet needs some shape
    // for it.
    if (!record.empty) record.empty = std::make_unique<btEmptyShape>();
    btCollisionShape* shape = record.children.empty() ? static_cast<btCollisionShape*>(record.empty.get())
                              : record.direct         ? record.children.front()->shape.get()
                                                      : record.compound.get();
    // Bullet treats a mass of 0 as static, so a dynamic body gets a small floor instead.
    float mass = std::max(rb.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // An empty shape has no extent to derive an inertia from, and with zero inertia Bullet
        // would not let torques turn the body.
        if (record.children.empty())
            inertia = btVector3(1, 1, 1) * (0.4f * mass);
        else if (record.direct)
            inertia = BoxInertia(*shape, btTransform::getIdentity(), mass);
        else
            record.compound->calculateLocalInertia(mass, inertia);
    }
    // There is no motion state: ApplyInput, Sync and WriteBack carry the poses in both directions.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, shape, inertia);
    if (!record.children.empty()) {
        const Collider& first = *record.children.front()->collider;
        info.m_restitution = first.bounciness();
        info.m_friction = first.friction();
    }
    record.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record.body;
    body.setUserPointer(&record.tag);
    body.setWorldTransform(record.ShapePose(pose));
    // With both poses equal, a kinematic body starts without a velocity derived from a jump out of
    // the origin.
    body.setInterpolationWorldTransform(record.ShapePose(pose));
    // Must be set before addRigidBody, which would otherwise give the body the world's gravity.
    // ApplyInput sets it per body.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet would otherwise put a resting body to sleep, and a sleeping body does not respond to
    // forces applied to it.
    body.setActivationState(DISABLE_DEACTIVATION);
    if (!record.children.empty()) {
        // Fast projectiles must not tunnel through thin scenery within one step.
        btVector3 center;
        btScalar radius;
        record.compound->getBoundingSphere(center, radius);
        // With a bounding radius of 1, a step that moves the body more than 0.5 is swept with a
        // sphere of 0.4, which is smaller than the body so that grazing a surface does not count
        // as a hit.
        body.setCcdMotionThreshold(radius * 0.5f);
        body.setCcdSweptSphereRadius(radius * 0.4f);
    }
    record.tag.breaking = BreakingDistance(shape);
    world->addRigidBody(&body);
    if (!kinematic) {
        body.setLinearVelocity(ToBt(rb.mVelocity));
        body.setAngularVelocity(ToBt(rb.mAngularVelocity));
    }
}

// Hands the input collected since the last step to Bullet and clears it, so nothing is applied
// twice. Requested moves go into the transform first; from there they take the same way as a
// transform moved by hand.
void PhysicsWorld::Impl::ApplyInput(BodyRecord& record, float dt) {
    Rigidbody& rb = *record.rigidbody;
    Transform& t = rb.transform();
    bool moved = rb.mHasMovePosition || rb.mHasMoveRotation;
    if (moved) {
        t.SetPositionAndRotation(rb.mHasMovePosition ? rb.mMovePosition : t.position(),
                                 rb.mHasMoveRotation ? rb.mMoveRotation : t.rotation());
        rb.mHasMovePosition = rb.mHasMoveRotation = false;
    }
    // A kinematic body without solid children has no Bullet body: its transform is moved and its
    // forces are dropped.
    if (!record.body) {
        record.writtenPosition = t.position();
        record.writtenRotation = t.rotation();
        rb.mForce = rb.mTorque = rb.mAcceleration = rb.mAngularAccel = rb.mDeltaVelocity =
            rb.mDeltaAngular = {};
        return;
    }
    btRigidBody& body = *record.body;
    // Compared after the requested move, so MovePosition shows up here too. For a dynamic body
    // both count as a jump; for a kinematic one the moved flag tells them apart.
    bool teleported = t.position() != record.writtenPosition || t.rotation() != record.writtenRotation;
    btTransform pose = record.ShapePose(BodyPose(rb));
    if (record.builtKinematic) {
        // Bullet derives a kinematic body's velocity from its last pose: a MovePosition sweeps and
        // pushes, a moved transform jumps.
        body.setWorldTransform(pose);
        if (teleported && !moved) body.setInterpolationWorldTransform(pose);
    } else if (teleported) {
        body.setCenterOfMassTransform(pose);
        body.setInterpolationWorldTransform(pose);
    }
    record.writtenPosition = t.position();
    record.writtenRotation = t.rotation();
    // Forces have no effect on a kinematic body. They are cleared so that they do not burst out
    // once it turns dynamic.
    if (record.builtKinematic) {
        rb.mForce = rb.mTorque = rb.mAcceleration = rb.mAngularAccel = rb.mDeltaVelocity =
            rb.mDeltaAngular = {};
        return;
    }

    using namespace RigidbodyConstraints;
    unsigned frozen = rb.mConstraints;
    // A factor of 0 removes an axis from the velocity below and from what Bullet's solver and
    // forces add during the step.
    btVector3 linearFactor((frozen & FreezePositionX) ? 0 : 1, (frozen & FreezePositionY) ? 0 : 1,
                           (frozen & FreezePositionZ) ? 0 : 1);
    btVector3 angularFactor((frozen & FreezeRotationX) ? 0 : 1, (frozen & FreezeRotationY) ? 0 : 1,
                            (frozen & FreezeRotationZ) ? 0 : 1);
    body.setLinearFactor(linearFactor);
    body.setAngularFactor(angularFactor);
    // Velocity changes count in full and accelerations by the step: an acceleration of 10 over
    // 0.02 seconds adds 0.2. Multiplying by the factor also stops motion along an axis that was
    // frozen while the body was moving.
    btVector3 velocity =
        (body.getLinearVelocity() + ToBt(rb.mDeltaVelocity + rb.mAcceleration * dt)) * linearFactor;
    btVector3 spin =
        (body.getAngularVelocity() + ToBt(rb.mDeltaAngular + rb.mAngularAccel * dt)) * angularFactor;
    body.setLinearVelocity(velocity);
    body.setAngularVelocity(spin);
    // Bullet takes an acceleration here and multiplies it by the mass itself.
    body.setGravity(rb.mUseGravity ? ToBt(owner.gravity()) : btVector3(0, 0, 0));
    body.applyCentralForce(ToBt(rb.mForce));
    body.applyTorque(ToBt(rb.mTorque));
    rb.mForce = rb.mTorque = rb.mAcceleration = rb.mAngularAccel = rb.mDeltaVelocity = rb.mDeltaAngular = {};
    // The velocity before gravity, forces and contacts of this step have acted on it.
    record.stepStartVelocity = FromBt(velocity);
}

void PhysicsWorld::Impl::Step(float dt) {
    // Zero substeps makes Bullet advance once by exactly dt instead of cutting time into fixed
    // steps and keeping a remainder.
    world->stepSimulation(dt, 0);
}

// Copies the simulated poses back to the transforms after a step. Kinematic bodies are left out
// because their transforms lead and Bullet follows.
void PhysicsWorld::Impl::WriteBack(float dt) {
    for (auto& record : bodies) {
        if (!record->simulated || !InWorld(record->body.get()) || record->builtKinematic) continue;
        btRigidBody& body = *record->body;
        Rigidbody& rb = *record->rigidbody;
        // Undoes ShapePose: the pose of a direct body's shape times the inverse offset gives the
        // object's pose.
        const btTransform pose =
            record->direct ? body.getWorldTransform() * record->offset.inverse() : body.getWorldTransform();
        Transform& t = rb.transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // Read back from the transform instead of taken from Bullet: setting and getting may
        // round, and the difference would pass for a teleport in the next Sync.
        record->writtenPosition = t.position();
        record->writtenRotation = t.rotation();
        // A drag of 0.5 over 0.02 seconds keeps 0.99 of the speed. The lower limit of 0 matters
        // when drag * dt exceeds 1, where the body would otherwise turn back.
        body.setLinearVelocity(body.getLinearVelocity() * std::max(0.0f, 1 - rb.drag() * dt));
        body.setAngularVelocity(body.getAngularVelocity() * std::max(0.0f, 1 - rb.angularDrag() * dt));
    }
}

// ----- leaving -----

void PhysicsWorld::Impl::Leave(ColliderRecord& record) {
    DropContactsOf(*record.collider);
    DropObject(record);
    if (record.body) {
        Detach(*record.body);
        record.body->dirty = true;
        std::erase(record.body->children, &record);
    }
    record.shape.reset();
    record.meshArray.reset();
    record.built.reset();
    record.body = record.owner = nullptr;
    record.childIndex = -1;
    record.simulated = false;
}

// Detach comes first and saves the velocities, so a body that returns carries on with them. Then
// the colliders that it holds or owns leave, triggers and meshes included; those still live are
// picked up again by SyncColliders within the same Sync, now without this body.
void PhysicsWorld::Impl::Leave(BodyRecord& record) {
    Detach(record);
    for (auto& c : colliders)
        if (c->simulated && (c->body == &record || c->owner == &record)) Leave(*c);
    record.body.reset();
    record.children.clear();
    record.simulated = false;
    record.dirty = true;
}

ColliderRecord* PhysicsWorld::Impl::Find(const Collider& c) const {
    auto it = colliderIndex.find(&c);
    return it == colliderIndex.end() ? nullptr : it->second;
}

// Finds the record of the body a collider belongs to, cached because SyncColliders asks for each
// live collider on every Sync. The cache holds as long as bodiesRevision and the chain of
// transforms up to the root are unchanged.
BodyRecord* PhysicsWorld::Impl::AttachedBody(ColliderRecord& record) const {
    const Transform* t = &record.collider->transform();
    bool same = record.attachedRevision == bodiesRevision;
    size_t depth = 0;
    for (; same && t; t = t->parent(), ++depth)
        same = depth < record.attachedChain.size() && record.attachedChain[depth] == t;
    // The length is compared as well, because a shortened chain can match all the way: a child cut
    // loose from its parents still agrees at index 0, but ends at depth 1 where 3 were stored.
    if (same && depth == record.attachedChain.size()) return record.attachedRecord;
    record.attachedChain.clear();
    for (t = &record.collider->transform(); t; t = t->parent()) record.attachedChain.push_back(t);
    record.attachedRevision = bodiesRevision;
    Rigidbody* rb = record.collider->attachedRigidbody();
    // Null is cached like any other result, so colliders without a body do not search again
    // either.
    record.attachedRecord = rb ? Find(*rb) : nullptr;
    return record.attachedRecord;
}

BodyRecord* PhysicsWorld::Impl::Find(const Rigidbody& r) const {
    auto it = bodyIndex.find(&r);
    return it == bodyIndex.end() ? nullptr : it->second;
}

}  // namespace engine
