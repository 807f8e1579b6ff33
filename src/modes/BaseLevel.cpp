#include "src/modes/BaseLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/core/LevelHooks.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<BaseLevel>("BaseLevel").Base<engine::Behaviour>();
const bool kLoadingFinished = LevelHooks::LoadingFinished().Fill([] {
    if (BaseLevel* level = BaseLevel::Instance()) level->OnLoadingFinished();
});
}  // namespace

BaseLevel* BaseLevel::Instance() {
    return engine::Published<BaseLevel>::Get();
}
void BaseLevel::Awake() {
    engine::Published<BaseLevel>::Set(this);
}

}  // namespace game
