#pragma once
// The battle HUD of the real template on the UI root of the first scene, with a hero of the real
// templates as this client's local player. The hero records what the controls ask of it.
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PlayerActions.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "src/records/rows/ItemBase.h"
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/framework/Window.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"
#include "tests/src/units/UnitFixture.h"

namespace tumbleroo::test {

// A plain unit standing for the local hero: it records the operations the battle controls call.
class RecordingHero : public game::Unit {
public:
    using game::Unit::Unit;
    void UseSkill(int id) override { calls.push_back("UseSkill " + std::to_string(id)); }
    void UseRolling() override { calls.push_back("UseRolling"); }
    void ReloadWeapon() override { calls.push_back("ReloadWeapon"); }
    void UseEmo(int type, int index) override {
        calls.push_back("UseEmo " + std::to_string(type) + " " + std::to_string(index));
    }
    bool SetWeapon(const game::ItemBase* item) override {
        calls.push_back("SetWeapon " + std::to_string(item ? item->ID : 0));
        return true;
    }
    void OnRevive() override {
        calls.push_back("OnRevive");
        game::Unit::OnRevive();
    }
    std::vector<std::string> calls;
};

class BattleHudFixture : public UnitFixture {
protected:
    BattleHudFixture() {
        world.Get<engine::Screen>() = {1920, 1080};  // the visible client's screen, as the HUD is laid out
        world.Get<engine::EventSystem>();            // lays the UI out every frame, as in the client
        Mount();
        MakeWindowRoot();
        Make("Core/Pools");
        body = &Make("Hero_1001", {}, [](engine::GameObject& object) {
            auto* info = object.GetComponent<game::UnitInfo>();
            info->UnitType = static_cast<game::EUnitType>(-1);
            info->Unit = std::make_shared<RecordingHero>(*info);
        });
        hero = std::static_pointer_cast<RecordingHero>(UnitOf(*body).shared_from_this());
        game::UnitManager::Instance().LocalPlayer(hero);
    }

    game::FightMainWnd& OpenHud() {
        auto task = game::Window<game::FightMainWnd>::Open();
        EXPECT_TRUE(Until([&] { return task.IsDone(); }));
        Frames(2);  // past Start
        EXPECT_TRUE(task.Result());
        return *task.Result();
    }

    std::string Hud(const std::string& path) const { return "FightMainWnd/" + path; }
    engine::Vector2 PointOf(const std::string& path) {
        world.Get<engine::EventSystem>().RefreshLayout();
        auto* rect = Find<engine::RectTransform>(path);
        EXPECT_TRUE(rect) << path;
        if (!rect) return {};
        auto corners = rect->GetWorldCorners();
        engine::Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        auto* canvas = rect->GetComponentInParent<engine::Canvas>();
        return engine::RectTransformUtility::WorldToScreenPoint(
            canvas ? canvas->rootCanvas().EventCamera() : nullptr, middle);
    }
    template <class T>
    T* Find(const std::string& path) {
        engine::GameObject* go = Object(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // The object at the path under the HUD, inactive ones included.
    engine::GameObject* Object(const std::string& path) {
        engine::GameObject* hud = engine::ui::FindByPath(world, "FightMainWnd");
        engine::Transform* t = hud ? hud->transform().Find(path) : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    bool Shown(const std::string& path) {
        engine::GameObject* go = Object(path);
        return go && go->activeInHierarchy();
    }
    float Fill(const std::string& path) {
        auto* image = Find<engine::Image>(path);
        return image ? image->fillAmount() : -1;
    }
    engine::Vector2 Anchored(const std::string& path) {
        auto* rect = Find<engine::RectTransform>(path);
        return rect ? rect->anchoredPosition() : engine::Vector2{-1, -1};
    }
    // A finger down, moved to each point in turn (one frame apart), left down.
    int Hold(engine::Vector2 at, std::initializer_list<engine::Vector2> moves = {}) {
        int finger = engine::ui::Press(world, at);
        Frame();
        for (engine::Vector2 to : moves) {
            engine::ui::MoveTo(world, finger, to);
            Frame();
        }
        return finger;
    }
    void Lift(int finger, engine::Vector2 at) {
        engine::ui::Release(world, finger, at);
        Frame();
    }

    engine::GameObject* body = nullptr;
    std::shared_ptr<RecordingHero> hero;
};

}  // namespace tumbleroo::test
