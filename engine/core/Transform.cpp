/*
 * Works out world poses from local ones and edits the hierarchy they hang on. Only the local
 * position, rotation and scale are stored: a world getter recurses up the parents, and a world
 * setter converts its argument into the parent's space before storing it. Reparenting has to keep
 * the parent pointer, the old and new child lists and the world's list of roots in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Vector3 Transform::position() const {
    return mParent ? mParent->TransformPoint(mLocalPosition) : mLocalPosition;
}

void Transform::position(Vector3 worldPosition) {
    mLocalPosition = mParent ? mParent->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    return mParent ? mParent->rotation() * mLocalRotation : mLocalRotation;
}

void Transform::rotation(Quaternion worldRotation) {
    mLocalRotation = mParent ? Quaternion::Inverse(mParent->rotation()) * worldRotation : worldRotation;
}

// The scales are multiplied axis by axis down the chain, leaving out the rotations between levels:
// 2 on the parent and 3 here give 6.
Vector3 Transform::lossyScale() const {
    return mParent ? Vector3::Scale(mParent->lossyScale(), mLocalScale) : mLocalScale;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    position(p);
    rotation(q);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    position(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying from the left turns about the world axes, from the right about the transform's
    // own.
    if (worldSpace)
        rotation(q * rotation());
    else
        mLocalRotation = mLocalRotation * q;
}

void Transform::LookAt(Vector3 worldPoint, Vector3 upVector) {
    Vector3 dir = worldPoint - position();
    // The limit is on the squared distance, so a point closer than about 1e-6 gives no usable
    // direction and the rotation stays.
    if (dir.SqrMagnitude() > 1e-12f) rotation(Quaternion::LookRotation(dir, upVector));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = mLocalRotation * Vector3::Scale(mLocalScale, local) + mLocalPosition;
    return mParent ? mParent->TransformPoint(p) : p;
}

// Undoes TransformPoint from the outermost parent inwards. At position (1,0,0) with scale 2 and no
// rotation, world (5,0,0) becomes (4,0,0), then (2,0,0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = mParent ? mParent->InverseTransformPoint(world) : world;
    p = Quaternion::Inverse(mLocalRotation) * (p - mLocalPosition);
    // An axis scaled to zero cannot be inverted; its coordinate comes back as 0 instead of
    // infinity.
    auto safe = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
    return Vector3::Scale(p, {safe(mLocalScale.x), safe(mLocalScale.y), safe(mLocalScale.z)});
}

Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = mLocalRotation * Vector3::Scale(mLocalScale, local);
    return mParent ? mParent->TransformVector(v) : v;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->mParent) t = t->mParent;
    return *t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == mParent) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // would make a cycle
    // The world pose must be read before mParent changes, because these getters follow the current
    // chain.
    Vector3 p = position();
    Quaternion q = rotation();
    Vector3 s = lossyScale();
    World& world = GetWorld();
    GameObject& go = gameObject();
    if (mParent)
        std::erase(mParent->mChildren, this);
    else
        world.RemoveRoot(go);
    mParent = newParent;
    if (mParent) {
        mParent->mChildren.push_back(this);
    } else {
        world.AddRoot(go);
        go.mScene = world.ActiveScene();
    }
    if (worldPositionStays) {
        position(p);
        rotation(q);
        Vector3 ps = mParent ? mParent->lossyScale() : Vector3::One();
        // A world scale of 6 under a parent scale of 2 is stored as 3. Under a zero scale there is
        // no quotient, so the world scale is stored as it is.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        mLocalScale = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
    }
    // Comes last because it may run callbacks, which should find the links and the pose already in
    // place.
    world.OnActiveChanged(go);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? mChildren[static_cast<size_t>(index)] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return 0;
    auto& s = mParent->mChildren;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts places after this child is taken out: in A B C D, moving A to 2 gives B C A D.
// Out-of-range values are clamped, and a root is left alone.
void Transform::SetSiblingIndex(int index) {
    if (!mParent) return;
    auto& s = mParent->mChildren;
    std::erase(s, this);
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (mParent) SetSiblingIndex(static_cast<int>(mParent->mChildren.size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const Transform* next = nullptr;
        // Only the first child of that name is followed; a later namesake is not tried when a
        // deeper step fails.
        for (Transform* child : current->mChildren)
            if (child->gameObject().name() == step) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path skips the loop and yields this transform itself.
    return const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on the
// walk to refuse cycles.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->mParent)
        if (t == &other) return true;
    return false;
}


}  // namespace engine
