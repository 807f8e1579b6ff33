// Requests 6 to 9 and 12: equipping, upgrading, buying, loot boxes and the hero chosen for a match.
#include "server/game/GameServerCalls.h"
#include "server/game/LootDraw.h"
#include "src/records/rows/ItemEnums.h"

namespace tumbleroo::server {
namespace {

// Picks the error text for a price that Pay refused; a currency other than gold or gem gets the
// general text.
const char* NotEnough(int32_t moneyType) {
    if (moneyType == kMoneyGold) return Errors::kNotEnoughGold;
    if (moneyType == kMoneyGem) return Errors::kNotEnoughGem;
    return Errors::kNotEnoughMoney;
}

// A missing id and an entry that holds no item both give null, so callers need one test. The item
// still belongs to the bag.
game::Item* FindById(game::Package& bag, int32_t id) {
    auto* found = bag.Items.Find(id);
    return found && *found ? found->get() : nullptr;
}

// At most one worn item per equipment slot: wearing one takes off the others of its slot.
void Wear(game::Package& bag, const GameTables& tables, game::Item& item, int32_t subType) {
    for (auto& [id, other] : bag.Items) {
        if (!other || other.get() == &item || !other->Attrib->PlayerEquiped()) continue;
        const game::ItemBase* row = tables.Item(other->BaseID);
        // An item without a table row has no known slot, so it stays as it is.
        if (row && row->SubType == subType) other->Attrib->Equiped = 0;
    }
    item.Attrib->Equiped = 1;
}

}  // namespace

// The request names the item by its id in the bag, not by its table id as OnStartGame does. The
// table row is needed even to take an item off.
void GameServer::OnItemEquiped(Call& c) {
    game::RequestItemEquipedCmd req;
    if (!Read(c, req)) return;
    auto& bag = *c.account->Data->Packages->BackPack;
    game::Item* item = FindById(bag, req.ID);
    const game::ItemBase* row = item ? mTables.Item(item->BaseID) : nullptr;
    if (!row) return Fail(c, Errors::kNoSuchItem);
    if (req.Equiped)
        Wear(bag, mTables, *item, row->SubType);
    else
        item->Attrib->Equiped = 0;
    Ok(c);
    Push(c, {.bag = true});
}

void GameServer::OnItemStrengthen(Call& c) {
    game::RequestItemStrengthenCmd req;
    if (!Read(c, req)) return;
    auto& data = *c.account->Data;
    game::Item* item = FindById(*data.Packages->BackPack, req.ID);
    if (!item || !mTables.Item(item->BaseID)) return Fail(c, Errors::kNoSuchItem);
    // The row of the current level holds the cost of leaving it, and the next level's row must
    // exist too. With rows for levels 1 to 5, an item at 4 pays by row 4 and becomes 5; at 5 there
    // is no row 6, so it is refused.
    const game::EquipAttrib* step = mTables.Equip(item->BaseID, item->Attrib->Level);
    if (!step || !mTables.Equip(item->BaseID, item->Attrib->Level + 1)) return Fail(c, Errors::kMaxLevel);
    if (item->Num < step->StrengthenCount) return Fail(c, Errors::kNotEnoughFragments);
    // Payment comes after the other checks, because nothing past it can refuse the request and
    // leave the player charged for nothing.
    if (step->StrengthenPrice && !Pay(*data.Attrib, *step->StrengthenPrice))
        return Fail(c, NotEnough(step->StrengthenPrice->MoneyType));
    // A negative count in the table takes nothing instead of adding fragments. With 12 fragments
    // and a count of 10, 2 remain.
    item->Num -= std::max(step->StrengthenCount, 0);
    item->Attrib->Level += 1;
    Ok(c);
    Push(c, {.attrib = true, .bag = true});
}

void GameServer::OnBuyItem(Call& c) {
    game::RequestBuyItemCmd req;
    if (!Read(c, req)) return;
    // The price and the item come from the table row, never from the request. A row with Show at 0
    // cannot be bought even when asked for directly.
    const game::ShopGoods* goods = mTables.Goods(req.ShopID, req.Index);
    if (!goods || goods->Show == 0 || !goods->Price || !mTables.Item(goods->ItemID))
        return Fail(c, Errors::kNoSuchGoods);
    auto& data = *c.account->Data;
    if (data.Packages->BackPack->FindItemByBaseID(goods->ItemID)) return Fail(c, Errors::kOwned);
    // A negative price or a currency without a purse is a fault of the goods, so it is not
    // reported as a lack of money.
    if (goods->Price->MoneyNum < 0 || !Purse(*data.Attrib, goods->Price->MoneyType))
        return Fail(c, Errors::kNoSuchGoods);
    if (!Pay(*data.Attrib, *goods->Price)) return Fail(c, NotEnough(goods->Price->MoneyType));
    game::AddToBag(*data.Packages->BackPack, goods->ItemID, 1);
    Ok(c);
    Push(c, {.attrib = true, .bag = true});
}

void GameServer::OnBuyLootBox(Call& c) {
    game::RequestBuyLootBoxCmd req;
    if (!Read(c, req)) return;
    const game::MixBase* mix = mTables.Mix();
    const int64_t totalWeight = TotalLootWeight(mTables.LootBoxes());
    if (!mix || !mix->LootBoxExpend || totalWeight <= 0) return Fail(c, Errors::kNoSuchGoods);
    auto& attrib = *c.account->Data->Attrib;
    if (!Pay(attrib, *mix->LootBoxExpend)) return Fail(c, NotEnough(mix->LootBoxExpend->MoneyType));

    // The distribution includes both ends, hence the minus one: a total weight of 100 draws 0 to
    // 99. The check above for a positive total keeps this range from being empty.
    const game::LootBoxBase* drawn =
        DrawLoot(mTables.LootBoxes(), std::uniform_int_distribution<int64_t>(0, totalWeight - 1)(mRandom));
    game::ReturnLootResult result;
    result.ID = drawn->ID;
    if (drawn->Rewards) {
        result.MainType = drawn->Rewards->MainType;
        result.SubType = drawn->Rewards->SubType;
    }
    int32_t low = drawn->Number ? drawn->Number->Min : 1, high = drawn->Number ? drawn->Number->Max : 1;
    // The distribution requires low <= high, so a row with Min 5 and Max 2 draws from 2 to 5.
    if (high < low) std::swap(low, high);
    // At least one is given. A range of 0 to 3 turns a drawn 0 into 1, which makes 1 come up in
    // two of four cases.
    result.Number = std::max(1, std::uniform_int_distribution<int32_t>(low, high)(mRandom));
    Changed changed = Grant(*c.account, mTables, result.MainType, result.SubType, result.Number);
    changed.attrib = true;  // the price was paid
    Ok(c, result);
    Push(c, changed);
}

void GameServer::OnStartGame(Call& c) {
    game::RequestStartGameCmd req;
    if (!Read(c, req)) return;
    auto& data = *c.account->Data;
    auto& bag = *data.Packages->BackPack;
    game::Item* hero = bag.FindItemByBaseID(req.Role).get();
    const game::ItemBase* row = hero ? mTables.Item(hero->BaseID) : nullptr;
    // Nothing changes before this check passes, so a refused request leaves the worn hero and Role
    // as they were.
    if (!row || row->SubType != static_cast<int32_t>(game::EItemEquipSub::HERO))
        return Fail(c, Errors::kNotAHero);
    Wear(bag, mTables, *hero, row->SubType);
    data.Attrib->Role = req.Role;
    Ok(c);
}

}  // namespace tumbleroo::server
