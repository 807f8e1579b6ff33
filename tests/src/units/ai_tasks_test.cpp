// The monsters' rules and behaviour-tree tasks as functions of their inputs, on units made from
// their real templates.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ai/nav/PathRequester.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "src/units/Monster.h"
#include "src/units/UnitManager.h"
#include "src/units/ai/Conditions.h"
#include "src/units/ai/FaceTasks.h"
#include "src/units/ai/FindTarget.h"
#include "src/units/ai/PathTasks.h"
#include "src/units/ai/Play.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using engine::Vector3;
using engine::bt::TaskStatus;
using namespace game;

// Room scaling multiplies hit points and damage by one factor: 1 for zero or one player, 2 for
// two, 2.5 for three and 3 for four. The product is cut to a whole number, not rounded: with three
// players 7 damage gives 17.5 and becomes 17, and 333 hit points give 832.5 and become 832.
TEST(MonsterRules, RoomScalingAndDrops) {
    struct Case {
        int players, hp, damage, scaledHp, scaledDamage;
    } cases[] = {{0, 400, 40, 400, 40},    {1, 400, 40, 400, 40}, {2, 400, 41, 800, 82},
                 {3, 1000, 40, 2500, 100}, {3, 333, 7, 832, 17},  {4, 400, 40, 1200, 120}};
    for (const Case& c : cases) {
        MonsterAttrib row;
        row.HPMax = c.hp;
        row.Damage = c.damage;
        Monster::ScaleForRoom(row, c.players);
        EXPECT_EQ(row.HPMax, c.scaledHp) << c.players << " players";
        EXPECT_EQ(row.Damage, c.scaledDamage) << c.players << " players";
    }
    // One pickup falls for each full hundred of the kill fraction and the remainder is lost, so
    // 250 gives 2 and 99 gives none.
    struct Drop {
        int killFraction, pickups;
    } drops[] = {{250, 2}, {99, 0}, {100, 1}, {300, 3}, {0, 0}};
    for (const Drop& d : drops) EXPECT_EQ(Monster::DropsFor(d.killFraction), d.pickups) << d.killFraction;
}

