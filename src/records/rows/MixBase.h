#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// The global tuning values. Every reader takes the first row; a second row is never read. Key ID.
struct MixBase {
    using Coster = TablePrice;
    using Reward = TableReward;

    int32_t ID = 0;
    int32_t RandomExp = 0;       // experience of an experience pickup
    int32_t RandomHP = 0;        // hit points of a health pickup
    int32_t RandomFraction = 0;  // score of an experience pickup
    int32_t RandomHPDead = 0;    // per mille: a dying monster's pickup is a health pickup
    int32_t HPSegmented = 0;     // hit points per segment of the overhead bar
    std::shared_ptr<Coster> LootBoxExpend;
    std::vector<Reward> ActiveRewards;
    int32_t ZhanShaDamage = 0;  // per mille extra damage of skill 3015
    int32_t PoFuDamage = 0;     // of skill 3016
    int32_t WuWeiDamage = 0;    // of skill 3017
    std::string StartTime;      // daily opening of the two-team channel, a time of day
    std::string StopTime;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&MixBase::ID>(1), Field<&MixBase::RandomExp>(2), Field<&MixBase::RandomHP>(3),
                      Field<&MixBase::RandomFraction>(4), Field<&MixBase::RandomHPDead>(5),
                      Field<&MixBase::HPSegmented>(6), Field<&MixBase::LootBoxExpend>(7),
                      Field<&MixBase::ActiveRewards>(8), Field<&MixBase::ZhanShaDamage>(9),
                      Field<&MixBase::PoFuDamage>(10), Field<&MixBase::WuWeiDamage>(11),
                      Field<&MixBase::StartTime>(12), Field<&MixBase::StopTime>(13));
    }
};

}  // namespace game
