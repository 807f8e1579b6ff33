// [Combat][HitDefinition] Hit volumes in one scene with real hero templates: an attack state's
// volume striking two enemies, the bouncing and returning paths, an owner that dies in flight, and
// the pool across a scene change.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "src/combat/ActionHelper.h"
#include "src/combat/HitDefinition.h"
#include "src/combat/HitDefinitionPoolManager.h"
#include "src/records/rows/SkillBase.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using game::ECombatResult;
using game::EPA;
using game::EUnitCamp;
using game::Data::AttackDef;
using game::Data::EHitDefnitionFrame;

// A unit kind with plain attributes and skills that records what the volumes do to it.
class Fighter : public game::Unit {
public:
    using Unit::Unit;
    // The attacker is kept as a plain pointer for comparison, so a record is of use only while
    // that unit exists.
    struct HurtRecord {
        game::Unit* attacker;
        int damage;
        ECombatResult result;
    };
    // The scale is per mille, so 1000 leaves the volumes at the size given in their data.
    std::map<EPA, int> attribs{
        {EPA::HITDEFINITION_SCALE, 1000}, {EPA::HP_MAX, 1000}, {EPA::HP_CURRENT, 1000}};
    std::set<int> skills;
    std::vector<HurtRecord> hurts;
    std::vector<int> buffs;
    int statistics = 0;

    // An attribute that is not in the map reads as 0. Fighters thus neither dodge nor strike
    // critically unless a test sets those values, and plain hits come out as NORMAL.
    int GetAttrib(EPA idx) override { return attribs.contains(idx) ? attribs.at(idx) : 0; }
    bool ContainsSkill(int id) const override { return skills.contains(id); }
    bool IsMine() const override { return true; }
    // Records the hit without lowering HP_CURRENT, so a fighter stays alive however often it is
    // struck.
    void Hurt(Unit* attacker, int damage, ECombatResult result) override {
        hurts.push_back({attacker, damage, result});
    }
    void AddBuff(int id) override { buffs.push_back(id); }
    void AddDamageStatistics(int value) override { statistics += value; }
};

// A0000 (layer 1) fires one box 3 m wide and 4 m long in front of the attacker, striking once.
constexpr const char* kActions = R"({"ID": 1001, "ActionGroups": [{"GroupNum": 0, "ActionList": [
  {"ID": "N0001", "CanMove": true, "CanRotate": true, "CanHurt": true, "CanAttack": true},
  {"ID": "A0000", "CanMove": false, "CanRotate": true, "CanHurt": true, "CanAttack": false,
   "AttackDefs": [{"TriggerTime": 10, "FramType": 0, "AttackType": {"type": "FrameCuboid", "Width": 300,
     "Height": 200, "Length": 400}, "Duration": 500, "HitCount": 1, "PointType": 1, "AnchorType": 2,
     "AttackeeLash": {"X": 0, "Y": 0, "Z": -3000000}, "AttackeeTime": 200, "BuffID": 77}]}]}]})";

