/*
 * Changes the scene by level id. LoadScene picks or adds a loader on the bootstrap object, and
 * Load checks the id and starts a coroutine that runs the steps of RunChange in order: loading
 * window, clearing, scene load, music, level object, finished hook. While the component lives,
 * success and failure both end in Finish, which starts the remembered request or destroys the
 * component. mChanging and mPending keep the changes one at a time.
 */
#include "src/scene/LoadingHelper.h"

#include <exception>
#include <stdexcept>

#include "engine/assets/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/Random.h"
#include "engine/ui/BlurSource.h"
#include "src/core/LevelHooks.h"
#include "src/core/ResourcesManager.h"
#include "src/core/SceneHelper.h"
#include "src/core/audio/AudioManager.h"
#include "src/data/LevelTables.h"
#include "src/scene/PerSceneState.h"
#include "src/ui/framework/LoadingWnd.h"
#include "src/ui/framework/Window.h"
#include "src/ui/framework/WindowRoot.h"

namespace game {
namespace {

const auto kReg = engine::Reflect<LoadingHelper>("LoadingHelper")
                      .Base<engine::Behaviour>()
                      .Method("Load", &LoadingHelper::Load)
                      .Method("BuildStartUp", &LoadingHelper::BuildStartUp)
                      .Method("BuildLogin", &LoadingHelper::BuildLogin)
                      .Method("BuildMain", &LoadingHelper::BuildMain)
                      .Method("BuildOnlineTurbulence", &LoadingHelper::BuildOnlineTurbulence)
                      .Method("BuildOnlineStar", &LoadingHelper::BuildOnlineStar)
                      .Method("BuildOnlineCrystal", &LoadingHelper::BuildOnlineCrystal)
                      .Method("BuildOnlineCarry", &LoadingHelper::BuildOnlineCarry)
                      .Method("BuildOnlinePvE", &LoadingHelper::BuildOnlinePvE);

// The realtime queue holds its messages while a battle level sets itself up.
void PauseIncoming(bool paused) {
    // Without a network service there is no queue to hold, so the call does nothing.
    if (auto* network = engine::World::Current().Find<engine::NetworkService>())
        network->Client().PauseIncoming(paused);
}

engine::BlurSource* FindBlurSource() {
    WindowRoot* root = WindowRoot::Instance();
    return root ? root->gameObject().GetComponentInChildren<engine::BlurSource>(true) : nullptr;
}

}  // namespace

void LoadingHelper::LoadScene(int id) {
    engine::GameObject* main = BootstrapObject()();
    if (!main) {
        engine::Log::Error("LoadingHelper: 没有启动对象, 无法加载关卡 ID:{0}", id);
        return;
    }
    // A loader that finished this frame is still on the object until the frame ends; it must not
    // take the request.
    LoadingHelper* loader = nullptr;
    for (LoadingHelper* candidate : main->GetComponents<LoadingHelper>())
        if (!candidate->IsDestroying()) loader = candidate;
    if (!loader) loader = &main->AddComponent<LoadingHelper>();
    loader->Load(id);
}

void LoadingHelper::Load(int id) {
    const LevelSetup* row = LevelSetupManager::Instance().GetItem(id);
    if (!row) {
        engine::Log::Error("LoadingHelper: 找不到表格数据LevelSetup ID:{0}", id);
        return;
    }
    // The row was looked up first, so an id without a row cannot displace a remembered one. With
    // level 5 loading, requests for 6 and then 7 leave only 7 pending.
    if (mChanging) {
        mPending = id;
        return;
    }
    mChanging = true;
    engine::Log::Info("LoadingHelper: 加载关卡 ID:{0} [{1}]", id, row->Scene);
    LoadLevelAsync(*row);
}

// The row is taken by value so that the coroutine owns it and can still name it to Recover after
// the waits.
engine::FireAndForget LoadingHelper::LoadLevelAsync(LevelSetup row) {
    engine::Ref<LoadingHelper> self(this);
    std::string failure;
    try {
        co_await RunChange(row);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    // The component may have been destroyed during the change; Recover and Finish are members, so
    // nothing may be called on it then.
    if (!self) co_return;
    if (!failure.empty()) Recover(row, failure);
    Finish();
}

engine::Task<> LoadingHelper::RunChange(const LevelSetup& rowIn) {
    const LevelSetup row = rowIn;  // the caller's copy may not outlive the first wait
    engine::World& world = engine::World::Current();
    engine::Ref<LoadingHelper> self(this);
    SceneHelper::CurrentScene(row);
    // Held from before the first wait until the level object has had its time, so messages for the
    // new battle do not arrive before there is a level to take them.
    if (IsBattle(row.Type)) PauseIncoming(true);
    co_await Window<LoadingWnd>::Open();

    // Both are emptied before the new scene loads and BuildFor runs, so that nothing the new level
    // registers is wiped.
    ResourcesManager::Instance().Clear();
    PerSceneState::ClearAll();

    co_await engine::Delay(1);
    Window<LoadingWnd>::CloseAllWindow();

    auto load = world.Get<engine::SceneManager>().LoadSceneAsync(row.Scene);
    while (!load->IsDone()) co_await engine::Yield();
    // The exception leaves through the awaiting LoadLevelAsync, which turns it into a call of
    // Recover.
    if (!load->Succeeded()) throw std::runtime_error("找不到场景[" + row.Scene + "]");
    // BuildFor needs the component, so it must still exist after the load. The steps after it use
    // only locals and statics, which is why later waits need no such check.
    if (!self) co_return;

    if (!row.Musics.empty()) {
        // The pick is used directly as an index, so it has to stay below the size; the check above
        // rules out an empty list.
        int pick = world.Get<engine::Random>().Range(0, static_cast<int>(row.Musics.size()));
        if (AudioManager* audio = AudioManager::Instance())
            audio->PlayMusic(row.Musics[static_cast<std::size_t>(pick)]);
    }

    if (std::optional<float> wait = BuildFor(row.Type)) co_await engine::Delay(*wait);
    // Called for each level type, not just battles; for the others the queue was not held by this
    // change.
    PauseIncoming(false);
    if (engine::BlurSource* blur = FindBlurSource()) blur->RenderAgain();

    co_await engine::Delay(1);
    // Runs one delay after the queue is released and before the loading screen is told to close,
    // so listeners act while it is still up.
    LevelHooks::LoadingFinished()();
    if (LoadingWnd* screen = Window<LoadingWnd>::Instance()) screen->OnClickButtonClose();
}

// The returned seconds are the wait RunChange makes before it releases the queue. A type that
// matches no case builds no level object and, like STARTUP, gets no wait.
std::optional<float> LoadingHelper::BuildFor(int type) {
    switch (static_cast<ELevelType>(type)) {
        case ELevelType::STARTUP:
            BuildStartUp();
            return std::nullopt;
        case ELevelType::LOGIN:
            BuildLogin();
            return kMenuLevelWait;
        case ELevelType::MAIN:
            BuildMain();
            return kMenuLevelWait;
        case ELevelType::OnlineTurbulence:
            BuildOnlineTurbulence();
            return kBattleLevelWait;
        case ELevelType::OnlineBounty:
            BuildOnlineStar();
            return kBattleLevelWait;
        case ELevelType::OnlineCrystal:
            BuildOnlineCrystal();
            return kBattleLevelWait;
        case ELevelType::OnlineCarry:
            BuildOnlineCarry();
            return kBattleLevelWait;
        case ELevelType::OnlinePvE:
            BuildOnlinePvE();
            return kBattleLevelWait;
    }
    return std::nullopt;
}

// The object is created before the class is looked up by name. An unknown class is logged and
// leaves a bare object in the scene, and the change goes on with its usual wait.
void LoadingHelper::BuildLevel(const std::string& className) {
    engine::GameObject& level = engine::GameObject::Create(className);
    if (!level.AddComponent(className)) engine::Log::Error("LoadingHelper: 找不到关卡类[{0}]", className);
}

// A change that broke half-way must not leave the realtime queue held or the loading screen up.
void LoadingHelper::Recover(const LevelSetup& row, const std::string& why) {
    engine::Log::Error("LoadingHelper: 加载关卡失败 ID:{0} {1}", row.ID, why);
    PauseIncoming(false);
    if (LoadingWnd* screen = Window<LoadingWnd>::Instance()) Window<LoadingWnd>::CloseSelf(*screen);
}

void LoadingHelper::Finish() {
    // Must be cleared before Load, which would otherwise take the change as still running and only
    // store the id again.
    mChanging = false;
    if (std::optional<int> next = std::exchange(mPending, std::nullopt)) {
        Load(*next);
        // Load leaves the flag false when the id has no row; the loader then has no work left and
        // goes below.
        if (mChanging) return;
    }
    GetWorld().Destroy(this);
}

}  // namespace game
