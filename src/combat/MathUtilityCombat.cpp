// The damage of one hit (see MathUtility.h): the draws are the dodge roll, the critical roll and the
// spread, in that order, and the owner-only side effects come last.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "src/combat/ActionStatus.h"
#include "src/combat/CombatArithmetic.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/ECombatResult.h"
#include "src/core/MathUtility.h"
#include "src/data/MixTables.h"
#include "src/records/rows/SkillBase.h"

namespace game {
namespace {

using CombatArithmetic::Add;
using CombatArithmetic::AddPerMille;
using CombatArithmetic::Floor;
using CombatArithmetic::Mul;

constexpr int kTimeRiftBuff = 3030;

bool Holds(const CombatUnit& unit, ESkillType skill) {
    return unit.ContainsSkill(static_cast<int>(skill));
}

bool IsGod(const CombatUnit& unit) {
    const ActionStatus* status = unit.ActionStatus();
    return status && status->IsGod();
}

// The skill bonuses of the attacker's client, each on the d the previous one left. Without a tuning
// row the skills add nothing.
int SkillBonuses(CombatUnit& self, CombatUnit& target, int d) {
    const auto& rows = MixBaseManager::Instance().GetAllItem();
    if (rows.empty()) return d;
    const MixBase& mix = rows.front();
    // Health is read before this hit is taken off, since ProcessHit calls HurtBy only afterwards.
    // The limit is strict: with a maximum of 1000, 299 earns the bonus and 300 does not.
    if (Holds(self, ESkillType::ZhanSha) && static_cast<float>(target.GetAttrib(EPA::HP_CURRENT)) <
                                                static_cast<float>(target.GetAttrib(EPA::HP_MAX)) * 0.3f)
        d = AddPerMille(d, mix.ZhanShaDamage);
    if (Holds(self, ESkillType::PoFu) && static_cast<float>(self.GetAttrib(EPA::HP_CURRENT)) <
                                             static_cast<float>(self.GetAttrib(EPA::HP_MAX)) * 0.5f)
        d = AddPerMille(d, mix.PoFuDamage);
    // Compares absolute health, not shares of the maximum, and equal health earns nothing.
    if (Holds(self, ESkillType::WuWei) && self.GetAttrib(EPA::HP_CURRENT) < target.GetAttrib(EPA::HP_CURRENT))
        d = AddPerMille(d, mix.WuWeiDamage);
    return d;
}

}  // namespace

// Works out the damage in tempDamage and returns the kind of result. The attacker's own client
// goes on to the skill bonuses, life steal and rebound; other clients stop after the spread, so
// their figure lacks the bonuses. GOD and DODGE leave tempDamage at 0.
ECombatResult MathUtility::CalculateCombat(CombatUnit& self, CombatUnit& target, int modulus, int fixedDamage,
                                           int& tempDamage) {
    tempDamage = 0;
    // Returns before any draw, so an invulnerable target uses up no random numbers.
    if (IsGod(target)) return ECombatResult::GOD;
    auto& random = engine::World::Current().Get<engine::Random>();
    // The draw runs from 0 to 999, so DODGE counts in thousandths: 150 dodges 15 % of hits, 0 none
    // and 1000 all.
    if (random.Range(0, 1000) < target.GetAttrib(EPA::DODGE)) return ECombatResult::DODGE;

    int d = self.GetAttrib(EPA::DAMAGE);
    // Defence takes off thousandths of the damage. Damage 200 against defence 250 loses 200 * 250
    // / 1000 = 50 and leaves 150; multiplying first keeps the integer division from losing the
    // fraction early.
    d = Add(d, -(Mul(d, target.GetAttrib(EPA::DEFENSE)) / 1000));
    if (std::optional<int> coefficient = self.WeaponCoefficient()) d = AddPerMille(d, *coefficient);
    ECombatResult result = ECombatResult::NORMAL;
    if (random.Range(0, 1000) < self.GetAttrib(EPA::CRITICAL)) {
        // The critical part comes on top: 150 with CRITICAL_DAMAGE 500 adds 75 and gives 225. The
        // floor at 0 stops a negative attribute from making a critical hit weaker than a normal
        // one.
        d = Add(
            d, std::max(Floor(static_cast<float>(Mul(d, self.GetAttrib(EPA::CRITICAL_DAMAGE))) * 0.001f), 0));
        result = ECombatResult::CRITICAL;
    }
    const float spread = random.Range(0.95f, 1.05f);
    // Fixed damage stays outside modulus and spread. With d 225, modulus 1000, spread 1.02 and
    // fixed damage 20, 229.5 is floored to 229 and the result is 249.
    d = Add(fixedDamage, Floor(spread * (static_cast<float>(Mul(d, modulus)) * 0.001f)));
    if (!self.IsMine()) {
        tempDamage = d;
        return result;
    }

    d = SkillBonuses(self, target, d);
    // Based on the damage after the skill bonuses. VAMPIRE 50 on 249 gives 12.45, so 12 health; a
    // share below 1 heals nothing and shows no popup.
    const int steal =
        Floor(static_cast<float>(self.GetAttrib(EPA::VAMPIRE)) * 0.001f * static_cast<float>(d));
    if (steal >= 1) {
        self.AddHP(steal);
        self.InfoPopup(EInfoPopupType::PLAYER_RECOVERY, steal);
    }
    // An invulnerable attacker is spared the rebound, though not the buff further down.
    if (!IsGod(self)) {
        const int rebound =
            Floor(static_cast<float>(target.GetAttrib(EPA::INJURY_REBOUND)) * 0.001f * static_cast<float>(d));
        if (rebound >= 1) {
            self.AddHP(-rebound);
            self.InfoPopup(EInfoPopupType::PLAYER_DAMAGE, rebound);
        }
    }
    if (Holds(target, ESkillType::ShiKongLieHeng)) self.AddBuff(kTimeRiftBuff);
    tempDamage = d;
    return result;
}

}  // namespace game