// Makes fighters from a real hero template and volumes from definitions written in code, so that a
// test controls both sides of a hit.
class HitVolumes : public tumbleroo::test::UnitFixture {
protected:
    HitVolumes() {
        WriteActions(1001, kActions);
        Mount();
    }
    // The callback places a Fighter in the object's UnitInfo, and the tests then work with that
    // unit. A camp decides who counts as an enemy or a friend of whom.
    Fighter& MakeFighter(engine::Vector3 position, EUnitCamp camp) {
        engine::GameObject& object = Make("Hero_1001", position, [camp](engine::GameObject& o) {
            auto* info = o.GetComponent<game::UnitInfo>();
            info->UnitType = static_cast<game::EUnitType>(-1);
            info->UnitCamp = camp;
            info->Unit = std::make_shared<Fighter>(*info);
        });
        // Without gravity the fighter stays at the height it was placed at, which keeps the
        // distances in the tests exact.
        object.GetComponent<engine::Rigidbody>()->useGravity(false);
        // Casting to a reference throws if the object ended up with another kind of unit, so a
        // wrong setup stops here.
        return dynamic_cast<Fighter&>(UnitOf(object));
    }
    // Lengths are in centimetres and times in milliseconds: radius 10 is 0.1 m and a path to 1000
    // ends 10 m ahead. HitCount 0 gives a volume that does not strike; tests that need hits change
    // it.
    static AttackDef Sphere(int durationMs, std::vector<int> pathZ) {
        AttackDef def;
        def.FramType = EHitDefnitionFrame::Sphere;
        auto shape = std::make_shared<game::Data::FramSphere>();
        shape->Radius = 10;
        def.AttackType = shape;
        def.Duration = durationMs;
        def.HitCount = 0;
        def.PointType = game::Data::EHitDefnitionPoint::Self;
        // The nodes move along z alone. An empty list leaves the volume without a path.
        for (int z : pathZ) {
            AttackDef::PathNode node;
            node.Z = z;
            def.Path.push_back(node);
        }
        return def;
    }
    // Takes a volume from the pool and binds it without a position, so the definition's PointType
    // places it at the owner. Tests that need an exact spot call the longer Bind themselves.
    static game::HitDefinition& Launch(const AttackDef& def, Fighter& owner) {
        game::HitDefinition* volume = game::HitDefinitionPoolManager::Instance().Spawn(def.FramType);
        // An ASSERT cannot be used here, as it returns without a value and this function returns a
        // reference.
        EXPECT_NE(volume, nullptr);
        volume->Bind(def, owner);
        return *volume;
    }
    // The active volumes under the pool.
    static int Running() {
        // Ended volumes stay in the pool as inactive children, so counting all the children would
        // include them.
        int n = 0;
        for (engine::Transform* child : game::HitDefinitionPoolManager::Instance().transform().children())
            n += child->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
};

// The box reaches 1.5 m to each side and 4 m forward. Both enemies and the friend stand inside it,
// so the camp is the reason the friend is left out, not the distance.
TEST_F(HitVolumes, AttackStateStrikesTwoEnemiesWithASharedModulus) {
    Fighter& attacker = MakeFighter({}, EUnitCamp::FRIEND);
    attacker.attribs[EPA::DAMAGE] = 100;
    Fighter& near = MakeFighter({-0.8f, 0, 2}, EUnitCamp::ENEMY);
    Fighter& far = MakeFighter({0.8f, 0, 3}, EUnitCamp::ENEMY);
    Fighter& friendly = MakeFighter({0, 0, 1.2f}, EUnitCamp::FRIEND);
    Frame();
    // Read before the attack, since the lash moves the unit while the volume runs.
    const float nearZ = near.Transform()->position().z;
    attacker.Animator()->Play("A0000", 1, 0);
    // One second covers the trigger at 10 and the duration of 500, so the volume is back in the
    // pool when the checks run.
    RunTo(Now() + 1);

    ASSERT_EQ(near.hurts.size(), 1u);
    ASSERT_EQ(far.hurts.size(), 1u);
    EXPECT_EQ(near.hurts[0].attacker, &attacker);
    EXPECT_EQ(near.hurts[0].result, ECombatResult::NORMAL);
    // The first hit takes the full modulus, the second half of it; the spread moves each by 5%.
    EXPECT_GE(near.hurts[0].damage, 95);
    EXPECT_LE(near.hurts[0].damage, 105);
    // Half the modulus makes 50, and the spread turns that into 47.5 to 52.5, rounded down to 47
    // and 52.
    EXPECT_GE(far.hurts[0].damage, 47);
    EXPECT_LE(far.hurts[0].damage, 52);
    EXPECT_EQ(attacker.statistics, near.hurts[0].damage + far.hurts[0].damage);
    EXPECT_EQ(near.buffs, std::vector<int>{77});
    EXPECT_EQ(far.buffs, std::vector<int>{77});
    EXPECT_TRUE(friendly.hurts.empty() && friendly.buffs.empty())
        << "friends are not struck by an enemy race";
    EXPECT_TRUE(attacker.hurts.empty());
    EXPECT_GT(near.Transform()->position().z, nearZ + 0.2f) << "knocked back along the box's forward";
    EXPECT_EQ(Running(), 0) << "the volume went back to the pool";
}

TEST_F(HitVolumes, ResolutionRulesAsATable) {
    // One sphere of 2 m over two units of the other camp (a, b) and one of the attacker's (f); the
    // attacker stands outside it. Each row lists what each of a, b and f took.
    struct Row {
        // The defaults describe one tick against enemies, with -1 for no limit per unit and no
        // limit in total.
        const char* name;
        game::Data::ERace race = game::Data::ERace::ENEMY;
        int hitCount = 1;
        int passNum = -1;
        int maxHitCount = -1;
        bool maxCountOuteDate = true;
        // Runs after the fighters have had a frame and before the volume is bound, so the first
        // check already sees the changed state.
        std::function<void(Fighter& a, Fighter& b)> prepare;
        // One list per unit with an entry for each hit. An empty list means that the unit was left
        // alone.
        std::vector<std::vector<ECombatResult>> hurts;  // a, b, f
        // Has a fourth entry for the attacker, because the SELF race gives the buff to the
        // attacker without hurting anyone.
        std::vector<std::vector<int>> buffs;            // a, b, f, attacker
    };
    using R = ECombatResult;
    // With five ticks and a pass limit of 2, each enemy is struck twice and the other three ticks
    // pass it by. With a total limit of 1, the first check still strikes both a and b, because the
    // limit takes effect after the check; the four ticks left then do nothing.
    const std::vector<Row> rows = {
        {.name = "enemies only", .hurts = {{R::NORMAL}, {R::NORMAL}, {}}, .buffs = {{5}, {5}, {}, {}}},
        {.name = "a dodge still lands, without the buff",
         .prepare = [](Fighter& a, Fighter&) { a.attribs[EPA::DODGE] = 1000; },
         .hurts = {{R::DODGE}, {R::NORMAL}, {}},
         .buffs = {{}, {5}, {}, {}}},
        {.name = "a unit that cannot be hurt is not hit",
         .prepare = [](Fighter& a, Fighter&) { a.ActionStatus()->CanHurt(false); },
         .hurts = {{}, {R::NORMAL}, {}},
         .buffs = {{}, {5}, {}, {}}},
        {.name = "dead units are skipped",
         .prepare = [](Fighter&, Fighter& b) { b.OnDead(); },
         .hurts = {{R::NORMAL}, {}, {}},
         .buffs = {{5}, {}, {}, {}}},
        {.name = "friend race strikes friends",
         .race = game::Data::ERace::FRIEND,
         .hurts = {{}, {}, {R::NORMAL}},
         .buffs = {{}, {}, {5}, {}}},
        {.name = "self race buffs the attacker only",
         .race = game::Data::ERace::SELF,
         .hitCount = 3,
         .hurts = {{}, {}, {}},
         .buffs = {{}, {}, {}, {5, 5, 5}}},
        {.name = "a pass limit of 2 over five ticks",
         .hitCount = 5,
         .passNum = 2,
         .hurts = {{R::NORMAL, R::NORMAL}, {R::NORMAL, R::NORMAL}, {}},
         .buffs = {{5, 5}, {5, 5}, {}, {}}},
        {.name = "one check strikes past the hit limit, then no more ticks",
         .hitCount = 5,
         .maxHitCount = 1,
         .maxCountOuteDate = false,
         .hurts = {{R::NORMAL}, {R::NORMAL}, {}},
         .buffs = {{5}, {5}, {}, {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fighter& attacker = MakeFighter({0, 0, -6}, EUnitCamp::FRIEND);
        attacker.attribs[EPA::DAMAGE] = 100;
        Fighter& a = MakeFighter({-0.6f, 0, 0}, EUnitCamp::ENEMY);
        Fighter& b = MakeFighter({0.6f, 0, 0}, EUnitCamp::ENEMY);
        Fighter& f = MakeFighter({0, 0, 0.8f}, EUnitCamp::FRIEND);
        Frame();
        if (row.prepare) row.prepare(a, b);
        AttackDef def = Sphere(500, {});
        // The definition holds its shape through a base pointer, hence the cast. 200 is the radius
        // of 2 m; the attacker 6 m away stays outside it. Each row makes its own shape, so the
        // change does not carry over.
        std::dynamic_pointer_cast<game::Data::FramSphere>(def.AttackType)->Radius = 200;
        def.Race = row.race;
        def.HitCount = row.hitCount;
        def.PassNum = row.passNum;
        def.MaxHitCount = row.maxHitCount;
        def.MaxCountOuteDate = row.maxCountOuteDate;
        def.BuffID = 5;
        game::HitDefinition* volume = game::HitDefinitionPoolManager::Instance().Spawn(def.FramType);
        ASSERT_NE(volume, nullptr);
        // The position is given outright, so the sphere sits over the units and not at the
        // attacker.
        volume->Bind(def, attacker, {0, 1, 0}, engine::Quaternion::Identity());
        RunTo(Now() + 1);
        const Fighter* struck[] = {&a, &b, &f};
        for (int i = 0; i < 3; ++i) {
            std::vector<ECombatResult> results;
            for (const auto& hurt : struck[i]->hurts) results.push_back(hurt.result);
            EXPECT_EQ(results, row.hurts[static_cast<std::size_t>(i)]) << "unit " << i;
            EXPECT_EQ(struck[i]->buffs, row.buffs[static_cast<std::size_t>(i)]) << "unit " << i;
        }
        EXPECT_EQ(attacker.buffs, row.buffs[3]);
        // The next row puts new fighters on the same spots. Without this the old ones would stand
        // inside its sphere and share its hits.
        for (Fighter* unit : {&attacker, &a, &b, &f}) world.Destroy(unit->SceneObject());
        Frame();
    }
}

// In frames of 0.1 s, three ticks fall due in each frame but are checked once, so 0.5 s gives 5
// hits instead of 15. A HitCount of -1 asks for the steady 30 a second, and a positive one for
// that many ticks in all.
TEST_F(HitVolumes, TicksAsATable) {
    // 30 ticks a second over 0.5 s are 15; a frame runs one check however many ticks fell due in it.
    struct Row {
        const char* name;
        int hitCount;
        double frame;
        std::size_t hurts;
    };
    for (const Row& row : {Row{"30 a second in frames of 1/60 s", -1, 1.0 / 60, 15},
                           Row{"30 a second in frames of 0.1 s", -1, 0.1, 5},
                           Row{"three ticks", 3, 1.0 / 60, 3}, Row{"no ticks", 0, 1.0 / 60, 0}}) {
        SCOPED_TRACE(row.name);
        Fighter& attacker = MakeFighter({0, 0, -6}, EUnitCamp::FRIEND);
        Fighter& enemy = MakeFighter({}, EUnitCamp::ENEMY);
        Frame();
        AttackDef def = Sphere(500, {});
        def.HitCount = row.hitCount;
        game::HitDefinitionPoolManager::Instance()
            .Spawn(def.FramType)
            ->Bind(def, attacker, {0, 1, 0}, engine::Quaternion::Identity());
        world.RunFor(1, row.frame);
        // One enemy stands in the sphere and has no hit limit, so its hits equal the checks that
        // ran.
        EXPECT_EQ(enemy.hurts.size(), row.hurts);
        // Both units go before the next row, which places its own at the same positions.
        for (Fighter* unit : {&attacker, &enemy}) world.Destroy(unit->SceneObject());
        Frame();
    }
}

TEST_F(HitVolumes, APhysicalVolumeFliesFromItsOwnersVelocity) {
    Fighter& owner = MakeFighter({}, EUnitCamp::FRIEND);
    // The volume starts at z 1.5 and takes over 6 m/s from its owner, so after 0.35 s it should be
    // near 3.6, well past the 2.5 checked below.
    owner.Velocity = {0, 4, 6};
    AttackDef def = Sphere(600, {});
    def.Physical = true;
    def.HitCollider = true;
    def.Force = {0, 100, 0};
    // Clear of the thrower's own body, as from its muzzle.
    game::HitDefinition& volume = *game::HitDefinitionPoolManager::Instance().Spawn(def.FramType);
    volume.Bind(def, owner, {0, 1, 1.5f}, engine::Quaternion::Identity());
    // Bind switches the flag off in the volume's own definition, although the one passed in has it
    // set.
    EXPECT_FALSE(volume.AttackDef().HitCollider) << "a thrown body ignores walls";
    RunTo(Now() + 0.35);
    EXPECT_GT(volume.transform().position().z, 2.5f);
    EXPECT_GT(volume.transform().position().y, 1.5f) << "the force adds to the owner's velocity";
    // 0.85 s have now passed since the launch, more than the 0.6 s duration.
    RunTo(Now() + 0.5);
    EXPECT_FALSE(volume.gameObject().activeSelf());
    EXPECT_TRUE(volume.gameObject().GetComponent<engine::Rigidbody>()->isKinematic())
        << "kinematic again in the pool";
}

TEST_F(HitVolumes, APetsHitIsReportedForItsHero) {
    Fighter& hero = MakeFighter({0, 0, -6}, EUnitCamp::FRIEND);
    Fighter& pet = MakeFighter({0, 0, -4}, EUnitCamp::FRIEND);
    // Makes the hero the owner behind the pet. The volume is bound to the pet, yet the hit and the
    // damage count must go to the hero.
    pet.ParentOwner(hero.shared_from_this());
    Fighter& enemy = MakeFighter({}, EUnitCamp::ENEMY);
    Frame();
    AttackDef def = Sphere(300, {});
    def.HitCount = 1;
    def.FixedDamage = 30;
    // With modulus 0 the random spread has nothing to act on, so the damage is exactly 30.
    def.Modulus = 0;
    game::HitDefinitionPoolManager::Instance()
        .Spawn(def.FramType)
        ->Bind(def, pet, {0, 1, 0}, engine::Quaternion::Identity());
    RunTo(Now() + 1);
    ASSERT_EQ(enemy.hurts.size(), 1u);
    EXPECT_EQ(enemy.hurts[0].attacker, &hero);
    EXPECT_EQ(enemy.hurts[0].damage, 30);
    EXPECT_EQ(hero.statistics, 30);
    EXPECT_EQ(pet.statistics, 0);
    // The link set above is taken back before the fixture is torn down.
    pet.ParentOwner(nullptr);
}

TEST_F(HitVolumes, BouncingAndReturningPathsTurnAtAWall) {
    // A wall turned by 45 degrees crosses the path 5 m ahead: a bounce goes off to -x, a return
    // comes back along -z. Without a range the data path runs straight on.
    engine::GameObject& wall = engine::GameObject::Create("Wall");
    wall.layer(engine::LayerMask::NameToLayer("Obstruct"));
    wall.transform().SetPositionAndRotation({0, 1, 5}, engine::Quaternion::Euler(0, 45, 0));
    wall.AddComponent<engine::BoxCollider>().size({10, 4, 0.2f});
    struct Row {
        const char* name;
        game::ESkillType skill;
        int range;
        engine::Vector3 end;
    };
    // The wall is 0.2 m thick. Turned by 45 degrees, its near face crosses the path 0.1 x 1.414 =
    // 0.141 m before the centre, at about 4.859. Of the 10 m path 5.141 m are left, so the bounce
    // ends at x -5.141 and the return at z 4.859 - 5.141 = -0.283.
    const float hitZ = 5 - 0.1f * 1.41421f;
    for (const Row& row :
         {Row{"bouncing", game::ESkillType::TanLiDanDao, 1000, {-(10 - hitZ), 0, hitZ}},
          Row{"returning", game::ESkillType::HuiXuanDanDao, 1000, {0, 0, hitZ - (10 - hitZ)}},
          Row{"bouncing without range", game::ESkillType::TanLiDanDao, 0, {0, 0, 10}},
          Row{"returning without range", game::ESkillType::HuiXuanDanDao, 0, {0, 0, 10}}}) {
        SCOPED_TRACE(row.name);
        Fighter& owner = MakeFighter({}, EUnitCamp::FRIEND);
        // The skill type is used as the skill id. The skill alone is not enough: with a range of 0
        // the path ignores the wall and ends at z 10.
        owner.skills = {static_cast<int>(row.skill)};
        owner.attribs[EPA::RANGE_BONUS] = row.range;
        game::HitDefinition& volume = Launch(Sphere(1000, {0, 1000}), owner);
        // The last place is noted while the volume is active, because its position once it is back
        // in the pool says nothing about the path. It may lie a frame short of the end, which the
        // tolerance of 0.5 m allows for.
        engine::Vector3 last = volume.transform().position();
        ASSERT_TRUE(Until(
            [&] {
                if (!volume.gameObject().activeSelf()) return true;
                last = volume.transform().position();
                return false;
            },
            3));
        EXPECT_NEAR(last.x, row.end.x, 0.5f);
        EXPECT_NEAR(last.z, row.end.z, 0.5f);
        // Removes this row's owner, as the next row starts its own at the same place. The wall
        // stays for all rows.
        world.Destroy(&owner.SceneObject()->transform().gameObject());
        Frame();
    }
}

// A definition in TriggerAttackDefs starts when its parent volume ends. The test runs the same
// pair twice, once with the owner destroyed halfway through the parent's 600 ms.
TEST_F(HitVolumes, ChainsStartOnlyWhileTheOwnerLives) {
    for (bool ownerDies : {false, true}) {
        SCOPED_TRACE(ownerDies ? "owner dies in flight" : "owner lives");
        Fighter& owner = MakeFighter({}, EUnitCamp::FRIEND);
        AttackDef def = Sphere(600, {});
        def.TriggerAttackDefs.push_back(Sphere(300, {}));
        game::HitDefinition& volume = Launch(def, owner);
        RunTo(Now() + 0.3);
        // At 0.3 s the parent is still running, so an end seen after the owner is gone comes from
        // its loss and not from the duration.
        ASSERT_FALSE(volume.OutofDate());
        if (ownerDies) world.Destroy(owner.SceneObject());
        Frames(3);
        if (ownerDies) {
            EXPECT_FALSE(volume.gameObject().activeSelf()) << "ends at its next running frame";
            EXPECT_EQ(Running(), 0) << "no chained volume for a gone owner";
            continue;
        }
        // Now at 0.8 s: the parent ended at 0.6 and the chained volume runs until 0.9, so exactly
        // one is active. Another 0.5 s later both are over.
        RunTo(Now() + 0.5);
        EXPECT_EQ(Running(), 1) << "the chain runs where its parent ended";
        RunTo(Now() + 0.5);
        EXPECT_EQ(Running(), 0);
        world.Destroy(owner.SceneObject());
        Frame();
    }
}

TEST_F(HitVolumes, PoolReusesPerShapeAndStartsAfreshInANewScene) {
    Fighter& owner = MakeFighter({}, EUnitCamp::FRIEND);
    auto& pool = game::HitDefinitionPoolManager::Instance();
    game::HitDefinition& cube = Launch(
        [] {
            // Starts from the sphere definition and swaps frame type and shape together, since the
            // two have to match.
            AttackDef def = Sphere(100, {});
            def.FramType = EHitDefnitionFrame::Cube;
            def.AttackType = std::make_shared<game::Data::FrameCuboid>();
            return def;
        }(),
        owner);
    game::HitDefinition& sphere = Launch(Sphere(100, {}), owner);
    EXPECT_NE(&cube, &sphere);
    RunTo(Now() + 0.5);
    // Both volumes ended after 0.1 s. The pool must give back the same objects, each for its own
    // shape.
    EXPECT_EQ(pool.Spawn(EHitDefnitionFrame::Cube), &cube) << "the ended box comes back";
    EXPECT_EQ(pool.Spawn(EHitDefnitionFrame::Sphere), &sphere);
    // The sphere was handed out by the line above and has not been returned, so a second request
    // needs another object.
    EXPECT_NE(pool.Spawn(EHitDefnitionFrame::Sphere), &sphere) << "a busy volume is not handed out twice";
    // No shape has the number 7, and the pool answers with null instead of a volume.
    EXPECT_EQ(pool.Spawn(static_cast<EHitDefnitionFrame>(7)), nullptr);

    // The references become false when their objects are destroyed. The plain references cube,
    // pool and owner dangle after the scene change and must not be used from there on.
    engine::Ref<game::HitDefinition> old(&cube);
    engine::Ref<game::HitDefinitionPoolManager> oldPool(&pool);
    world.ReplaceScene();
    Frame();
    EXPECT_FALSE(old) << "the old scene's volumes went with it";
    EXPECT_FALSE(oldPool);
    EXPECT_NE(game::HitDefinitionPoolManager::Instance().Spawn(EHitDefnitionFrame::Cube), nullptr);
    // The pool found by name must be the one that Instance returns, so the new scene has its own
    // pool object and not a leftover.
    EXPECT_EQ(engine::GameObject::Find(game::HitDefinitionPoolManager::kObjectName),
              &game::HitDefinitionPoolManager::Instance().gameObject());
}

// The switch is read when a volume is bound. The same pooled sphere is bound three times, with the
// switch off, on and on again, and must carry 0, 1 and again 1 drawing.
TEST_F(HitVolumes, TheDebugSwitchDrawsEachBoundVolumeOnce) {
    Fighter& owner = MakeFighter({}, EUnitCamp::FRIEND);
    auto drawings = [](game::HitDefinition& volume) {
        int n = 0;
        for (engine::Transform* child : volume.transform().children())
            n += child->gameObject().name().find("Show") != std::string::npos &&
                 !child->gameObject().IsDestroying();
        return n;
    };
    game::HitDefinition& unseen = Launch(Sphere(100, {}), owner);
    EXPECT_EQ(drawings(unseen), 0) << "switch off";
    RunTo(Now() + 0.5);

    game::ActionHelper::ShowAttackFrame(true);
    game::HitDefinition& seen = Launch(Sphere(100, {}), owner);
    EXPECT_EQ(&seen, &unseen) << "the pooled sphere again";
    EXPECT_EQ(drawings(seen), 1);
    RunTo(Now() + 0.5);
    // The sphere comes back from the pool after a binding that drew it. If the old drawing were
    // kept, the count would be 2.
    game::HitDefinition& again = Launch(Sphere(100, {}), owner);
    Frame();
    EXPECT_EQ(drawings(again), 1) << "the last binding's drawing replaced";
}

}  // namespace
