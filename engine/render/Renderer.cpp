/*
 * Registers the renderer types for reflection, converts materials to and from template values, and
 * manages shared materials against per-renderer instances. Template materials land in
 * sharedMaterialsField, Awake() moves them into use, and materials() clones them on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {
const auto kRenderer =
    Reflect<Renderer>("Renderer").Base<Behaviour>().Field("materials", &Renderer::sharedMaterialsField);
const auto kMeshRenderer = Reflect<MeshRenderer>("MeshRenderer").Base<Renderer>();
const auto kSkinned = Reflect<SkinnedMeshRenderer>("SkinnedMeshRenderer")
                          .Base<Renderer>()
                          .Field("rootBone", &SkinnedMeshRenderer::rootBone);
const auto kTrail =
    Reflect<TrailRenderer>("TrailRenderer").Base<Renderer>().Field("time", &TrailRenderer::time);
}  // namespace

// Null is a valid value meaning no material. A value that is not a string fails and leaves out
// untouched. Each successful call makes a new Material, even for a repeated name.
bool VariantTraits<std::shared_ptr<Material>>::From(const Variant& v, std::shared_ptr<Material>& out) {
    if (v.IsNull()) return out = nullptr, true;
    const std::string* name = v.Get<std::string>();
    if (!name) return false;
    out = std::make_shared<Material>(*name);
    return true;
}

Variant VariantTraits<std::shared_ptr<Material>>::To(const std::shared_ptr<Material>& m) {
    return m ? Variant(m->name()) : Variant();
}

// Materials set by code before Awake() win over the template's.
void Renderer::Awake() {
    if (mShared.empty() && !sharedMaterialsField.empty()) mShared = sharedMaterialsField;
}

void Renderer::sharedMaterials(std::vector<std::shared_ptr<Material>> value) {
    mShared = std::move(value);
    mInstances.clear();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    // Comparing sizes is enough because sharedMaterials() empties the instances, even when the new
    // list is as long as the old.
    if (mInstances.size() != mShared.size()) {
        mInstances.clear();
        for (const auto& m : mShared) mInstances.push_back(m ? m->Instantiate() : nullptr);
    }
    return mInstances;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& all = materials();
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