// The percentage is cut to a whole number, so 1 of 3 is 33. A maximum of zero or below yields no
// value at all, which callers must tell apart from the real 0 of a unit with 0 of 50.
TEST(MonsterRules, HitPointPercent) {
    struct Case {
        int current, max;
        std::optional<int> percent;
    } cases[] = {{49, 100, 49}, {1, 3, 33},           {100, 100, 100},
                 {0, 50, 0},    {5, 0, std::nullopt}, {5, -10, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(Quarrytide::CheckHP::Percent(c.current, c.max), c.percent) << c.current << "/" << c.max;
}

class MonsterTasks : public tumbleroo::test::UnitFixture {
protected:
    // Mounting in the constructor makes the templates loadable before a test body runs. A test
    // that needs its own action data has to write it earlier than this, so it cannot do so from
    // its body.
    MonsterTasks() { Mount(); }

    // The tasks are driven by the test: no tree runs them.
    std::shared_ptr<Unit> MakeUnit(const std::string& name, Vector3 at = {}, int level = 1) {
        // Both fields are set in the prepare callback because the unit reads its level when it
        // wakes; setting them on the returned object would be too late.
        auto& object = Make(name, at, [&](engine::GameObject& o) {
            o.GetComponent<UnitInfo>()->Level = level;
            o.GetComponent<UnitInfo>()->AIEnable = false;
        });
        return object.GetComponent<UnitInfo>()->Unit;
    }
};

TEST_F(MonsterTasks, AMonsterStartsFullAndDiesAtZero) {
    auto unit = MakeUnit("Monster_2001");
    auto& monster = dynamic_cast<Monster&>(*unit);
    EXPECT_EQ(monster.GetAttrib(EPA::HP_CURRENT), 400);
    // Healing a full monster is capped at its maximum, so the next step starts from 400 and -399
    // leaves exactly 1 hit point: alive, and one more loss from death.
    monster.AddHP(1000);
    EXPECT_EQ(monster.GetAttrib(EPA::HP_CURRENT), 400);
    monster.AddHP(-399);
    EXPECT_FALSE(monster.Dead());
    monster.AddHP(-1);
    EXPECT_TRUE(monster.Dead());
    EXPECT_EQ(monster.GetAttrib(EPA::HP_CURRENT), 0);
}

TEST_F(MonsterTasks, CheckHPWithoutAMaximumFailsAndLogs) {
    Quarrytide::CheckHP task;
    task.TargetOwner.SetValue(MakeUnit("Monster_2001", {}, 99));  // no row at level 99
    task.Percentage.SetValue(0);
    // Any percentage would satisfy "at least 0", so the failure below can only come from the
    // missing maximum.
    task.CompareType = Data::ECompareType::ECT_GREATER_EQUAL;
    EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure);
    EXPECT_TRUE(world.LogContains("Monster: no MonsterAttrib row 2001 level 99"));
    EXPECT_TRUE(world.LogContains("CheckHP: unit 2001 has no maximum hit points"));
}

// Distance is measured from the monster's bounds, not its origin, then rounded to a whole number
// with halves going to the even one. Among equal results the earlier unit in the list wins, so the
// order of the candidates is part of the rule.
TEST_F(MonsterTasks, FindTargetTakesTheNearestEnemyByWholeDistance) {
    // The monster's capsule (radius 0.6) bounds reach 0.6 from its origin along x.
    auto monster = MakeUnit("Monster_2001");
    struct Hero {
        float x;
        const char* flag = "";
    };
    struct Case {
        std::vector<Hero> heroes;
        int chosen;  // index into heroes, -1 for none
    } cases[] = {
        {{{5.0f}, {4.8f}}, 0},  // 4.4 and 4.2 both count as 4: the first wins
        {{{7.0f}, {4.8f}}, 1},  // 6.4 and 4.2
        {{{3.1f}, {2.7f}}, 0},  // 2.5 rounds to the even 2, as does 2.1
        {{{2.0f, "dead"}, {6.0f}}, 1}, {{{2.0f, "grass"}, {3.0f, "friend"}, {4.0f, "hidden"}}, -1},
    };
    for (const Case& c : cases) {
        // The monster stands first in its own candidate list and must not choose itself. Heroes of
        // earlier cases still exist in the world but do not matter, as the choice is made from
        // this list alone.
        std::vector<std::shared_ptr<Unit>> units{monster};
        for (const Hero& h : c.heroes) {
            auto hero = MakeUnit("Hero_1001", {h.x, 0, 0});
            const std::string flag = h.flag;
            if (flag == "dead") hero->OnDead();
            if (flag == "grass") hero->IsGrass = true;
            if (flag == "friend") hero->SetCamp(monster->UnitInfo()->UnitCamp);
            // A default entry for this skill in the package is enough for the hero to be passed
            // over; the skill itself is not played.
            if (flag == "hidden")
                hero->SkillPackage().Items[static_cast<int>(ESkillType::YinMiQianXing)] = {};
            units.push_back(hero);
        }
        auto chosen = Quarrytide::FindTarget::NearestEnemy(*monster, units);
        if (c.chosen < 0)
            EXPECT_EQ(chosen, nullptr) << c.heroes.size() << " heroes";
        else
            EXPECT_EQ(chosen, units[static_cast<std::size_t>(c.chosen) + 1])
                << "case of first " << c.heroes[0].x;
    }
    // With nobody to choose the task fails and keeps its old target.
    Quarrytide::FindTarget task;
    task.TargetOwner.SetValue(monster);
    task.TargetVector.SetValue(monster);
    UnitManager::Instance().Remove(monster);
    // The loop walks a copy because Remove changes the manager's own list. The monster stays alive
    // through the shared pointers held here and by the task.
    for (const auto& unit : std::vector(UnitManager::Instance().UnitInfos()))
        UnitManager::Instance().Remove(unit);
    EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure);
    EXPECT_EQ(task.TargetVector.Value(), monster);
}

