#pragma once
// What the layers below the level classes ask of the running level. The level classes fill these
// hooks; below them, code asks here instead of including a level class.
#include <functional>

#include "engine/core/Behaviour.h"
#include "src/core/Hook.h"

namespace game {

enum class LevelKind {
    Any,     // BaseLevel::Instance()
    Login,   // LoginLevel::Instance()
    Main,    // MainLevel::Instance()
    Battle,  // GameLevel::Instance()
};

class LevelHooks {
public:
    LevelHooks() = delete;

    // The published level object of that kind, or none.
    static Hook<engine::Behaviour*(LevelKind)>& Running() {
        static Hook<engine::Behaviour*(LevelKind)> hook;
        return hook;
    }
    static bool Runs(LevelKind kind) { return Running()(kind) != nullptr; }
    // Sets the handler the login level runs once when it next starts (LoginLevel::StartHandler).
    static Hook<void(std::function<void()>)>& SetLoginStart() {
        static Hook<void(std::function<void()>)> hook;
        return hook;
    }
    // The scene loader is done with the running level (BaseLevel::OnLoadingFinished).
    static Hook<void()>& LoadingFinished() {
        static Hook<void()> hook;
        return hook;
    }
};

}  // namespace game
