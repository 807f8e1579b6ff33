/*
 * Looks up, sorts and copies the tree of groups, actions, events and attacks that makes up a
 * unit's action data. Lookups scan in list order and return the first match, as a pointer into the
 * list or an index. Sorting or changing that list makes earlier results stale, so sort before
 * looking anything up. The sorts are not stable: entries with equal keys may change places.
 */
#include "src/combat/data/UnitActionInfo.h"

#include <algorithm>
#include <cctype>
#include <tuple>

#include <fmt/format.h>

#include "engine/anim/StringHash.h"

namespace game::Data {

Event Event::Clone() const {
    // A plain copy would share the payload through its shared_ptr; going through the codec gives
    // the new event a payload of its own.
    return engine::proto::DeepCopy(*this);
}

std::string Event::ToString() const {
    // An event of a kind without payload (ListTargets ...) has no kind name or content to show.
    const std::string kind = EventDetailData ? EventDetailData->ToString() : "";
    const std::string content = EventDetailData ? EventDetailData->EventContent() : "";
    return fmt::format("[{}][{}][{}][{}]", kind, content, TriggerTime, Desc);
}

Action Action::Clone() const {
    return engine::proto::DeepCopy(*this);
}

void Action::SortEvent() {
    std::sort(Events.begin(), Events.end(),
              [](const Event& a, const Event& b) { return a.TriggerTime < b.TriggerTime; });
}

void Action::SortAttackDefs() {
    std::sort(AttackDefs.begin(), AttackDefs.end(), [](const AttackDef& a, const AttackDef& b) {
        // Compares field by field, going on only while the earlier ones are equal. SkillLevel -1
        // comes before level 1 of the same SkillBaseID, whatever their trigger times.
        return std::tie(a.SkillBaseID, a.SkillLevel, a.TriggerTime) <
               std::tie(b.SkillBaseID, b.SkillLevel, b.TriggerTime);
    });
}

std::string Action::ToString() const {
    return fmt::format("[{}][{}][{}]", ID, Name, Desc);
}

ActionGroup ActionGroup::Clone() const {
    return engine::proto::DeepCopy(*this);
}

const Action* ActionGroup::GetAction(int id) const {
    // Hashes the IDs anew on each call, so the cost grows with the list; a caller needing the
    // action often should keep the pointer.
    for (const Action& action : ActionList)
        if (engine::StringToHash(action.ID) == id) return &action;
    return nullptr;
}

int ActionGroup::GetActionIdx(std::string_view action) const {
    // An empty name finds nothing, even if some action has an empty ID.
    if (action.empty()) return -1;
    for (std::size_t i = 0; i < ActionList.size(); ++i)
        if (ActionList[i].ID == action) return static_cast<int>(i);
    return -1;
}

namespace {

// Culture-aware order as list views show names: letters compare regardless of case, and only a tie
// puts the lower-case form first ("a0001" < "A0001" < "b0000").
bool NameBefore(const std::string& a, const std::string& b) {
    auto folded = [](std::string s) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which bytes of non-ASCII text can have.
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string fa = folded(a), fb = folded(b);
    if (fa != fb) return fa < fb;
    // Identical strings give false both ways, as std::sort requires.
    return a > b;  // the same letters: the lower-case form (the greater byte) first
}

}  // namespace

void ActionGroup::SortActionList() {
    std::sort(ActionList.begin(), ActionList.end(),
              [](const Action& a, const Action& b) { return NameBefore(a.ID, b.ID); });
}

std::string ActionGroup::ToString() const {
    return fmt::format("[动作组{}][{}]", GroupNum, Desc);
}

UnitActionInfo UnitActionInfo::Clone() const {
    return engine::proto::DeepCopy(*this);
}

const ActionGroup* UnitActionInfo::GetActionGroup(int groupNum) const {
    for (const ActionGroup& group : ActionGroups)
        if (group.GroupNum == groupNum) return &group;
    return nullptr;
}

void UnitActionInfo::SortActionGroups() {
    std::sort(ActionGroups.begin(), ActionGroups.end(),
              [](const ActionGroup& a, const ActionGroup& b) { return a.GroupNum < b.GroupNum; });
}

std::string UnitActionInfo::ToString() const {
    return fmt::format("[{}][{}]", ID, Desc);
}

}  // namespace game::Data
