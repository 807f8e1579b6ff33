#pragma once
#include <any>

#include "engine/core/Component.h"

namespace game {

// Hangs one value of any type on a scene object (a list item's record, say).
class UserData : public engine::Component {
public:
    std::any Data;
};

}  // namespace game
