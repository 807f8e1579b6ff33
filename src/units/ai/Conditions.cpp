/*
 * Answers the yes-or-no questions of a monster's behaviour tree about death, distance, hit points,
 * stun, a one-time flag or plain chance. Each OnUpdate works from the values of that moment and
 * returns Success or Failure, never Running. A missing unit counts as Failure, so a tree cannot
 * read Failure as proof of the opposite. CheckPlayed is the one task here that changes a tree
 * variable; the others just read.
 */
#include "src/units/ai/Conditions.h"

#include "engine/ai/bt/TaskReflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "src/combat/BuffManager.h"
#include "src/units/Unit.h"

namespace game::Quarrytide {
namespace {

using engine::bt::TaskStatus;

// The buffs that stun a monster.
constexpr int kStunBuffs[] = {4011, 4041};

TaskStatus Answer(bool success) {
    return success ? TaskStatus::Success : TaskStatus::Failure;
}

const auto kCheckDead = engine::bt::TaskReflect<CheckDead>("Quarrytide.CheckDead")
                            .Base<engine::bt::Conditional>()
                            .Field("TargetOwner", &CheckDead::TargetOwner);
const auto kCheckDistance = engine::bt::TaskReflect<CheckDistance>("Quarrytide.CheckDistance")
                                .Base<engine::bt::Conditional>()
                                .Field("TargetOwner", &CheckDistance::TargetOwner)
                                .Field("TargetVector", &CheckDistance::TargetVector)
                                .Field("Distance", &CheckDistance::Distance)
                                .Field("CompareType", &CheckDistance::CompareType);
const auto kCheckHP = engine::bt::TaskReflect<CheckHP>("Quarrytide.CheckHP")
                          .Base<engine::bt::Conditional>()
                          .Field("TargetOwner", &CheckHP::TargetOwner)
                          .Field("Percentage", &CheckHP::Percentage)
                          .Field("CompareType", &CheckHP::CompareType);
const auto kCheckPlayed = engine::bt::TaskReflect<CheckPlayed>("Quarrytide.CheckPlayed")
                              .Base<engine::bt::Conditional>()
                              .Field("Played", &CheckPlayed::Played);
const auto kCheckStun = engine::bt::TaskReflect<CheckStun>("Quarrytide.CheckStun")
                            .Base<engine::bt::Conditional>()
                            .Field("TargetOwner", &CheckStun::TargetOwner);
const auto kRandomSelect = engine::bt::TaskReflect<RandomSelect>("Quarrytide.RandomSelect")
                               .Base<engine::bt::Conditional>()
                               .Field("Seed", &RandomSelect::Seed);

}  // namespace

// Failure covers both a living owner and an unset one.
TaskStatus CheckDead::OnUpdate() {
    Unit* owner = TargetOwner.Value().get();
    return Answer(owner && owner->Dead());
}

TaskStatus CheckDistance::OnUpdate() {
    Unit* owner = Alive(TargetOwner);
    Unit* target = Alive(TargetVector);
    // A dead target fails under every CompareType, even ECT_GREATER, so a corpse far away does not
    // pass as a distant target.
    if (!owner || !target || target->Dead()) return TaskStatus::Failure;
    // Height counts here: a target 3 units along and 4 up is 5 away, which passes ECT_LESS against
    // a Distance of 6. ECT_EQUAL compares the floats exactly, so it seldom holds for moving units.
    const float d =
        engine::Vector3::Distance(owner->Transform()->position(), target->Transform()->position());
    return Answer(Data::Compare(d, Distance.Value(), CompareType));
}

std::optional<int> CheckHP::Percent(int current, int max) {
    if (max <= 0) return std::nullopt;
    // Widened so that large hit points times 100 do not overflow. The division drops the fraction:
    // 999 of 1000 gives 99, and 1 of 200 gives 0, so 0 per cent does not mean dead.
    return static_cast<int>(static_cast<long long>(current) * 100 / max);
}

TaskStatus CheckHP::OnUpdate() {
    Unit* owner = TargetOwner.Value().get();
    if (!owner) return TaskStatus::Failure;
    const auto percent = Percent(owner->GetAttrib(EPA::HP_CURRENT), owner->GetAttrib(EPA::HP_MAX));
    // Without a maximum there is no percentage to compare, so the task fails whatever CompareType
    // says. The warning is repeated at each such update.
    if (!percent) {
        engine::Log::Warning("CheckHP: unit {0} has no maximum hit points", owner->UnitID());
        return TaskStatus::Failure;
    }
    return Answer(Data::Compare(*percent, Percentage.Value(), CompareType));
}

TaskStatus CheckPlayed::OnUpdate() {
    if (!Played.Value()) return TaskStatus::Failure;
    // Lowered before Success is returned, so the next update fails until something raises the flag
    // again.
    Played.SetValue(false);
    return TaskStatus::Success;
}

TaskStatus CheckStun::OnUpdate() {
    Unit* owner = TargetOwner.Value().get();
    // A unit without a buff manager counts as not stunned.
    if (!owner || !owner->BuffManager()) return TaskStatus::Failure;
    const auto& buffs = owner->BuffManager()->BuffList();
    // One of the listed buffs is enough. The lookup is by id, so another stun buff has to be added
    // to kStunBuffs to count.
    for (int id : kStunBuffs)
        if (buffs.contains(id)) return TaskStatus::Success;
    return TaskStatus::Failure;
}

TaskStatus RandomSelect::OnUpdate() {
    // Seed is the chance in per cent, not a generator seed: with 30 the draws 0 to 29 succeed. At
    // 0 or below it cannot succeed. Each update draws anew.
    return Answer(engine::World::Current().Get<engine::Random>().Range(0, 100) < Seed.Value());
}

}  // namespace game::Quarrytide
