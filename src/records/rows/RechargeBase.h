#pragma once
// The offers of gems and gold for money. Nothing reads them yet; they load like every table.
#include <cstdint>
#include <string>

#include "engine/proto/Fields.h"

namespace game {

enum class ERechargeType : int32_t {
    Gem = 0,
    Gold = 1,
};

// One gem offer. Key ID.
struct RechargeGemBase {
    int32_t ID = 0;
    std::string Name;
    std::string Icon;
    int32_t Price = 0;
    int32_t Gem = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RechargeGemBase::ID>(1), Field<&RechargeGemBase::Name>(2),
                      Field<&RechargeGemBase::Icon>(3), Field<&RechargeGemBase::Price>(4),
                      Field<&RechargeGemBase::Gem>(5));
    }
};

// One gold offer. Key ID.
struct RechargeGoldBase {
    int32_t ID = 0;
    std::string Name;
    std::string Icon;
    int32_t Price = 0;
    int32_t Gold = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RechargeGoldBase::ID>(1), Field<&RechargeGoldBase::Name>(2),
                      Field<&RechargeGoldBase::Icon>(3), Field<&RechargeGoldBase::Price>(4),
                      Field<&RechargeGoldBase::Gold>(5));
    }
};

}  // namespace game
