#include "src/units/EquipInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

namespace game {
namespace {

const auto kReg =
    engine::Reflect<EquipInfo>("EquipInfo").Base<engine::Behaviour>().Field("Bones", &EquipInfo::Bones);

void CollectActive(engine::Transform& at, std::vector<engine::Transform*>& out) {
    if (!at.gameObject().activeInHierarchy()) return;
    out.push_back(&at);
    for (engine::Transform* child : at.children()) CollectActive(*child, out);
}

}  // namespace

// The wearer's children come before the model's own, so a body model under the hero's root finds
// the hero's bones first. A name found nowhere leaves its entry empty.
void EquipInfo::Start() {
    auto* renderer = GetComponent<engine::SkinnedMeshRenderer>();
    if (!renderer) return;
    engine::Transform* parent = transform().parent();
    std::vector<engine::Transform*> candidates;
    if (parent) CollectActive(*parent, candidates);
    std::vector<engine::Ref<engine::Transform>> bones(Bones.size());
    for (std::size_t i = 0; i < Bones.size(); ++i)
        for (engine::Transform* candidate : candidates)
            if (candidate->gameObject().name() == Bones[i]) {
                bones[i] = candidate;
                break;
            }
    renderer->bones(std::move(bones));
}

}  // namespace game
