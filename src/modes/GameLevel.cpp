#include "src/modes/GameLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<GameLevel>("GameLevel").Base<BaseLevel>();
}  // namespace

GameLevel* GameLevel::Instance() {
    return engine::Published<GameLevel>::Get();
}

void GameLevel::OnAwake() {
    engine::Published<GameLevel>::Set(this);
    BaseLevel::OnAwake();
}

}  // namespace game
