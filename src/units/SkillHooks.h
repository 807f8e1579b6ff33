#pragma once
// What the skill operations ask of the battle interface, which sits above the units (see
// src/README.md, "Calling up: hooks"). Unfilled, nothing is bound and no window opens.
#include "engine/core/Task.h"
#include "src/core/Hook.h"

namespace game {

struct SkillBase;

struct SkillHooks {
    // The main HUD, when open, binds the skill of type 2 to its second skill button.
    static Hook<void(const SkillBase&)>& BindSkillB() {
        static Hook<void(const SkillBase&)> hook;
        return hook;
    }
    // Opens the flash-bang window; the task ends when it is open (an empty task: nothing to wait).
    static Hook<engine::Task<>()>& OpenFlashbang() {
        static Hook<engine::Task<>()> hook;
        return hook;
    }
};

}  // namespace game
