#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws its object with its materials. The shared materials come from the template; `materials()`
// hands out this renderer's own instances, made on first use, so property changes stay local.
class Renderer : public Behaviour {
public:
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return mShared; }
    // Replaces the shared materials and drops any instances made from the old ones.
    void sharedMaterials(std::vector<std::shared_ptr<Material>> value);
    std::shared_ptr<Material> sharedMaterial() const { return mShared.empty() ? nullptr : mShared.front(); }

    // Per-renderer instances, one per shared material (none stays none).
    const std::vector<std::shared_ptr<Material>>& materials();
    std::shared_ptr<Material> material();

    // Whether any camera would see it; headless there is no culling, so this is enabled and active.
    bool isVisible() const { return isActiveAndEnabled(); }

    std::vector<std::shared_ptr<Material>> sharedMaterialsField;  // template value, applied on Awake
    void Awake() override;

private:
    std::vector<std::shared_ptr<Material>> mShared;
    std::vector<std::shared_ptr<Material>> mInstances;
};

class MeshRenderer : public Renderer {};

// A renderer deformed by a bone array; equipment swaps the bones for the wearer's.
class SkinnedMeshRenderer : public Renderer {
public:
    const std::vector<Ref<Transform>>& bones() const { return mBones; }
    void bones(std::vector<Ref<Transform>> value) { mBones = std::move(value); }
    Ref<Transform> rootBone;
    std::shared_ptr<Mesh> sharedMesh;

private:
    std::vector<Ref<Transform>> mBones;
};

// The streak behind a moving object: the positions it has passed through.
class TrailRenderer : public Renderer {
public:
    float time = 0.5f;  // seconds a point stays
    void AddPosition(Vector3 p) { mPositions.push_back(p); }
    void Clear() { mPositions.clear(); }
    int positionCount() const { return static_cast<int>(mPositions.size()); }
    const std::vector<Vector3>& positions() const { return mPositions; }

private:
    std::vector<Vector3> mPositions;
};

// Templates name materials by their asset name.
template <>
struct VariantTraits<std::shared_ptr<Material>> {
    static bool From(const Variant& v, std::shared_ptr<Material>& out);
    static Variant To(const std::shared_ptr<Material>& m);
};

}  // namespace engine
