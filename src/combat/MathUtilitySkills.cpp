// The skill offers of a level-up (see MathUtility.h): the weapon draw comes first, then one draw for
// the first open entry and a new draw after each entry filled.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "src/combat/CombatUnit.h"
#include "src/combat/WeightedPick.h"
#include "src/core/MathUtility.h"
#include "src/data/UnitTables.h"
#include "src/records/rows/SkillBase.h"

namespace game {
namespace {

constexpr int kWeaponSkillType = 3;
constexpr int kSubSkillType = 2;
constexpr ESkillType kPathSkills[] = {ESkillType::ChuanQiangDan, ESkillType::WanQuDanDao,
                                      ESkillType::TanLiDanDao, ESkillType::HuiXuanDanDao};

bool IsPathSkill(int id) {
    return std::ranges::any_of(kPathSkills, [id](ESkillType s) { return static_cast<int>(s) == id; });
}

// The upper end of a draw over these candidates: their weights' sum, held inside an int.
int WeightSum(const std::vector<const SkillBase*>& candidates) {
    int64_t sum = 0;
    for (const SkillBase* row : candidates) sum += row->Random;
    return static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The candidate a draw lands on, or -1.
int Pick(const std::vector<const SkillBase*>& candidates, int draw) {
    std::vector<int> weights;
    weights.reserve(candidates.size());
    for (const SkillBase* row : candidates) weights.push_back(row->Random);
    return WeightedPick::Index(weights, draw);
}

engine::Random& Source() {
    return engine::World::Current().Get<engine::Random>();
}

// A weapon tier is open when the hero holds fewer weapon skills than the tiers (levels 1, 5, 10
// and 15) that its level has reached.
bool WeaponTierOpen(int held, int level) {
    return (held <= 0 && level >= 1) || (held <= 1 && level >= 5) || (held <= 2 && level >= 10) ||
           (held <= 3 && level >= 15);
}

std::vector<const SkillBase*> Candidates(const CombatUnit& player) {
    const bool pathFree = std::ranges::none_of(
        kPathSkills, [&player](ESkillType s) { return player.ContainsSkill(static_cast<int>(s)); });
    std::vector<const SkillBase*> candidates;
    for (const SkillBase& row : SkillBaseManager::Instance().GetAllItem()) {
        if (row.Type == kWeaponSkillType) continue;
        if (std::ranges::any_of(candidates, [&row](const SkillBase* c) { return c->ID == row.ID; })) continue;
        if (IsPathSkill(row.ID) && !pathFree) continue;
        if (player.ContainsSkill(row.ID) && player.SkillLevel(row.ID) >= row.Level) continue;
        if (row.Type == kSubSkillType && player.HoldsMainAndSubSkill()) continue;
        candidates.push_back(&row);
    }
    return candidates;
}

}  // namespace

std::optional<std::array<const SkillBase*, 3>> MathUtility::GetRandomSkillBase(const CombatUnit* player) {
    if (!player) return std::nullopt;
    std::array<const SkillBase*, 3> offers{};
    if (WeaponTierOpen(player->SkillCountByType(kWeaponSkillType), player->Level()))
        offers[0] = GetRandomWeaponSkillBase(player);

    std::vector<const SkillBase*> candidates = Candidates(*player);
    int draw = Source().Range(0, WeightSum(candidates));
    for (const SkillBase*& offer : offers) {
        if (offer) continue;
        const int picked = Pick(candidates, draw);
        if (picked < 0) continue;
        offer = candidates[static_cast<std::size_t>(picked)];
        candidates.erase(candidates.begin() + picked);
        draw = Source().Range(0, WeightSum(candidates));
    }
    return offers;
}

const SkillBase* MathUtility::GetRandomWeaponSkillBase(const CombatUnit* player) {
    if (!player) return nullptr;
    std::vector<const SkillBase*> candidates;
    for (const SkillBase& row : SkillBaseManager::Instance().GetAllItem())
        if (row.Type == kWeaponSkillType && !player->ContainsSkill(row.ID)) candidates.push_back(&row);
    const int picked = Pick(candidates, Source().Range(0, WeightSum(candidates)));
    return picked < 0 ? nullptr : candidates[static_cast<std::size_t>(picked)];
}

}  // namespace game
