#pragma once
// What the local hero asks of the layers above the units (see src/README.md, "Calling up: hooks"):
// the battle HUD and its windows, the overhead box's reload bar, the running mode, the PvE
// objectives and the pickups (the kill feed and the banner are KillFeedHooks). Unfilled, nothing
// is shown, no mode runs and no pickup is taken.
#include "src/core/Hook.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

struct SkillBase;
class Unit;

// The battle mode that runs, as far as the local hero scores differently in it.
enum class EBattleMode {
    None,        // no online battle: PvE, the tutorial, outside a battle
    Turbulence,  // free-for-all
    Team,        // a team mode other than the two below (the capture point)
    TeamBounty,
    TeamCrystal,
};

struct LocalPlayerHooks {
    static Hook<EBattleMode()>& Mode() {
        static Hook<EBattleMode()> hook;
        return hook;
    }
    // The main HUD, when open: the experience line, the weapon panel, the first skill button and the
    // roll button's strength.
    static Hook<void(int level, int curExp, int maxExp)>& BindPlayerExp() {
        static Hook<void(int, int, int)> hook;
        return hook;
    }
    static Hook<void()>& BindWeaponInfo() {
        static Hook<void()> hook;
        return hook;
    }
    static Hook<void(const SkillBase&)>& BindSkillA() {
        static Hook<void(const SkillBase&)> hook;
        return hook;
    }
    static Hook<void(int strength)>& BindStrength() {
        static Hook<void(int)> hook;
        return hook;
    }
    // The random-skill window, when open: one more pick.
    static Hook<void()>& AddSkillPoint() {
        static Hook<void()> hook;
        return hook;
    }
    // The hero's overhead box: the reload bar at that normalised time, hidden for 0 or less.
    static Hook<void(Unit& hero, float normalizedTime)>& SetReload() {
        static Hook<void(Unit&, float)> hook;
        return hook;
    }
    // The PvE objectives of that kind get the values (the hero's death counts toward kind 3).
    static Hook<void(int kind, int value)>& UpdateTarget() {
        static Hook<void(int, int)> hook;
        return hook;
    }
    // The pickup magnet reached that object; a pickup on it is taken by the hero (once, however
    // often it is called).
    static Hook<void(engine::GameObject& pickup, Unit& hero)>& TakePickup() {
        static Hook<void(engine::GameObject&, Unit&)> hook;
        return hook;
    }
};

}  // namespace game
