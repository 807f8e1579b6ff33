#pragma once
#include <cstdint>
#include <memory>

#include "engine/proto/Fields.h"
#include "src/records/rows/ItemEnums.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// One article of the collection shop. Key (ShopType, Index).
struct ShopGoods {
    using Coster = TablePrice;

    int32_t ShopType = 0;  // EShopType
    int32_t Index = 0;
    int32_t ItemID = 0;
    std::shared_ptr<Coster> Price;
    int32_t Show = 0;  // 0: kept, but never listed

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ShopGoods::ShopType>(1), Field<&ShopGoods::Index>(2),
                      Field<&ShopGoods::ItemID>(3), Field<&ShopGoods::Price>(4), Field<&ShopGoods::Show>(5));
    }
};

}  // namespace game