TEST_F(MonsterTasks, APathSkipsThePointsPassedWhileItWasComputed) {
    auto monster = MakeUnit("Monster_2001");
    // Points lie 1 m apart along x, so a point's index is also its x position.
    auto straight = [](int points) {
        engine::nav::NavPath path;
        for (int i = 0; i < points; ++i) path.VectorPath.push_back({static_cast<float>(i), 0, 0});
        return path;
    };
    struct Case {
        int points;
        float movedTo;  // where the monster is now along x; the path was asked from x = 0
        float moveNextDist;
        TaskStatus status;
        int waypoint;
    } cases[] = {
        {2, 0, 1, TaskStatus::Failure, 7},  // too short: the shared path stays as it was
        {3, 0, 0, TaskStatus::Success, 0},  // no look-ahead: nothing skipped
        {6, 0, 1, TaskStatus::Success, 1},
        // Sampled at 0, 0.6, 1.2 and 1.8: the last sample is short of the monster, so point 3 (1
        // ahead of it) stays the next one; a sample beyond the monster would skip it.
        {6, 2, 1, TaskStatus::Success, 3},
        {6, 4, 1, TaskStatus::Success, 5},  // never past the last point
    };
    for (const Case& c : cases) {
        monster->Transform()->position({c.movedTo, 0, 0});
        PathInfo shared;
        // 7 is a marker no case would produce: if it survives, CompletePath left the shared path
        // untouched.
        shared.Waypoint = 7;
        engine::nav::NavPath path = straight(c.points);
        // Taken as it is, a start 3 m up would be outside the look-ahead of 1 from point 0, and
        // that point would not be skipped.
        path.StartPoint = {0, 3, 0};  // the height is the monster's own
        EXPECT_EQ(Quarrytide::CompletePath(path, *monster, shared, c.moveNextDist), c.status) << c.points;
        EXPECT_EQ(shared.Waypoint, c.waypoint) << c.points << " points, at " << c.movedTo;
    }
    // A failed search differs from a path that is too short: both return Failure, but this one
    // also clears the shared points and resets the waypoint, so no stale route is followed.
    PathInfo shared;
    shared.Waypoint = 2;
    const auto failed = engine::nav::FailedPath({}, {1, 0, 0}, engine::nav::kNoPathText);
    EXPECT_EQ(Quarrytide::CompletePath(failed, *monster, shared, 1), TaskStatus::Failure);
    EXPECT_EQ(shared.VectorPath, nullptr);
    EXPECT_EQ(shared.Waypoint, 0);
    EXPECT_TRUE(world.LogContains("PathTask: No path between the points"));
}

TEST_F(MonsterTasks, SetDestinationFailsAtOnceWhenTheMonsterMayNotMove) {
    auto monster = MakeUnit("Monster_2001");
    auto hero = MakeUnit("Hero_1001", {4, 0, 0});
    Quarrytide::SetDestination task;
    task.TargetOwner.SetValue(monster);
    task.TargetVector.SetValue(hero);
    monster->ActionStatus()->CanMove(false);
    task.OnStart();
    EXPECT_EQ(task.OnUpdate(), TaskStatus::Failure);
    EXPECT_TRUE(monster->PathRequester()->IsDone());  // nothing asked
    monster->ActionStatus()->CanMove(true);
    task.OnStart();
    // No frame has run since the request, so the answer is still pending and the task keeps
    // running.
    EXPECT_EQ(task.OnUpdate(), TaskStatus::Running);
    EXPECT_FALSE(monster->PathRequester()->IsDone());
}

