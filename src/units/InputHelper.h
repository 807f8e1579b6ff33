#pragma once
// Stand-in: the shared touch input that the joysticks and the skill buttons write and the local
// hero reads every frame. The state belongs to the current world and lives for the whole run.
#include "engine/math/Vector2.h"

namespace game {

class InputHelper {
public:
    InputHelper() = delete;

    // Each stored as given; read reversed while the local hero holds MiHuoDan (3012).
    static engine::Vector2 DeltaMove();
    static void DeltaMove(engine::Vector2 value);
    static engine::Vector2 DeltaAttack();
    static void DeltaAttack(engine::Vector2 value);
    static engine::Vector2 DeltaSkill();
    static void DeltaSkill(engine::Vector2 value);

    // These read the stored vectors, so the reversal never changes them.
    static bool IsMove();
    static bool IsAttack();  // the attack vector is longer than 0.2
    static bool IsSkill();

    // The attack joystick or a skill button is held.
    static bool& IsPointerDownAttack();
    static bool& IsPointerDownSkill();
};

}  // namespace game
