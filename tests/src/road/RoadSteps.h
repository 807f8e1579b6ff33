#pragma once
// The steps of the main road that every road plays alike: naming the step that did not happen,
// reading who sees whom, and the fight through the HUD's widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "engine/ui/PlayerActions.h"
#include "src/units/CameraControl.h"
#include "src/units/InputHelper.h"
#include "src/units/LocalPlayer.h"
#include "src/units/WeaponBase.h"
#include "tests/src/modes/BattleRoom.h"

namespace tumbleroo::test::road {

inline constexpr int kPickedSkill = 3014;  // a supply drop: a tap skill of the level-up picks
inline constexpr int kRollCost = 50;       // the strength a roll takes

inline std::string Step(const char* name) {
    return std::string("the road stopped at: ") + name;
}

inline std::string RoomOf(engine::World& world) {
    const auto* room = LobbyClients::Client(world).CurrentRoom();
    return room ? room->name : std::string();
}

inline bool EverySees(const std::vector<engine::World*>& worlds, std::size_t units) {
    for (engine::World* world : worlds)
        if (Seen(*world).all.size() != units) return false;
    return true;
}

inline int32_t ViewIdOf(game::Unit& unit) {
    return unit.UnitInfo()->gameObject().GetComponent<engine::NetworkView>()->viewID();
}

// The copy of world's own hero in the other client's world.
inline game::Unit* CopyOf(engine::World& owner, engine::World& other) {
    const int32_t id = LobbyClients::In(owner, [&] { return ViewIdOf(*Seen(owner).local); });
    for (game::Unit* unit : Seen(other).all)
        if (ViewIdOf(*unit) == id) return unit;
    return nullptr;
}

inline game::LocalPlayer& Hero(engine::World& world) {
    return static_cast<game::LocalPlayer&>(*Seen(world).local);
}

inline engine::Vector3 Position(engine::World& world) {
    return LobbyClients::In(world, [&] { return Hero(world).Transform()->position(); });
}

// The rounds left in the hero's weapon.
inline int Clip(engine::World& world) {
    return LobbyClients::In(world, [&] { return Hero(world).CurrentWeapon()->Clip(); });
}

// A finger pressed on the HUD widget at the path, dragged by offset and held there until pred holds,
// for at most seconds; then lifted.
template <class F>
bool HoldUntil(LobbyClients& c, engine::World& world, const std::string& path, engine::Vector2 offset,
               double seconds, F&& pred) {
    const auto at = engine::ui::ScreenPointOf(world, "FightMainWnd/Root/" + path);
    if (!at) return false;
    const int finger = engine::ui::Press(world, *at);
    if (offset != engine::Vector2{})
        for (int step = 1; step <= 4; ++step) engine::ui::MoveTo(world, finger, *at + offset * (step / 4.0f));
    const bool held = c.RunUntil(pred, seconds);
    engine::ui::Release(world, finger, *at + offset);
    c.Frame();
    return held;
}

// A finger held on the HUD widget at the path, dragged by offset, held for seconds, then lifted.
// What happened checks is read while the finger is still down.
template <class F>
bool Hold(LobbyClients& c, engine::World& world, const std::string& path, engine::Vector2 offset,
          double seconds, F&& happened) {
    const double end = c.NowMs() + seconds * 1000;
    bool seen = false;
    const bool held = HoldUntil(c, world, path, offset, seconds + 1, [&] {
        if (c.NowMs() < end) return false;
        seen = LobbyClients::In(world, happened);
        return true;
    });
    return held && seen;
}

// The warm-up's barriers are gone from the level.
inline bool BarriersDown(engine::World& world) {
    return LobbyClients::In(world, [] {
        engine::GameObject* barriers = engine::GameObject::FindWithTag("Obstruct");
        return !barriers || !barriers->activeInHierarchy();
    });
}

// The offset of a stick that points the hero along a direction on the ground: a stick's up is the
// camera's forward there, its right the camera's right, and the screen's y runs up.
inline engine::Vector2 StickFor(engine::World& world, engine::Vector3 direction, float pixels) {
    return LobbyClients::In(world, [&] {
        const engine::Transform& rig = game::CameraControl::Instance()->Transform();
        engine::Vector3 forward = rig.TransformDirection(engine::Vector3::Forward());
        engine::Vector3 right = rig.TransformDirection(engine::Vector3::Right());
        forward.y = right.y = 0;
        return engine::Vector2(engine::Vector3::Dot(direction, right.Normalized()),
                               engine::Vector3::Dot(direction, forward.Normalized()))
                   .Normalized() *
               pixels;
    });
}

// The hero turns slowly and runs where it faces, so a player turns it on the spot first, by the
// attack stick dragged that way (firing as it turns), and then walks it straight with the move stick
// until arrived holds.
template <class F>
bool WalkAlong(LobbyClients& c, engine::World& world, engine::Vector3 direction, F&& arrived) {
    constexpr float kFacing = 0.998f;  // within about 3.6 degrees
    const bool faced = HoldUntil(c, world, "InputAttack", StickFor(world, direction, 80), 15, [&] {
        return LobbyClients::In(world, [&] {
            return engine::Vector3::Dot(Hero(world).Transform()->forward(), direction) > kFacing;
        });
    });
    return faced && HoldUntil(c, world, "InputMove", StickFor(world, direction, 60), 15,
                              [&] { return LobbyClients::In(world, arrived); });
}

// The fight as a player fights, through the HUD's widgets: the move joystick walks the hero, the
// attack joystick aims and fires its weapon, a skill button casts, the roll button rolls.
inline void Fight(LobbyClients& c, engine::World& world) {
    const engine::Vector3 start = Position(world);
    EXPECT_TRUE(Hold(c, world, "InputMove", {60, 0}, 0.5, [] { return game::InputHelper::IsMove(); }))
        << Step("the fight: the move joystick");
    EXPECT_GT(engine::Vector3::Distance(Position(world), start), 0.5f) << Step("the fight: the hero moves");

    const int full = Clip(world);
    EXPECT_TRUE(Hold(c, world, "InputAttack", {0, 80}, 1, [] { return game::InputHelper::IsAttack(); }))
        << Step("the fight: the attack joystick aims");
    EXPECT_LT(Clip(world), full) << Step("the fight: the hero fires");

    // The skill of a level-up pick (the heroes' default skills have no button effect to tap).
    LobbyClients::In(world, [&] {
        Hero(world).AddSkillItem(kPickedSkill, true);
        return 0;
    });
    c.RunSeconds(0.5);
    const int casts = Hero(world).UseSkillCount();
    EXPECT_TRUE(c.Click(world, "FightMainWnd/Root/ImageSkillB/ButtonSkillB"))
        << Step("the fight: a skill button");
    c.RunSeconds(0.2);
    EXPECT_GT(Hero(world).UseSkillCount(), casts) << Step("the fight: the skill cast");

    c.RunSeconds(3);  // the buttons' public cooldown
    EXPECT_TRUE(c.RunUntil([&] { return Hero(world).Strength() >= kRollCost; }, 15))
        << Step("the fight: the strength for a roll");
    const int strength = Hero(world).Strength();
    EXPECT_TRUE(c.Click(world, "FightMainWnd/Root/ImageRolling/ButtonRolling"))
        << Step("the fight: the roll button");
    c.RunSeconds(0.2);
    EXPECT_LT(Hero(world).Strength(), strength) << Step("the fight: the roll");
}

}  // namespace tumbleroo::test::road
