/*
 * Runs the part of a level that all modes share. Static initialisers fill the LevelHooks, and each
 * hook looks up the published level when it is called, so it serves whichever level is current and
 * does nothing, or returns zero or false, without one. Awake publishes the level, Start applies
 * the shadow setting, and Update counts seconds between the end of loading and the end of the
 * match.
 */
#include "src/modes/BaseLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/net/NetworkService.h"
#include "engine/ui/EventSystem.h"
#include "src/core/LevelHooks.h"
#include "src/core/options/OptionsHelper.h"
#include "src/data/UnitTables.h"
#include "src/modes/GameLevel.h"
#include "src/modes/LevelClock.h"
#include "src/net/NetworkManager.h"
#include "src/net/PlayerDataManager.h"
#include "src/net/session/RoomKeys.h"
#include "src/records/UserAttrib.h"
#include "src/units/UnitNotices.h"

namespace game {
namespace {

// ApplyShadow is registered under its name because it is called by name when the setting changes.
const auto kReg = engine::Reflect<BaseLevel>("BaseLevel")
                      .Base<engine::Behaviour>()
                      .Method("ApplyShadow", &BaseLevel::ApplyShadow);
const bool kLoadingFinished = LevelHooks::LoadingFinished().Fill([] {
    if (BaseLevel* level = BaseLevel::Instance()) level->OnLoadingFinished();
});
const bool kLevelTime = LevelHooks::LevelTime().Fill([] {
    BaseLevel* level = BaseLevel::Instance();
    return level ? level->LevelTime() : 0;
});
const bool kUpdateLevelTime = LevelHooks::UpdateLevelTime().Fill([] {
    BaseLevel* level = BaseLevel::Instance();
    return level && level->UpdateLevelTime();
});
const bool kEndMatch = LevelHooks::EndMatch().Fill([](bool win) {
    BaseLevel* level = BaseLevel::Instance();
    if (!level) return;
    if (win)
        level->OnWin();
    else
        level->OnLose();
});

// The units tell whichever level runs when they spawn and die.
void ForwardUnitNotices() {
    // Assignment replaces the previous handlers, so setting them in every level's Awake does not
    // stack up calls.
    UnitNotices& notices = UnitNotices::Instance();
    notices.AddUnit = [](Unit& unit) {
        if (BaseLevel* level = BaseLevel::Instance()) level->AddUnit(unit);
    };
    notices.OnDead = [](Unit& unit) {
        if (BaseLevel* level = BaseLevel::Instance()) level->OnDead(unit);
    };
}

// The room's match start, when the room carries it as an int.
std::optional<std::int32_t> MatchStart(const engine::net::RealtimeClient& client) {
    const engine::net::Room* room = client.CurrentRoom();
    if (!room) return std::nullopt;
    auto it = room->properties.find(RoomKeys::Stamp);
    if (it == room->properties.end()) return std::nullopt;
    // The pointer is null when the property holds another type, which counts as having no start.
    const std::int32_t* stamp = it->second.Get<std::int32_t>();
    return stamp ? std::optional(*stamp) : std::nullopt;
}

}  // namespace

BaseLevel* BaseLevel::Instance() {
    return engine::Published<BaseLevel>::Get();
}

int BaseLevel::LevelTime() const {
    auto* network = GetWorld().Find<engine::NetworkService>();
    // If there is no network service, IsInGame is false or the room has no usable start, control
    // falls through to the locally counted seconds.
    if (network && NetworkManager::IsInGame())
        if (std::optional<std::int32_t> start = MatchStart(network->Client()))
            return LevelClock::LevelTime(true, network->Client().ServerTimestamp(), *start, mLevelTime);
    return LevelClock::LevelTime(false, 0, 0, mLevelTime);
}

void BaseLevel::OnLoadingFinished() {
    mUpdateLevelTime = true;
}

void BaseLevel::OnStart() {
    // Writes true or false, so an earlier value never lingers. GameLevel has to be published by
    // now, which is why that belongs in OnAwake.
    GetWorld().Get<engine::EventSystem>().multiTouchEnabled = GameLevel::Instance() != nullptr;
}

void BaseLevel::OnWin() {
    // Stops only the local count, which keeps its value; LevelTime does not read this flag.
    mUpdateLevelTime = false;
}

void BaseLevel::OnLose() {
    mUpdateLevelTime = false;
}

void BaseLevel::InstantiateLocalPlayer() {
    std::shared_ptr<UserAttrib> attrib = PlayerDataManager::Instance().UserAttrib();
    // Without account data the role is 0; a role with no UnitBase row is logged and no hero is
    // made.
    const std::int32_t role = attrib ? attrib->Role : 0;
    const UnitBase* row = UnitBaseManager::Instance().GetItem(role);
    if (!row) {
        engine::Log::Error("BaseLevel: 找不到表格数据UnitBase[{0}]", role);
        return;
    }
    GetWorld().Get<engine::NetworkService>().Instantiate(row->Prefab, {kHeroMakeX, 0, kHeroMakeZ},
                                                         engine::Quaternion::Identity());
}

void BaseLevel::ApplyShadow() {
    // A setting other than 1 hides the object, and a scene without one is left alone.
    if (engine::GameObject* shadow = mShadowObject.Get()) shadow->SetActive(OptionsHelper::Shadow() == 1);
}

void BaseLevel::Awake() {
    // Must come before OnAwake, so that a derived level's set-up can already reach Instance.
    engine::Published<BaseLevel>::Set(this);
    ForwardUnitNotices();
    mShadowObject = engine::Ref<engine::GameObject>(engine::GameObject::Find(kShadowObjectName));
    OnAwake();
}

void BaseLevel::Start() {
    ApplyShadow();
    OnStart();
}

void BaseLevel::Update() {
    // Added before OnUpdate, so the hook sees a time that includes this frame.
    if (mUpdateLevelTime) mLevelTime += engine::Time::deltaTime();
    OnUpdate();
}

void BaseLevel::OnDestroy() {
    OnExit();
}

}  // namespace game
