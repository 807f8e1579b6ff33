// Answers the lower layers' question for the running level of each kind.
#include "src/core/LevelHooks.h"
#include "src/modes/BaseLevel.h"
#include "src/modes/GameLevel.h"
#include "src/modes/LoginLevel.h"
#include "src/modes/MainLevel.h"

namespace game {
namespace {

engine::Behaviour* RunningLevel(LevelKind kind) {
    switch (kind) {
        case LevelKind::Any:
            return BaseLevel::Instance();
        case LevelKind::Login:
            return LoginLevel::Instance();
        case LevelKind::Main:
            return MainLevel::Instance();
        case LevelKind::Battle:
            return GameLevel::Instance();
    }
    return nullptr;
}

const bool kRunning = LevelHooks::Running().Fill(RunningLevel);

}  // namespace
}  // namespace game
