/*
 * Looks for rows whose ids, names or ranges do not fit the rest of the tables and gathers one
 * message for each miss. CheckTableReferences passes one Checker through the unit, item, level and
 * tuning checks and takes the messages out at the end. The checks only read the set, so their
 * order decides nothing but the order of the messages. A lookup into an absent table passes, while
 * a table that is present but has no rows fails it.
 */
#pragma once
// The references between tables that the game relies on, checked when the content is built (and by
// the tests over the loaded tables). Header-only so the test can run it on rows read back by the
// client's own managers.
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "src/combat/EPANames.h"
#include "src/records/rows/ItemEnums.h"
#include "src/records/rows/LevelEnums.h"
#include "tools/content/tables/TableSet.h"

namespace tumbleroo::content {

namespace checks {

// Lookup and message helpers shared by the Check functions. A failed check is recorded and the
// checking goes on, so one build can show the faults of many rows together.
class Checker {
public:
    explicit Checker(const TableSet& set) : mSet(set) {}

    // row is the zero-based index in Items, not the row's ID. With File "ShopGoods.json", the
    // fourth row could give "ShopGoods.json: row 3: ItemID: no ItemBase row 12".
    template <class T>
    void Fail(const TableRows<T>& table, std::size_t row, std::string_view member, const std::string& why) {
        mErrors.push_back(table.File + ": row " + std::to_string(row) + ": " + std::string(member) + ": " +
                          why);
    }

    // True when a row of T satisfies pred, or when the folder holds no table T (nothing to check).
    template <class T, class Pred>
    bool Has(Pred pred) const {
        // Present is tested first because an absent table has no rows either, and any_of over no
        // rows is false.
        const TableRows<T>& table = mSet.Get<T>();
        return !table.Present || std::any_of(table.Items.begin(), table.Items.end(), pred);
    }
    // Returns the first row with this id, as a pointer into the set. Null means either that the
    // row is missing or that the whole table is absent, so callers ask ItemsPresent() before they
    // treat null as an error.
    const game::ItemBase* Item(int id) const {
        for (const auto& item : mSet.Get<game::ItemBase>().Items)
            if (item.ID == id) return &item;
        return nullptr;
    }
    bool ItemsPresent() const { return mSet.Get<game::ItemBase>().Present; }

    // Money is gold or gems.
    template <class T>
    void Price(const TableRows<T>& table, std::size_t row, std::string_view member,
               const game::TablePrice* price) {
        // A missing price passes here. A table that requires one has to test for it separately, as
        // CheckItems does for shop goods.
        if (!price) return;
        if (price->MoneyType != static_cast<int>(game::EMoneyType::Gold) &&
            price->MoneyType != static_cast<int>(game::EMoneyType::Gem))
            Fail(table, row, std::string(member) + ".MoneyType",
                 "no money type " + std::to_string(price->MoneyType));
    }

    // Main type 1 is money (sub type gold or gems), 2 an item (sub type its ItemBase id).
    template <class T>
    void RewardKind(const TableRows<T>& table, std::size_t row, const std::string& member, int mainType,
                    int subType) {
        // MainType decides how SubType is read: 1 with 2 is accepted as money, 1 with 3 fails, and
        // 2 with 3 needs an ItemBase row with ID 3. Amounts are not looked at.
        if (mainType == 1) {
            if (subType != 1 && subType != 2)
                Fail(table, row, member + ".SubType", "no money type " + std::to_string(subType));
        } else if (mainType == 2) {
            if (ItemsPresent() && !Item(subType))
                Fail(table, row, member + ".SubType", "no ItemBase row " + std::to_string(subType));
        } else {
            Fail(table, row, member + ".MainType", "not a reward type: " + std::to_string(mainType));
        }
    }
    template <class T>
    void Rewards(const TableRows<T>& table, std::size_t row, std::string_view member,
                 const std::vector<game::TableReward>& rewards) {
        // The index goes into the member name, so a bad item in the second entry of WinReward is
        // reported as "WinReward[1].SubType". An empty list passes.
        for (std::size_t k = 0; k < rewards.size(); ++k)
            RewardKind(table, row, std::string(member) + "[" + std::to_string(k) + "]", rewards[k].MainType,
                       rewards[k].SubType);
    }

