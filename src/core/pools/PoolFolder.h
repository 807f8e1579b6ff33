#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

// Beside a pool on its scene object: the pool's templates are asked for by bare name ("Fx_Dead"),
// and this tells the pool the folder of the built-in resources they are kept in ("Fx"). A name
// missing there is looked up at the root of the resources.
class PoolFolder : public engine::Behaviour {
public:
    std::string Folder;

    void Awake() override;
};

}  // namespace game
