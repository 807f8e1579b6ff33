/*
 * Keeps finished hit volumes inactive and hands them out again, so that an attack need not build a
 * new object each time. Spawn takes the newest idle volume of the wanted shape or lets Make build
 * one from a template; Despawn switches a volume off and files it under the shape of its bound
 * definition. A volume is therefore on a stack only while idle, and the caller must bind it
 * between the two calls.
 */
#include "src/combat/HitDefinitionPoolManager.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/combat/HitDefinition.h"

namespace game {
namespace {

// Nothing reads this constant; its initialiser registers the type during static initialisation.
const auto kReg =
    engine::Reflect<HitDefinitionPoolManager>("HitDefinitionPoolManager").Base<engine::Behaviour>();

}  // namespace

HitDefinitionPoolManager& HitDefinitionPoolManager::Instance() {
    if (HitDefinitionPoolManager* pool = engine::Published<HitDefinitionPoolManager>::Get()) return *pool;
    return engine::GameObject::Create(kObjectName).AddComponent<HitDefinitionPoolManager>();
}

// Publishing itself here is what lets later calls of Instance find this pool instead of creating
// another.
void HitDefinitionPoolManager::Awake() {
    engine::Published<HitDefinitionPoolManager>::Set(this);
}

HitDefinition* HitDefinitionPoolManager::Spawn(Data::EHitDefnitionFrame type) {
    std::vector<engine::Ref<HitDefinition>>* stack = nullptr;
    const char* templateName = nullptr;
    switch (type) {
        case Data::EHitDefnitionFrame::Cube:
            stack = &mInstancesCube;
            templateName = kCubeTemplate;
            break;
        case Data::EHitDefnitionFrame::Sphere:
            stack = &mInstancesSphere;
            templateName = kSphereTemplate;
            break;
    }
    // A shape without a stack ends here, before the null pointer would be used below.
    if (!stack) return nullptr;
    while (!stack->empty()) {
        HitDefinition* idle = stack->back().Get();
        stack->pop_back();
        // The object behind an idle entry may have been destroyed meanwhile; such an entry is
        // dropped and the next one tried.
        if (!idle) continue;
        idle->gameObject().SetActive(true);
        return idle;
    }
    return Make(templateName);
}

// The new volume becomes a child of the pool's object and shares its lifetime. A template that
// lacks the component gets one added, so a non-null result is always usable as a volume.
HitDefinition* HitDefinitionPoolManager::Make(const char* templateName) {
    auto objectTemplate =
        engine::World::Current().Get<engine::Resources>().Load<engine::ObjectTemplate>(templateName);
    engine::GameObject* object =
        objectTemplate ? engine::Instantiate(*objectTemplate, &transform()) : nullptr;
    if (!object) {
        engine::Log::Warning("HitDefinitionPoolManager: 无法创建攻击框 {0}", templateName);
        return nullptr;
    }
    if (auto* volume = object->GetComponent<HitDefinition>()) return volume;
    return &object->AddComponent<HitDefinition>();
}

// The shape is read from the definition still held by the volume, so that must stay in place until
// this call. Call it once per Spawn: a second call would store the same volume twice and hand it
// to two attacks.
void HitDefinitionPoolManager::Despawn(HitDefinition& instance) {
    instance.gameObject().SetActive(false);
    switch (instance.AttackDef().FramType) {
        case Data::EHitDefnitionFrame::Cube:
            mInstancesCube.emplace_back(&instance);
            break;
        case Data::EHitDefnitionFrame::Sphere:
            mInstancesSphere.emplace_back(&instance);
            break;
    }
}

}  // namespace game
