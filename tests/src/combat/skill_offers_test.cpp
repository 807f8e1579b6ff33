// [Combat][MathUtility] The three skill offers of a level-up: the weapon tier, the path skills that
// exclude each other, the next level of a held skill, and weights of 0.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"
#include "src/core/MathUtility.h"
#include "src/records/rows/SkillBase.h"
#include "tests/src/combat/BuffTestUnit.h"
#include "tests/src/data/TableTestSupport.h"
#include "tests/support/WorldFixture.h"

namespace {

using tumbleroo::test::BuffTestUnit;

// The first digits follow no rule the tests rely on; what counts is the type each id gets in the
// table below: 3 for the two weapon skills, 2 for kSub and 1 for the others.
constexpr int kWeaponA = 5001, kWeaponB = 5002, kPlain = 2001, kCurved = 3002, kPierce = 3000, kSub = 4001,
              kWeightless = 6001;

// Random is the weight of the draw, so kPierce with 5 has half the weight of the rows with 10.
game::SkillBase Row(int id, int type, int level, int random) {
    game::SkillBase row;
    row.ID = id;
    row.Type = type;
    row.Level = level;
    row.Random = random;
    return row;
}

class SkillOffers : public tumbleroo::test::WorldFixture {
protected:
    SkillOffers() {
        folder.WriteTable<game::SkillBase>(
            "SkillBase",
            {Row(kWeaponA, 3, 1, 10), Row(kWeaponB, 3, 1, 10), Row(kPlain, 1, 1, 10), Row(kPlain, 1, 2, 10),
             Row(kPlain, 1, 3, 10), Row(kCurved, 1, 1, 10), Row(kPierce, 1, 1, 5), Row(kSub, 2, 1, 10),
             Row(kWeightless, 1, 1, 0)},
            1);
        world.Get<engine::Resources>().Mount(folder.Root());
        world.Get<engine::Random>().Seed(9);
        // Level 0 lies below the first weapon tier at level 1, which keeps weapon rows out of the
        // tests that leave the level alone.
        hero.level = 0;
    }
    // The offers as (id, level), empty entries as (0, 0).
    std::vector<std::pair<int, int>> Offers() {
        auto offers = game::MathUtility::GetRandomSkillBase(&hero);
        EXPECT_TRUE(offers);
        std::vector<std::pair<int, int>> out;
        for (const game::SkillBase* row : *offers) out.emplace_back(row ? row->ID : 0, row ? row->Level : 0);
        return out;
    }

    tumbleroo::test::ContentFolder folder;
    BuffTestUnit hero;
};

// A null player gives no list at all, unlike a real hero whose candidates run out, who gets a list
// with empty entries.
TEST_F(SkillOffers, NoPlayerNoOffers) {
    EXPECT_FALSE(game::MathUtility::GetRandomSkillBase(nullptr));
    EXPECT_EQ(game::MathUtility::GetRandomWeaponSkillBase(nullptr), nullptr);
}

// Weapon offers open at levels 1, 5, 10 and 15, and the number already held is set against the
// tiers reached. At level 9 two tiers are reached, so holding two gives no offer; level 10 opens
// the third. Level 20 opens no fifth.
TEST_F(SkillOffers, WeaponOfferFollowsTheTiersReached) {
    struct Tier {
        int level;
        int held;
        bool offered;
    };
    for (const Tier& t : {Tier{1, 0, true}, Tier{4, 0, true}, Tier{4, 1, false}, Tier{5, 1, true},
                          Tier{9, 2, false}, Tier{10, 2, true}, Tier{15, 3, true}, Tier{20, 4, false}}) {
        SCOPED_TRACE(testing::Message() << "level " << t.level << " holding " << t.held);
        hero.level = t.level;
        // The count of type 3 skills is set apart from the skills map, so a case can hold three
        // weapons by count while the map names only kWeaponA and kWeaponB stays free to be
        // offered.
        hero.typeCounts = {{3, t.held}};
        hero.skills.clear();
        if (t.held > 0) hero.skills[kWeaponA] = 1;
        const auto offers = Offers();
        if (!t.offered) {
            EXPECT_NE(offers[0].first, kWeaponA);
            EXPECT_NE(offers[0].first, kWeaponB);
            continue;
        }
        if (t.held > 0)
            EXPECT_EQ(offers[0].first, kWeaponB) << "a held weapon skill is not offered";
        else
            EXPECT_TRUE(offers[0].first == kWeaponA || offers[0].first == kWeaponB);
    }
}

TEST_F(SkillOffers, FreshHeroGetsThreeDifferentFirstLevels) {
    for (int seed = 1; seed <= 10; ++seed) {
        world.Get<engine::Random>().Seed(seed);
        std::set<int> ids;
        for (auto [id, level] : Offers()) {
            EXPECT_EQ(level, 1) << id;
            EXPECT_NE(id, kWeightless) << "a weight of 0 is never drawn";
            EXPECT_NE(id, kWeaponA);
            ids.insert(id);
        }
        // The draw takes three out of four candidates: kPlain, kCurved, kPierce and kSub. A single
        // empty entry would still add the id 0 to this set, but its level 0 fails the check in the
        // loop.
        EXPECT_EQ(ids.size(), 3u) << "no empty entry and no skill twice";
    }
}

TEST_F(SkillOffers, HeldSkillsAndPathSkills) {
    // A path skill excludes the others; a skill held at level 2 comes as its level 3; with both the
    // main and the sub skill set, no sub skill.
    hero.skills = {{kCurved, 1}, {kPlain, 2}};
    hero.mainAndSub = true;
    // Only one candidate is left: kCurved has no level 2 row and shuts out kPierce, mainAndSub
    // shuts out kSub, and kWeightless has no weight. The other two entries stay empty instead of
    // repeating kPlain.
    EXPECT_EQ(Offers(), (std::vector<std::pair<int, int>>{{kPlain, 3}, {0, 0}, {0, 0}}));
    hero.skills = {{kPlain, 3}};
    hero.mainAndSub = false;
    for (auto [id, level] : Offers()) EXPECT_NE(id, kPlain) << "held at its highest level";
}

}  // namespace
