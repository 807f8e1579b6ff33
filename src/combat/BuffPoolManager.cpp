/*
 * Keeps ended buffs on a stack for reuse; Despawn resets nothing, so a spawned buff may carry old
 * state until the caller runs Reset, as BuffManager::AddBuff does.
 */
#include "src/combat/BuffPoolManager.h"

#include "src/scene/PerSceneState.h"

namespace game {
namespace {
const bool kCleared = PerSceneState::Buffs().Fill([] { BuffPoolManager::Instance().Clear(); });
}  // namespace

std::unique_ptr<Buff> BuffPoolManager::Spawn() {
    if (mInstances.empty()) return std::make_unique<Buff>();
    std::unique_ptr<Buff> buff = std::move(mInstances.back());
    mInstances.pop_back();
    return buff;
}

void BuffPoolManager::Despawn(std::unique_ptr<Buff> buff) {
    if (buff) mInstances.push_back(std::move(buff));
}

}  // namespace game
