/*
 * Walks one unit kind's action data from groups to actions to their events and attacks, and
 * collects a message for each rule that is broken. The member path grows as a string on the way
 * down, so a message can point to the exact element, such as
 * ActionGroups[0].ActionList[2].Events[1].EventDetailData. Buffs and skills are looked up in the
 * tables, while effects and sounds are looked up as template files on disk. CheckActions runs the
 * walk and hands the messages back; nothing is changed in the data.
 */
#include "tools/content/actions/ActionChecks.h"

#include <algorithm>
#include <set>

namespace tumbleroo::content {
namespace fs = std::filesystem;
namespace {

using namespace game::Data;

// True for kinds 0 to 7 and 12 to 16. Kinds 8 to 11 carry no payload, and a number outside 0 to 16
// is treated the same way: 7 gives true, 8 and 17 give false.
bool HasPayload(EEvent kind) {
    const int k = static_cast<int>(kind);
    return k >= 0 && k <= 16 && (k < 8 || k > 11);
}

// Holds the lookups and the error list for one walk, so the nested checks need to pass only the
// element and its path. Failures are collected and not thrown, which lets the walk continue with
// the next element.
class ActionChecker {
public:
    ActionChecker(const TableSet& tables, const fs::path& resources)
        : mTables(tables), mResources(resources) {}

    void CheckInfo(const UnitActionInfo& info) {
        std::set<int> groups;
        for (std::size_t g = 0; g < info.ActionGroups.size(); ++g) {
            const ActionGroup& group = info.ActionGroups[g];
            const std::string path = "ActionGroups[" + std::to_string(g) + "]";
            if (!groups.insert(group.GroupNum).second)
                Fail(path + ".GroupNum", "group " + std::to_string(group.GroupNum) + " comes twice");
            // Starts empty for each group, so the same action name may appear in two groups but
            // not twice in one.
            std::set<std::string> names;
            for (std::size_t a = 0; a < group.ActionList.size(); ++a) {
                const Action& action = group.ActionList[a];
                const std::string at = path + ".ActionList[" + std::to_string(a) + "]";
                if (!names.insert(action.ID).second) Fail(at + ".ID", "action " + action.ID + " comes twice");
                CheckAction(action, at);
            }
        }
    }

    // Moves the list out, so call it last, after CheckInfo.
    std::vector<std::string> TakeErrors() { return std::move(mErrors); }

private:
    void Fail(const std::string& member, const std::string& why) { mErrors.push_back(member + ": " + why); }

    void CheckAction(const Action& action, const std::string& path) {
        for (std::size_t e = 0; e < action.Events.size(); ++e)
            CheckEvent(action.Events[e], path + ".Events[" + std::to_string(e) + "]");
        for (std::size_t d = 0; d < action.AttackDefs.size(); ++d)
            CheckAttack(action.AttackDefs[d], path + ".AttackDefs[" + std::to_string(d) + "]");
    }

    void CheckEvent(const Event& event, const std::string& path) {
        const std::string kind = std::to_string(static_cast<int>(event.EventType));
        const EventData* payload = event.EventDetailData.get();
        if (!HasPayload(event.EventType)) {
            if (payload) Fail(path + ".EventDetailData", "EventType " + kind + " carries no payload");
            return;
        }
        // The null test comes before Type() is called, and the return means the casts below see
        // only a payload that matches its kind.
        if (!payload || payload->Type() != event.EventType) {
            Fail(path + ".EventDetailData", "not the payload of EventType " + kind);
            return;
        }
        // Effect and sound payloads name templates that must exist; for other payloads the
        // matching type is enough here.
        if (auto* fx = dynamic_cast<const EventPlayEffect*>(payload))
            Template(fx->EffectName, "Fx", path + ".EventDetailData.EffectName");
        if (auto* sound = dynamic_cast<const EventPlaySound*>(payload))
            for (std::size_t i = 0; i < sound->SoundList.size(); ++i)
                Template(sound->SoundList[i].SoundName, "Sound",
                         path + ".EventDetailData.SoundList[" + std::to_string(i) + "].SoundName");
    }

    void CheckAttack(const AttackDef& def, const std::string& path) {
        // Unlike CheckEvent, this goes on after a failure, so one pass can report a bad shape, a
        // missing buff and a missing effect of the same attack.
        if (!def.AttackType || def.AttackType->Type() != def.FramType)
            Fail(path + ".AttackType",
                 "no shape of FramType " + std::to_string(static_cast<int>(def.FramType)));
        // An ID of 0 or below means no buff and is not looked up.
        if (def.BuffID > 0 && !Has<game::BuffBase>([&](const auto& b) { return b.ID == def.BuffID; }))
            Fail(path + ".BuffID", "no BuffBase row " + std::to_string(def.BuffID));
        // The level is part of the key: a row with ID 5 and level 1 does not satisfy ID 5 at level
        // 2. A negative level skips the lookup.
        if (def.SkillBaseID > 0 && def.SkillLevel >= 0 && !Has<game::SkillBase>([&](const auto& s) {
                return s.ID == def.SkillBaseID && s.Level == def.SkillLevel;
            }))
            Fail(path + ".SkillBaseID", "no SkillBase row " + std::to_string(def.SkillBaseID) + " level " +
                                            std::to_string(def.SkillLevel));
        Template(def.HitedEffect, "Fx", path + ".HitedEffect");
        Template(def.HitColliderEffect, "Fx", path + ".HitColliderEffect");
        Template(def.SelfEffect, "Fx", path + ".SelfEffect");
        Template(def.StartEffect, "Fx", path + ".StartEffect");
        Template(def.SelfSound, "Sound", path + ".SelfSound");
        // Triggered attacks are full definitions and can nest, so the same checks recurse; a path
        // then reads like AttackDefs[0].TriggerAttackDefs[1].BuffID.
        for (std::size_t t = 0; t < def.TriggerAttackDefs.size(); ++t)
            CheckAttack(def.TriggerAttackDefs[t], path + ".TriggerAttackDefs[" + std::to_string(t) + "]");
    }

    // An empty name means "none"; any other must be a template of that pool's folder.
    void Template(const std::string& name, const char* folder, const std::string& member) {
        if (name.empty()) return;
        std::error_code ec;
        // Spark in folder Fx is looked up as Fx/Spark.prefab.json. With ec, a path that cannot be
        // queried counts as missing instead of throwing.
        if (!fs::is_regular_file(mResources / folder / (name + ".prefab.json"), ec))
            Fail(member, std::string("no template ") + folder + "/" + name);
    }

    template <class Row, class Pred>
    bool Has(Pred pred) const {
        const auto& table = mTables.Get<Row>();
        // An absent table accepts any ID, so content without tables can still build; a table that
        // is present but has no rows rejects every ID.
        return !table.Present || std::any_of(table.Items.begin(), table.Items.end(), pred);
    }

    // Kept by reference, so the tables must outlive the checker; CheckActions uses it within a
    // single call.
    const TableSet& mTables;
    const fs::path mResources;
    std::vector<std::string> mErrors;
};

}  // namespace

std::vector<std::string> CheckActions(const UnitActionInfo& info, const TableSet& tables,
                                      const fs::path& sourceResources) {
    ActionChecker checker(tables, sourceResources);
    checker.CheckInfo(info);
    return checker.TakeErrors();
}

}  // namespace tumbleroo::content
