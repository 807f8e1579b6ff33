#pragma once
// The units as far as the lobby's model preview reads them: a model's UnitInfo makes its Unit when
// the object is created, a hero's unit is a Player that takes the account it shows, and Equip
// re-dresses it. The unit code brings the real classes.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

struct ItemBase;
struct PlayerData;
class UnitInfo;

enum class EUnitType : int { NONE = 0, PLAYER = 1, MONSTER = 2, PET = 3 };

class Unit {
public:
    virtual ~Unit() = default;
    UnitInfo* Info() const { return mUnitInfo.Get(); }
    virtual void Equip(const std::vector<const ItemBase*>* replacements) {}

private:
    friend class UnitInfo;
    engine::Ref<UnitInfo> mUnitInfo;
};

class Player : public Unit {
public:
    const std::shared_ptr<game::PlayerData>& PlayerData() const { return mPlayerData; }
    void PlayerData(std::shared_ptr<game::PlayerData> data) { mPlayerData = std::move(data); }

private:
    std::shared_ptr<game::PlayerData> mPlayerData;
};

class UnitInfo : public engine::Behaviour {
public:
    EUnitType UnitType = EUnitType::NONE;
    const std::shared_ptr<game::Unit>& Unit() const { return mUnit; }
    void Awake() override;

private:
    std::shared_ptr<game::Unit> mUnit;
};

}  // namespace game
