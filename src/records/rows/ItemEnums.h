#pragma once
// The values of the item, price and shop columns.
#include <cstdint>

namespace game {

// Money sub types: the SubType of a money reward (main type 1) and the MoneyType of a price.
enum class EMoneyType : int32_t {
    Gold = 1,
    Gem = 2,
};

// ItemBase MainType. Only EQUIP items become equipment.
enum class EItemMain : int32_t {
    ALL = 0,
    EQUIP = 1,
};

// ItemBase SubType of equipment; equipment slots are matched by it.
enum class EItemEquipSub : int32_t {
    WEAPON = 1,
    BODY = 2,
    PET = 3,
    CLOAK = 4,
    HERO = 5,
};

// ItemBase Quality; MAX is the count of qualities (colour tables are sized by it).
enum class EItemQuality : int32_t {
    GREEN = 1,
    BLUE = 2,
    PURPLE = 3,
    GOLD = 4,
    MAX = 5,
};

// ShopGoods ShopType: the sections of the collection shop.
enum class EShopType : int32_t {
    Hero = 2000,
    Skin = 2001,
    Pet = 2002,
    Cloak = 2003,
};

}  // namespace game
