#pragma once
// The running scene's idle hit volumes, one stack per shape. It lives on an object of its own that
// it makes on first use, under which it makes the volumes; that object is not kept across scene
// loads, so the next scene's first use makes a fresh pool.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "src/combat/data/AttackDef.h"

namespace game {

class HitDefinition;

class HitDefinitionPoolManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "HitDefinitionPoolManager";
    static constexpr const char* kCubeTemplate = "HitDefinitionCube";
    static constexpr const char* kSphereTemplate = "HitDefinitionSphere";

    // The live pool, made when there is none.
    static HitDefinitionPoolManager& Instance();

    void Awake() override;

    // An active volume of that shape, reused or made from its template; none for another shape or a
    // template that cannot be made. The caller binds it at once.
    HitDefinition* Spawn(Data::EHitDefnitionFrame type);
    // Deactivates the volume and keeps it for the shape of the definition it ran last.
    void Despawn(HitDefinition& instance);

private:
    HitDefinition* Make(const char* templateName);

    std::vector<engine::Ref<HitDefinition>> mInstancesCube;
    std::vector<engine::Ref<HitDefinition>> mInstancesSphere;
};

}  // namespace game
