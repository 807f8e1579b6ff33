#pragma once
// On an item model skinned to the wearer's skeleton (a body model): before its first frame it
// binds its mesh to the bones of the same names under the object it was placed in, so the model
// deforms with the wearer's animation.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class EquipInfo : public engine::Behaviour {
public:
    std::vector<std::string> Bones;  // the bone names of the skinned mesh, in the mesh's bone order

    void Start() override;
};

}  // namespace game
