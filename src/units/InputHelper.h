#pragma once
// The current touch input, the only channel from the battle controls to the local hero: the move
// joystick writes the move vector, the attack joystick the attack vector and its press flag, the
// skill buttons the skill vector and theirs. The local player reads it every frame. Vectors are in
// joystick space (x right, y up on the screen), of length 0 to 1. The state lives in the current
// world for the whole run; only the controls' resets clear it, never a scene change.
#include "engine/core/World.h"
#include "engine/math/Vector2.h"

namespace game {

class InputHelper {
public:
    InputHelper() = delete;

    // While the local hero holds MiHuoDan (reversed controls) the three vectors read negated.
    static engine::Vector2 DeltaMove() { return Read(Get().mDeltaMove); }
    static void DeltaMove(engine::Vector2 value) { Get().mDeltaMove = value; }
    static engine::Vector2 DeltaAttack() { return Read(Get().mDeltaAttack); }
    static void DeltaAttack(engine::Vector2 value) { Get().mDeltaAttack = value; }
    static engine::Vector2 DeltaSkill() { return Read(Get().mDeltaSkill); }
    static void DeltaSkill(engine::Vector2 value) { Get().mDeltaSkill = value; }

    // These read the stored vectors, so the reversal never changes them.
    static bool IsMove() { return Get().mDeltaMove != engine::Vector2::Zero(); }
    // A touch that barely moves the attack knob (0.2 of its travel or less) is a tap, not an aim.
    static bool IsAttack() { return Get().mDeltaAttack.Magnitude() > kAttackDeadZone; }
    static bool IsSkill() { return Get().mDeltaSkill != engine::Vector2::Zero(); }

    // Finger down on the attack joystick (fire at a picked target while not aiming).
    static bool& IsPointerDownAttack() { return Get().IsPointerDownAttack; }
    // Finger down on an aimed skill button.
    static bool& IsPointerDownSkill() { return Get().IsPointerDownSkill; }

    static constexpr float kAttackDeadZone = 0.2f;

private:
    struct State {
        engine::Vector2 mDeltaMove, mDeltaAttack, mDeltaSkill;
        bool IsPointerDownAttack = false;
        bool IsPointerDownSkill = false;
    };
    static State& Get() { return engine::World::Current().Get<State>(); }
    static engine::Vector2 Read(engine::Vector2 stored);
};

}  // namespace game
