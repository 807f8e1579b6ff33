#include "src/units/InputHelper.h"

#include "engine/core/World.h"
#include "src/units/Unit.h"
#include "src/units/UnitManager.h"

namespace game {
namespace {

struct InputState {
    engine::Vector2 move, attack, skill;
    bool pointerDownAttack = false;
    bool pointerDownSkill = false;
};

InputState& State() {
    return engine::World::Current().Get<InputState>();
}

engine::Vector2 AsRead(engine::Vector2 stored) {
    const auto& hero = UnitManager::Instance().LocalPlayer();
    return hero && hero->ContainsSkill(ESkillType::MiHuoDan) ? -stored : stored;
}

}  // namespace

engine::Vector2 InputHelper::DeltaMove() {
    return AsRead(State().move);
}
void InputHelper::DeltaMove(engine::Vector2 value) {
    State().move = value;
}
engine::Vector2 InputHelper::DeltaAttack() {
    return AsRead(State().attack);
}
void InputHelper::DeltaAttack(engine::Vector2 value) {
    State().attack = value;
}
engine::Vector2 InputHelper::DeltaSkill() {
    return AsRead(State().skill);
}
void InputHelper::DeltaSkill(engine::Vector2 value) {
    State().skill = value;
}

bool InputHelper::IsMove() {
    return State().move != engine::Vector2::Zero();
}
bool InputHelper::IsAttack() {
    return State().attack.Magnitude() > 0.2f;
}
bool InputHelper::IsSkill() {
    return State().skill != engine::Vector2::Zero();
}

bool& InputHelper::IsPointerDownAttack() {
    return State().pointerDownAttack;
}
bool& InputHelper::IsPointerDownSkill() {
    return State().pointerDownSkill;
}

}  // namespace game
