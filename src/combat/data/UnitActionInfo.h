#pragma once
// One unit kind's action data: groups of actions, each named after the animation state that plays
// it, with the status it imposes, its timed events and its attack definitions. Decoded once per kind
// and scene; the running system only reads it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/proto/Codec.h"
#include "src/combat/data/AttackDef.h"
#include "src/combat/data/EventData.h"

namespace game::Data {

namespace AI {
// Carried by every action group; it has no members yet, so it always travels as an empty message.
struct AISetting {
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};
}  // namespace AI

struct Event {
    std::string Desc;
    std::shared_ptr<EventData> EventDetailData;  // the payload; its kind is EventType's
    EEvent EventType = EEvent::PlayEffect;
    int32_t TriggerTime = 0;  // hundredths of the state's normalised time

    Event Clone() const;
    std::string ToString() const;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Event::Desc>(1), Field<&Event::EventDetailData>(2), Field<&Event::EventType>(3),
                      Field<&Event::TriggerTime>(4));
    }
};

struct Action {
    std::vector<AttackDef> AttackDefs;
    bool CanAttack = false;
    bool CanHurt = false;
    bool CanMove = false;
    bool CanRotate = false;
    std::string Desc = "未描述";
    std::vector<Event> Events;
    std::string ID = "N0000";  // the animation state that plays this action
    std::string Name = "未命名";
    bool IsGod = false;       // carried by the format; invincibility comes from buffs
    bool Stop = false;        // starting this action leaves the status flags and the action level alone
    int32_t ActionLevel = 0;  // 0 takes the group's DefaultActionLevel

    Action Clone() const;
    // By TriggerTime.
    void SortEvent();
    // By SkillBaseID, then SkillLevel, then TriggerTime.
    void SortAttackDefs();
    std::string ToString() const;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Action::AttackDefs>(1), Field<&Action::CanAttack>(2), Field<&Action::CanHurt>(3),
                      Field<&Action::CanMove>(4), Field<&Action::CanRotate>(5), Field<&Action::Desc>(6),
                      Field<&Action::Events>(7), Field<&Action::ID>(8), Field<&Action::Name>(9),
                      Field<&Action::IsGod>(1000), Field<&Action::Stop>(2000),
                      Field<&Action::ActionLevel>(10000));
    }
};

struct ActionGroup {
    AI::AISetting AISetting;
    std::vector<Action> ActionList;
    std::string Desc = "未描述";
    int32_t GroupNum = 0;  // -1 is the heroes' skill group
    int32_t DefaultActionLevel = 10;

    // The first action whose ID has this short-name hash; none when no action has.
    const Action* GetAction(int id) const;
    // The index of the first action whose ID is exactly this; -1 for an empty name or none.
    int GetActionIdx(std::string_view action) const;
    // By ID, in the order a player reading a list expects: letters regardless of case first.
    void SortActionList();
    ActionGroup Clone() const;
    std::string ToString() const;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ActionGroup::AISetting>(1), Field<&ActionGroup::ActionList>(2),
                      Field<&ActionGroup::Desc>(3), Field<&ActionGroup::GroupNum>(4),
                      Field<&ActionGroup::DefaultActionLevel>(1000).Omit(10));
    }
};

// The root of one action-data file, "Action_{ID}".
struct UnitActionInfo {
    std::vector<ActionGroup> ActionGroups;
    std::string Desc = "未描述";
    int32_t ID = 0;

    // The first group of that number; none when no group has it.
    const ActionGroup* GetActionGroup(int groupNum) const;
    // By GroupNum.
    void SortActionGroups();
    UnitActionInfo Clone() const;
    std::string ToString() const;
    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&UnitActionInfo::ActionGroups>(1), Field<&UnitActionInfo::Desc>(2),
                      Field<&UnitActionInfo::ID>(3));
    }
};

}  // namespace game::Data
