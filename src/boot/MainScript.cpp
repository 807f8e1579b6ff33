/*
 * Runs the launch sequence and follows the app's pauses. Awake publishes the component and keeps
 * its object across scene loads; Start then sets up language, options, emo and analytics before
 * opening the update window. Pausing and quitting stop analytics, and resuming also drops the
 * realtime connection.
 */
#include "src/boot/MainScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Analytics.h"
#include "src/boot/UpdateWnd.h"
#include "src/core/LanguageHelper.h"
#include "src/core/options/OptionsHelper.h"
#include "src/scene/LoadingHelper.h"
#include "src/ui/framework/Window.h"
#include "src/units/EmoHelper.h"

namespace game {
namespace {
const auto kReg = engine::Reflect<MainScript>("MainScript")
                      .Base<engine::Behaviour>()
                      .Field("AnalyticsAppId", &MainScript::AnalyticsAppId);
// This runs during static initialisation, before any component exists, so the loader gets a
// function to call later. It yields null while no instance is published.
const bool kBootstrap = LoadingHelper::BootstrapObject().Fill([]() -> engine::GameObject* {
    MainScript* main = MainScript::Instance();
    return main ? &main->gameObject() : nullptr;
});
}  // namespace

MainScript* MainScript::Instance() {
    return engine::Published<MainScript>::Get();
}

void MainScript::Awake() {
    engine::Published<MainScript>::Set(this);
    GetWorld().DontDestroyOnLoad(gameObject());
}

void MainScript::Start() {
    engine::World& world = GetWorld();
    world.MutableTime().targetFrameRate = kTargetFrameRate;
    LanguageHelper::Init();
    OptionsHelper::Init();
    EmoHelper::Init();
    world.Get<engine::Analytics>().Start(AnalyticsAppId);
    OpenUpdateWindow();
}

// The caller gets nothing to await, so Start cannot wait for the window.
engine::FireAndForget MainScript::OpenUpdateWindow() {
    co_await Window<UpdateWnd>::Open();
}

// Find lets a world without a network service pass.
void MainScript::OnApplicationPause(bool paused) {
    engine::World& world = GetWorld();
    if (paused) {
        world.Get<engine::Analytics>().Stop();
        return;
    }
    // Whatever happened while the app was away, the realtime connection is not trusted afterwards.
    if (auto* network = world.Find<engine::NetworkService>()) network->Client().DisconnectImmediately();
    world.Get<engine::Analytics>().Resume();
}

void MainScript::OnApplicationQuit() {
    GetWorld().Get<engine::Analytics>().Stop();
}

}  // namespace game