    // Moves the list out, so it is called once, after the last check.
    std::vector<std::string> TakeErrors() { return std::move(mErrors); }

private:
    // Held by reference, so the set must outlive the checker.
    const TableSet& mSet;
    std::vector<std::string> mErrors;
};

// Both numbers have to match, so an item of another main type that happens to carry the same
// SubType is refused.
inline bool IsEquip(const game::ItemBase& item, game::EItemEquipSub sub) {
    return item.MainType == static_cast<int>(game::EItemMain::EQUIP) && item.SubType == static_cast<int>(sub);
}

// Follows the references out of units, skills and buffs, then those of the attribute and equipment
// rows that hang on a unit or an item.
inline void CheckUnits(const TableSet& set, Checker& c) {
    using namespace game;
    const auto& units = set.Get<UnitBase>();
    for (std::size_t i = 0; i < units.Items.size(); ++i) {
        const UnitBase& u = units.Items[i];
        // An id of zero or less means that the unit has no default weapon. Any other id must lead
        // to an item that is a weapon, not just to an existing row.
        if (u.DefaultWeapon > 0 && c.ItemsPresent()) {
            const ItemBase* weapon = c.Item(u.DefaultWeapon);
            if (!weapon || !IsEquip(*weapon, EItemEquipSub::WEAPON))
                c.Fail(units, i, "DefaultWeapon",
                       "no weapon ItemBase row " + std::to_string(u.DefaultWeapon));
        }
        // The match needs both ID and level: a skill that has rows only from level 2 up does not
        // satisfy it.
        if (u.DefaultSkill > 0 &&
            !c.Has<SkillBase>([&](const SkillBase& s) { return s.ID == u.DefaultSkill && s.Level == 1; }))
            c.Fail(units, i, "DefaultSkill",
                   "no SkillBase row " + std::to_string(u.DefaultSkill) + " level 1");
    }
    const auto& skills = set.Get<SkillBase>();
    for (std::size_t i = 0; i < skills.Items.size(); ++i) {
        const SkillBase& s = skills.Items[i];
        if (s.WeaponID > 0 && c.ItemsPresent()) {
            const ItemBase* weapon = c.Item(s.WeaponID);
            if (!weapon || !IsEquip(*weapon, EItemEquipSub::WEAPON))
                c.Fail(skills, i, "WeaponID", "no weapon ItemBase row " + std::to_string(s.WeaponID));
        }
        // A main or sub skill takes effect as the buff of the same id when it is used.
        if (s.Type == 2 && !c.Has<BuffBase>([&](const BuffBase& b) { return b.ID == s.ID; }))
            c.Fail(skills, i, "ID", "skill " + std::to_string(s.ID) + " has no BuffBase row of its id");
    }
    const auto& buffs = set.Get<BuffBase>();
    for (std::size_t i = 0; i < buffs.Items.size(); ++i) {
        const BuffBase& b = buffs.Items[i];
        // An empty name means no attribute effect. Any other text must be a name EPAFromName
        // knows, including "SKILL", which is also tested below.
        if (!b.AttribEffect.empty() && !game::EPAFromName(b.AttribEffect))
            c.Fail(buffs, i, "AttribEffect", "no attribute named " + b.AttribEffect);
        // With the effect "SKILL", Add holds a skill id instead of an amount, and a row of any
        // level satisfies it.
        if (b.AttribEffect == "SKILL" && !c.Has<SkillBase>([&](const SkillBase& s) { return s.ID == b.Add; }))
            c.Fail(buffs, i, "Add", "no SkillBase row " + std::to_string(b.Add));
        // There is no exemption for zero here: every listed id has to be a BuffBase row.
        for (std::size_t k = 0; k < b.StartBuff.size(); ++k)
            if (!c.Has<BuffBase>([&](const BuffBase& o) { return o.ID == b.StartBuff[k]; }))
                c.Fail(buffs, i, "StartBuff[" + std::to_string(k) + "]",
                       "no BuffBase row " + std::to_string(b.StartBuff[k]));
    }
    // The caller passes id because the tables keep the unit's id in different members, ID or
    // UnitID. Zero is not exempt, so each row must name an existing unit.
    auto unitRow = [&](const auto& table, std::string_view member, auto id) {
        for (std::size_t i = 0; i < table.Items.size(); ++i) {
            const int unit = id(table.Items[i]);
            if (!c.Has<UnitBase>([&](const UnitBase& u) { return u.ID == unit; }))
                c.Fail(table, i, member, "no UnitBase row " + std::to_string(unit));
        }
    };
    unitRow(set.Get<PlayerAttrib>(), "ID", [](const PlayerAttrib& r) { return r.ID; });
    unitRow(set.Get<MonsterAttrib>(), "ID", [](const MonsterAttrib& r) { return r.ID; });
    unitRow(set.Get<DefaultPlayerEquip>(), "UnitID", [](const DefaultPlayerEquip& r) { return r.UnitID; });
    const auto& equip = set.Get<EquipAttrib>();
    for (std::size_t i = 0; i < equip.Items.size(); ++i) {
        if (c.ItemsPresent() && !c.Item(equip.Items[i].ID))
            c.Fail(equip, i, "ID", "no ItemBase row " + std::to_string(equip.Items[i].ID));
        c.Price(equip, i, "StrengthenPrice", equip.Items[i].StrengthenPrice.get());
    }
    // Show is required: a zero is looked up like any other id, unlike DefaultWeapon above.
    const auto& looks = set.Get<DefaultPlayerEquip>();
    for (std::size_t i = 0; i < looks.Items.size(); ++i)
        if (c.ItemsPresent() && !c.Item(looks.Items[i].Show))
            c.Fail(looks, i, "Show", "no ItemBase row " + std::to_string(looks.Items[i].Show));
}

// Checks items against the rows that equipment, heroes and pets need, then the tables that sell or
// hand out items: shop goods, loot boxes, tasks and login bonuses.
inline void CheckItems(const TableSet& set, Checker& c) {
    using namespace game;
    const auto& items = set.Get<ItemBase>();
    for (std::size_t i = 0; i < items.Items.size(); ++i) {
        const ItemBase& it = items.Items[i];
        if (it.Quality < 1 || it.Quality > 4)
            c.Fail(items, i, "Quality", "not a quality 1 to 4: " + std::to_string(it.Quality));
        // Quality is checked for every item. The rest of the loop is for equipment only.
        if (it.MainType != static_cast<int>(EItemMain::EQUIP)) continue;
        // Every equipment item is worn at some level, and its level-1 row sets it up.
        if (!c.Has<EquipAttrib>([&](const EquipAttrib& e) { return e.ID == it.ID && e.Level == 1; }))
            c.Fail(items, i, "ID",
                   "equipment without an EquipAttrib row " + std::to_string(it.ID) + " level 1");
        // A hero item with ID 5 therefore needs three rows: EquipAttrib 5 at level 1, UnitBase 5,
        // and PlayerAttrib 5 at level 1.
        if (it.SubType == static_cast<int>(EItemEquipSub::HERO)) {
            // The account's Role is a hero item id, and the level makes the hero from that UnitBase row.
            if (!c.Has<UnitBase>([&](const UnitBase& u) { return u.ID == it.ID; }))
                c.Fail(items, i, "ID", "hero without a UnitBase row of its id " + std::to_string(it.ID));
            if (!c.Has<PlayerAttrib>([&](const PlayerAttrib& p) { return p.ID == it.ID && p.Level == 1; }))
                c.Fail(items, i, "ID",
                       "hero without a PlayerAttrib row " + std::to_string(it.ID) + " level 1");
        }
        // Pet items are numbered 1000 above their unit, so item 1003 needs UnitBase row 3.
        if (it.SubType == static_cast<int>(EItemEquipSub::PET) &&
            !c.Has<UnitBase>([&](const UnitBase& u) { return u.ID == it.ID - 1000; }))
            c.Fail(items, i, "ID",
                   "pet without a UnitBase row " + std::to_string(it.ID - 1000) + " (item id - 1000)");
    }
    const auto& goods = set.Get<ShopGoods>();
    for (std::size_t i = 0; i < goods.Items.size(); ++i) {
        const ShopGoods& g = goods.Items[i];
        // Stays 0 for an unknown section. The item must then still exist, but its kind is not
        // compared, so one wrong ShopType does not give a second message about the item.
        int sub = 0;
        switch (static_cast<EShopType>(g.ShopType)) {
            case EShopType::Hero:
                sub = static_cast<int>(EItemEquipSub::HERO);
                break;
            case EShopType::Skin:
                sub = static_cast<int>(EItemEquipSub::BODY);
                break;
            case EShopType::Pet:
                sub = static_cast<int>(EItemEquipSub::PET);
                break;
            case EShopType::Cloak:
                sub = static_cast<int>(EItemEquipSub::CLOAK);
                break;
            default:
                c.Fail(goods, i, "ShopType", "not a shop section: " + std::to_string(g.ShopType));
                break;
        }
        if (c.ItemsPresent()) {
            const ItemBase* item = c.Item(g.ItemID);
            if (!item)
                c.Fail(goods, i, "ItemID", "no ItemBase row " + std::to_string(g.ItemID));
            else if (sub != 0 && !IsEquip(*item, static_cast<EItemEquipSub>(sub)))
                c.Fail(goods, i, "ItemID",
                       "item " + std::to_string(g.ItemID) + " does not belong in shop section " +
                           std::to_string(g.ShopType));
        }
        // Reported here because Price() lets null through, so the call below adds nothing for the
        // same row.
        if (!g.Price) c.Fail(goods, i, "Price", "an article needs a price");
        c.Price(goods, i, "Price", g.Price.get());
    }
    const auto& boxes = set.Get<LootBoxBase>();
    for (std::size_t i = 0; i < boxes.Items.size(); ++i) {
        const LootBoxBase& b = boxes.Items[i];
        // Rewards and Number may both be missing. When Number is given, its bounds may be equal: 5
        // to 5 is a valid range, 5 to 3 is not.
        if (b.Rewards) c.RewardKind(boxes, i, "Rewards", b.Rewards->MainType, b.Rewards->SubType);
        if (b.Number && b.Number->Min > b.Number->Max)
            c.Fail(boxes, i, "Number", "range " + b.Number->ToString() + " is empty");
        if (b.Quality < 1 || b.Quality > 4)
            c.Fail(boxes, i, "Quality", "not a quality 1 to 4: " + std::to_string(b.Quality));
    }
    const auto& tasks = set.Get<TaskBase>();
    for (std::size_t i = 0; i < tasks.Items.size(); ++i)
        c.Rewards(tasks, i, "Rewards", tasks.Items[i].Rewards);
    const auto& bonus = set.Get<LoginBonus>();
    for (std::size_t i = 0; i < bonus.Items.size(); ++i)
        c.Rewards(bonus, i, "Rewards", bonus.Items[i].Rewards);
    const auto& cumulative = set.Get<LoginCumulative>();
    for (std::size_t i = 0; i < cumulative.Items.size(); ++i)
        c.Rewards(cumulative, i, "Rewards", cumulative.Items[i].Rewards);
}

// Checks each level's own values and links, then the tables that point at levels, and last the
// pickups, which have no links to other tables.
inline void CheckLevels(const TableSet& set, Checker& c) {
    using namespace game;
    const auto& levels = set.Get<LevelSetup>();
    // Shared by PrePose and the level pools. Through Has it is true for any id when LevelSetup is
    // absent.
    auto hasLevel = [&](int id) {
        return c.Has<LevelSetup>([&](const LevelSetup& l) { return l.ID == id; });
    };
    for (std::size_t i = 0; i < levels.Items.size(); ++i) {
        const LevelSetup& l = levels.Items[i];
        // Accepts the whole number range between the two enum values, both included. A type
        // numbered outside it needs these bounds changed, or its levels fail the build.
        if (l.Type < static_cast<int>(ELevelType::STARTUP) ||
            l.Type > static_cast<int>(ELevelType::OnlinePvE))
            c.Fail(levels, i, "Type", "not a level type: " + std::to_string(l.Type));
        if (l.Scene.empty()) c.Fail(levels, i, "Scene", "a level needs a scene");
        if (l.ChapterID > 0 &&
            !c.Has<ChapterBase>([&](const ChapterBase& ch) { return ch.ID == l.ChapterID; }))
            c.Fail(levels, i, "ChapterID", "no ChapterBase row " + std::to_string(l.ChapterID));
        // Zero or less means that no other level is named. Only the existence of the named level
        // is checked.
        if (l.PrePose > 0 && !hasLevel(l.PrePose))
            c.Fail(levels, i, "PrePose", "no LevelSetup row " + std::to_string(l.PrePose));
        // Compares by enum order: every type from OnlineTurbulence upward counts as a battle and
        // needs MaxPlayer of 1 or more, while lower types may leave it at 0.
        if (l.Type >= static_cast<int>(ELevelType::OnlineTurbulence) && l.MaxPlayer < 1)
            c.Fail(levels, i, "MaxPlayer", "a battle needs at least one player");
        c.Rewards(levels, i, "WinReward", l.WinReward);
        c.Rewards(levels, i, "LoseReward", l.LoseReward);
        c.Rewards(levels, i, "MvpReward", l.MvpReward);
        c.Rewards(levels, i, "KillerReward", l.KillerReward);
        c.Rewards(levels, i, "AssistsReward", l.AssistsReward);
    }
    const auto& pools = set.Get<RandomLevelSetup>();
    for (std::size_t i = 0; i < pools.Items.size(); ++i) {
        // An empty pool and a bad entry are separate errors, and the index k tells which entry
        // failed.
        const auto& scenes = pools.Items[i].Scenes;
        if (scenes.empty()) c.Fail(pools, i, "Scenes", "a pool needs at least one level");
        for (std::size_t k = 0; k < scenes.size(); ++k)
            if (!hasLevel(scenes[k]))
                c.Fail(pools, i, "Scenes[" + std::to_string(k) + "]",
                       "no LevelSetup row " + std::to_string(scenes[k]));
    }
    const auto& targets = set.Get<InstanceTarget>();
    for (std::size_t i = 0; i < targets.Items.size(); ++i) {
        const InstanceTarget& t = targets.Items[i];
        // An existing level is not enough: one with the right ID but another type fails too.
        if (!c.Has<LevelSetup>([&](const LevelSetup& l) {
                return l.ID == t.ID && l.Type == static_cast<int>(ELevelType::OnlinePvE);
            }))
            c.Fail(targets, i, "ID", "no PvE LevelSetup row " + std::to_string(t.ID));
        if (t.Order < 1 || t.Order > 3)
            c.Fail(targets, i, "Order", "not an order 1 to 3: " + std::to_string(t.Order));
        if (t.Type < 1 || t.Type > 3)
            c.Fail(targets, i, "Type", "not an objective kind: " + std::to_string(t.Type));
    }
    const auto& pickups = set.Get<RandomItemBase>();
    for (std::size_t i = 0; i < pickups.Items.size(); ++i) {
        const RandomItemBase& p = pickups.Items[i];
        // Inclusive bounds by enum order, as for the level types above.
        if (p.Type < static_cast<int>(ERandomType::Item) || p.Type > static_cast<int>(ERandomType::HP))
            c.Fail(pickups, i, "Type", "not a pickup group: " + std::to_string(p.Type));
        if (p.Prefab.empty()) c.Fail(pickups, i, "Prefab", "a pickup needs a template");
    }
}

inline void CheckTuning(const TableSet& set, Checker& c) {
    const auto& mix = set.Get<game::MixBase>();
    // An absent table passes, a present one without rows does not. The loop below would never run
    // for it, so the error is raised here, with row 0 standing for the row that should exist.
    if (mix.Present && mix.Items.empty()) c.Fail(mix, 0, "ID", "the tuning table needs its first row");
    for (std::size_t i = 0; i < mix.Items.size(); ++i) {
        c.Price(mix, i, "LootBoxExpend", mix.Items[i].LootBoxExpend.get());
        c.Rewards(mix, i, "ActiveRewards", mix.Items[i].ActiveRewards);
        // Applies to every row, not just the first, and refuses zero as well as negative values.
        if (mix.Items[i].HPSegmented < 1)
            c.Fail(mix, i, "HPSegmented", "the health bar needs a positive segment");
    }
}

}  // namespace checks

// Every reference between the tables of set that does not resolve, each as
// "<file>: row <index>: <member>: <why>". Empty when the set is consistent.
inline std::vector<std::string> CheckTableReferences(const TableSet& set) {
    // One checker serves all four passes, so their messages collect in a single list in call
    // order.
    checks::Checker c(set);
    checks::CheckUnits(set, c);
    checks::CheckItems(set, c);
    checks::CheckLevels(set, c);
    checks::CheckTuning(set, c);
    return c.TakeErrors();
}

}  // namespace tumbleroo::content
