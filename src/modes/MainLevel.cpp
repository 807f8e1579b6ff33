#include "src/modes/MainLevel.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "src/scene/GlobalScript.h"

namespace game {
namespace {
const auto kMain = engine::Reflect<MainLevel>("MainLevel").Base<BaseLevel>();
}  // namespace

MainLevel* MainLevel::Instance() {
    return engine::Published<MainLevel>::Get();
}
void MainLevel::Awake() {
    BaseLevel::Awake();
    engine::Published<MainLevel>::Set(this);
}
void MainLevel::Start() {
    GlobalScript::ShowLoadingEnd();
}

}  // namespace game