TEST_F(MonsterTasks, PlayWaitsForItsCount) {
    auto monster = MakeUnit("Monster_2001");
    engine::Animator& animator = *monster->Animator();
    Frames(2);
    Quarrytide::Play walk;
    walk.TargetOwner.SetValue(monster);
    walk.StateName.SetValue("N0001");  // loops, 1 s long
    walk.Count = 2;
    walk.OnStart();
    int ticks = 0;
    // The loop stands in for the tree, with one update before each frame. Two loops of 1 s take
    // about 120 frames; the limit of 400 only stops a task that would never finish.
    while (walk.OnUpdate() == TaskStatus::Running && ticks < 400) {
        Frame();
        ++ticks;
    }
    // The whole part of normalizedTime counts finished loops. The upper bound of 2.1 allows about
    // six frames of delay, so a third loop would be noticed.
    EXPECT_GE(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f);
    EXPECT_LT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.1f);

    // Count -1 on the state already playing: done at once, neither restarted nor faded.
    const float before = animator.GetCurrentAnimatorStateInfo(0).normalizedTime;
    Quarrytide::Play again;
    again.TargetOwner.SetValue(monster);
    again.StateName.SetValue("N0001");
    again.OnStart();
    EXPECT_EQ(again.OnUpdate(), TaskStatus::Success);
    // One frame has to pass before the checks, so that a restart or a fade would show. A restart
    // would drop the time back near zero, below the value taken before.
    Frame();
    EXPECT_FALSE(animator.IsInTransition(0));
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(MonsterTasks, ConditionsAnswerAtOnce) {
    auto monster = MakeUnit("Monster_2001");
    auto hero = MakeUnit("Hero_1001", {3, 0, 4});  // 5 away
    struct Case {
        float distance;
        Data::ECompareType type;
        TaskStatus status;
    } distances[] = {{5, Data::ECompareType::ECT_LESS_EQUAL, TaskStatus::Success},
                     {5, Data::ECompareType::ECT_LESS, TaskStatus::Failure},
                     {4, Data::ECompareType::ECT_GREATER, TaskStatus::Success},
                     {5, Data::ECompareType::ECT_NOT_EUQAL, TaskStatus::Failure},
                     {5, static_cast<Data::ECompareType>(9), TaskStatus::Failure}};
    // The distance here runs from origin to origin: the 3-4-5 triangle gives exactly 5, with no
    // body radius taken off as FindTarget does. A comparison type outside the enum fails instead
    // of passing by default.
    Quarrytide::CheckDistance distance;
    distance.TargetOwner.SetValue(monster);
    distance.TargetVector.SetValue(hero);
    for (const Case& c : distances) {
        distance.Distance.SetValue(c.distance);
        distance.CompareType = c.type;
        EXPECT_EQ(distance.OnUpdate(), c.status) << c.distance << " " << static_cast<int>(c.type);
    }
    // This is the comparison that succeeded in the first case, so only the hero's death can turn
    // it into a failure.
    distance.Distance.SetValue(5);
    distance.CompareType = Data::ECompareType::ECT_LESS_EQUAL;
    hero->OnDead();
    EXPECT_EQ(distance.OnUpdate(), TaskStatus::Failure);  // a dead target makes the tree choose again

    // The flag works once: the update that reports it also clears it, so the second one fails.
    Quarrytide::CheckPlayed played;
    played.Played.SetValue(true);
    EXPECT_EQ(played.OnUpdate(), TaskStatus::Success);
    EXPECT_EQ(played.OnUpdate(), TaskStatus::Failure);

    Quarrytide::CheckStun stun;
    stun.TargetOwner.SetValue(monster);
    EXPECT_EQ(stun.OnUpdate(), TaskStatus::Failure);
    monster->AddBuff(4011);
    EXPECT_EQ(stun.OnUpdate(), TaskStatus::Success);

    // The ends of the Seed range are certain, whatever is drawn. Twenty updates are made because a
    // single one could agree by luck.
    Quarrytide::RandomSelect never, always;
    never.Seed.SetValue(0);
    always.Seed.SetValue(100);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(never.OnUpdate(), TaskStatus::Failure);
        EXPECT_EQ(always.OnUpdate(), TaskStatus::Success);
    }
}

TEST_F(MonsterTasks, FacingTurnsTowardTheTargetAndThePathEndsAfterItsWait) {
    auto monster = MakeUnit("Monster_2001");
    auto hero = MakeUnit("Hero_1001", {-4, 0, 0});
    Quarrytide::FaceTarget face;
    face.TargetOwner.SetValue(monster);
    face.TargetVector.SetValue(hero);
    face.WaitTime.SetValue(0.5f);
    face.OnStart();
    EXPECT_EQ(face.OnUpdate(), TaskStatus::Running);
    // The monster already faces the hero after one update with no frame in between, so the
    // remaining time is pure waiting.
    EXPECT_LT(Vector3::Distance(monster->Transform()->forward(), {-1, 0, 0}), 1e-4f);
    // The extra 0.1 s keeps the check clear of the 0.5 s limit, as time moves in whole frames.
    RunTo(Now() + 0.6);
    EXPECT_EQ(face.OnUpdate(), TaskStatus::Success);

    // Points remain, yet the wait of one second ends the task.
    Quarrytide::FacePath path;
    path.TargetOwner.SetValue(monster);
    PathInfo info;
    info.VectorPath->assign({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}, {0, 0, 15}});
    path.TargetPath.SetValue(info);
    path.MoveNextDist.SetValue(1);
    path.OnStart();
    EXPECT_EQ(path.OnUpdate(), TaskStatus::Running);
    // The monster stands on point 0, within the look-ahead of 1, so that point is passed; point 1
    // is 5 m away and becomes the next one.
    EXPECT_EQ(path.TargetPath.Value().Waypoint, 1);
    RunTo(Now() + 1.1);
    EXPECT_EQ(path.OnUpdate(), TaskStatus::Success);
    // Nothing moves the monster, so the last point, index 3, is not reached and the success comes
    // from the elapsed wait alone.
    EXPECT_LT(path.TargetPath.Value().Waypoint, 3);
}

}  // namespace
