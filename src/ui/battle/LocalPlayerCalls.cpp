// The local hero's calls into the battle windows: each reaches its window only while it is open.
#include "src/ui/battle/FightMainWnd.h"
#include "src/ui/battle/FightRandomSkillWnd.h"
#include "src/ui/framework/Window.h"
#include "src/units/LocalPlayerHooks.h"

namespace game {
namespace {

// Null while the HUD is not open, so each caller tests the result before using it.
FightMainWnd* Hud() {
    return Window<FightMainWnd>::Exist() ? Window<FightMainWnd>::Instance() : nullptr;
}

// The hook is filled as this constant is initialized. The HUD is looked up on each call instead of
// being captured, so one that is closed and opened again is still reached.
const bool kExp = LocalPlayerHooks::BindPlayerExp().Fill([](int level, int curExp, int maxExp) {
    if (FightMainWnd* hud = Hud()) hud->BindPlayerExp(level, curExp, maxExp);
});
const bool kWeapons = LocalPlayerHooks::BindWeaponInfo().Fill([] {
    if (FightMainWnd* hud = Hud()) hud->BindWeaponInfo();
});
const bool kSkillA = LocalPlayerHooks::BindSkillA().Fill([](const SkillBase& skill) {
    if (FightMainWnd* hud = Hud()) hud->BindSkillA(skill);
});
const bool kStrength = LocalPlayerHooks::BindStrength().Fill([](int strength) {
    if (FightMainWnd* hud = Hud()) hud->BindStrength(strength);
});
// Goes to the random-skill window, not the HUD; while that window is closed the call is dropped
// and nothing is kept for later.
const bool kSkillPoint = LocalPlayerHooks::AddSkillPoint().Fill([] {
    if (Window<FightRandomSkillWnd>::Exist()) Window<FightRandomSkillWnd>::Instance()->AddSkillPoint();
});

}  // namespace
}  // namespace game
