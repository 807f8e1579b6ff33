#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Position, rotation and scale of a game object relative to its parent, and the hierarchy itself.
// World values are derived from the parent chain on each read, so they never go stale.
class Transform final : public Component {
public:
    Vector3 position() const;
    void position(Vector3 worldPosition);
    Quaternion rotation() const;
    void rotation(Quaternion worldRotation);
    Vector3 lossyScale() const;

    Vector3 localPosition() const { return mLocalPosition; }
    void localPosition(Vector3 v) { mLocalPosition = v; }
    Quaternion localRotation() const { return mLocalRotation; }
    void localRotation(Quaternion q) { mLocalRotation = q; }
    Vector3 localScale() const { return mLocalScale; }
    void localScale(Vector3 v) { mLocalScale = v; }
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void eulerAngles(Vector3 degrees) { rotation(Quaternion::Euler(degrees)); }
    Vector3 localEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void localEulerAngles(Vector3 degrees) { mLocalRotation = Quaternion::Euler(degrees); }

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    void forward(Vector3 direction) { rotation(Quaternion::LookRotation(direction)); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    void SetPositionAndRotation(Vector3 p, Quaternion q);
    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void LookAt(Vector3 worldPoint, Vector3 up = Vector3::Up());
    void LookAt(const Transform& target, Vector3 up = Vector3::Up()) { LookAt(target.position(), up); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }
    Vector3 TransformVector(Vector3 local) const;

    Transform* parent() const { return mParent; }
    Transform& root();
    // Reparents; with worldPositionStays the world pose is kept, else the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Child by path "A/B/C" of names, inactive children included; none when any step is missing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

private:
    friend class GameObject;
    friend class World;
    Transform() = default;
    Vector3 mLocalPosition;
    Quaternion mLocalRotation;
    Vector3 mLocalScale = Vector3::One();
    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
};

}  // namespace engine
