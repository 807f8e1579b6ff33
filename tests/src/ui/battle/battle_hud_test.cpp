// The battle HUD's lines, weapon slots, buffs and buttons.
#include <gtest/gtest.h>

#include "src/combat/BuffManager.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/data/ItemTables.h"
#include "src/data/UnitTables.h"
#include "src/ui/battle/HudText.h"
#include "src/ui/battle/MatchHooks.h"
#include "src/ui/framework/OptionsWnd.h"
#include "src/units/WeaponBase.h"
#include "tests/src/ui/battle/BattleHudFixture.h"

namespace {

using game::HudText;

// Tests the HUD's wording and its window separately. The HudText cases compare exact rich text
// strings and need no world, while the window cases bind values to an open HUD and read back its
// texts, toggles and object states, or click it and look at the hero's recorded calls. The mode
// badges depend on RunningMode in the current world, which has to be set before the HUD opens.
TEST(HudTextFormats, InfoLineColoursASlowPing) {
    struct Case {
        int ping, kills, deaths, assists;
        const char* text;
    } cases[] = {
        {0, 0, 0, 0, "延迟:<color=#FFFFFF>0</color>   击杀:0 死亡:0 助攻:0"},
        {100, 3, 1, 2, "延迟:<color=#FFFFFF>100</color>   击杀:3 死亡:1 助攻:2"},
        {101, 12, 0, 7, "延迟:<color=#FF0000>101</color>   击杀:12 死亡:0 助攻:7"},
    };
    for (const Case& c : cases) EXPECT_EQ(HudText::Info(c.ping, c.kills, c.deaths, c.assists), c.text);
}

// Red starts at zero and below. A negative clip is printed as it stands, not clamped to 0.
TEST(HudTextFormats, ClipLineIsRedWhenEmpty) {
    struct Case {
        int clip, maxClip;
        const char* text;
    } cases[] = {
        {0, 30, "<color=#FF0000FF>0</color>\n\n30"},
        {-1, 30, "<color=#FF0000FF>-1</color>\n\n30"},
        {1, 30, "<color=#FFFFFFFF>1</color>\n\n30"},
        {30, 30, "<color=#FFFFFFFF>30</color>\n\n30"},
    };
    for (const Case& c : cases) EXPECT_EQ(HudText::Clip(c.clip, c.maxClip), c.text);
}

// 1 of 8 is 12.5 and shows 13, where rounding halves to even would give 12. 199 of 200 is 99.5, so
// 100% can appear before the level is full. A maximum of 0 gives 0% instead of a division by zero.
TEST(HudTextFormats, ExperienceRoundsHalvesAwayFromZero) {
    struct Case {
        int level, cur, max;
        const char* text;
    } cases[] = {
        {1, 0, 100, "Lv.1   Exp.0%"},     {3, 1, 8, "Lv.3   Exp.13%"},                               // 12.5
        {2, 1, 3, "Lv.2   Exp.33%"},      {2, 2, 3, "Lv.2   Exp.67%"}, {4, 3, 8, "Lv.4   Exp.38%"},  // 37.5
        {5, 1, 200, "Lv.5   Exp.1%"},                                                                // 0.5
        {9, 199, 200, "Lv.9   Exp.100%"},                                                            // 99.5
        {7, 5, 0, "Lv.7   Exp.0%"},
    };
    for (const Case& c : cases) EXPECT_EQ(HudText::Exp(c.level, c.cur, c.max), c.text);
}

TEST(HudTextFormats, NumbersInTheirShortestForm) {
    struct Case {
        float value;
        // The products are float results: 8 * 0.8f must print as 6.4 without trailing float
        // digits, and 10 * 0.8f rounds to exactly 8, printed without a decimal point.
        const char* text;
    } cases[] = {{8, "8"}, {8 * 0.8f, "6.4"}, {0, "0"}, {10 * 0.8f, "8"}, {2.5f, "2.5"}};
    for (const Case& c : cases) EXPECT_EQ(HudText::Number(c.value), c.text);
}

// The mode a test runs, answered in place of the level classes.
struct RunningMode {
    game::EMatchMode mode = game::EMatchMode::Other;
};
// Filling the hook in a static initialiser puts it in place before any test runs. The lambda looks
// the mode up on every call, so a test changes it just by writing to its own world.
const bool kMode =
    game::MatchHooks::Mode().Fill([] { return engine::World::Current().Get<RunningMode>().mode; });

class BattleHud : public tumbleroo::test::BattleHudFixture {
protected:
    void SetUp() override { hud = &OpenHud(); }
    // Takes the prefab named after the item id from the pool, parents it to the hero's hand slot
    // and assigns its item row by hand, since the slot's name text and the recorded SetWeapon id
    // come from that row.
    game::WeaponBase& Weapon(int id) {
        engine::Transform* model = game::PoolPrefabHelper::SpawnPrefab(
            "Weapon_" + std::to_string(id), *body->transform().Find("WeaponSlot_Hand"));
        auto* weapon = model->gameObject().GetComponent<game::WeaponBase>();
        weapon->ItemBase(game::ItemBaseManager::Instance().GetItem(id));
        return *weapon;
    }
    game::FightMainWnd* hud = nullptr;
};

// Unlike BattleHud, this fixture opens nothing in SetUp, because each mode must be written before
// its own OpenHud.
class ModeBadges : public tumbleroo::test::BattleHudFixture {};

TEST_F(ModeBadges, TheRunningModesBadgeAndTheQuitButtonOnlyInTheFreeForAll) {
    using game::EMatchMode;
    const char* badges[] = {"Root/ImageTurbulence", "Root/ImageBounty", "Root/ImageCrystal",
                            "Root/ImageOccupied", "Root/ImagePvE"};
    const EMatchMode modes[] = {EMatchMode::Turbulence, EMatchMode::Bounty, EMatchMode::Crystal,
                                EMatchMode::Carry, EMatchMode::PvE};
    // The two arrays are parallel: badge m belongs to mode m, so exactly one badge may show on
    // each pass. Index 0 is the free-for-all, the one mode with a quit button.
    for (int m = 0; m < 5; ++m) {
        world.Get<RunningMode>().mode = modes[m];
        OpenHud();
        for (int b = 0; b < 5; ++b) EXPECT_EQ(Shown(badges[b]), b == m) << m << " " << badges[b];
        EXPECT_EQ(Shown("Root/ButtonQuit"), m == 0) << m;
    }
}

TEST_F(BattleHud, WeaponSlotsShowTheClipsAndReloadOrSwitch) {
    game::WeaponBase& main = Weapon(5001);
    main.IsSelect = true;
    main.Clip(0);
    hero->MainWeapon(&main);
    // The hero's slots and the clip are set first, because the window shows what this call finds
    // there.
    hud->BindWeaponInfo();
    const std::string slot = "Root/Weapons/WeaponMain/ToggleMain";
    EXPECT_TRUE(Shown(slot));
    // The expected text is built from the weapon's own MaxClip, so a change of the weapon's data
    // does not break the test.
    EXPECT_EQ(Find<engine::Text>(slot + "/TextClip")->text, HudText::Clip(0, main.MaxClip()));
    EXPECT_EQ(Find<engine::Text>(slot + "/TextName")->text, main.ItemBase()->Name);
    EXPECT_TRUE(Find<engine::Toggle>(slot)->isOn());
    EXPECT_FALSE(Shown("Root/Weapons/WeaponSub/ToggleSub")) << "no sub weapon";

    engine::ui::Click(world, Hud("Root/Weapons/WeaponSub"));
    EXPECT_TRUE(hero->calls.empty()) << "an empty slot does nothing";
    engine::ui::Click(world, Hud("Root/Weapons/WeaponMain"));
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"ReloadWeapon"}));

    // The sub weapon is left unselected, so tapping its slot asks for a switch, where tapping the
    // selected main slot asked for a reload.
    game::WeaponBase& sub = Weapon(5004);
    hero->SubWeapon(&sub);
    hud->BindWeaponInfo();
    EXPECT_TRUE(Shown("Root/Weapons/WeaponSub/ToggleSub"));
    EXPECT_FALSE(Find<engine::Toggle>("Root/Weapons/WeaponSub/ToggleSub")->isOn());
    engine::ui::Click(world, Hud("Root/Weapons/WeaponSub"));
    EXPECT_EQ(hero->calls.back(), "SetWeapon 5004");
}

TEST_F(BattleHud, TheExperienceLineAndBar) {
    hud->BindPlayerExp(3, 1, 8);
    EXPECT_EQ(Find<engine::Text>("Root/TextExp")->text, "Lv.3   Exp.13%");
    // The bar keeps the unrounded 1 / 8 = 0.125 while the text shows 13%.
    EXPECT_FLOAT_EQ(Find<engine::Slider>("Root/SliderExp")->value(), 0.125f);
}

TEST_F(BattleHud, ShownBuffsGetAnItemThatHidesWhenTheyEndAndComesBack) {
    game::BuffManager& buffs = *hero->BuffManager();
    buffs.AddBuff(1);     // 5 s, shown
    buffs.AddBuff(3012);  // never shown
    // Calling the once-a-second refresh directly spares the test from waiting for the HUD's own
    // tick.
    hud->RepeatingSecond();
    Frames(2);
    EXPECT_TRUE(Shown("Root/GridBuff/1"));
    EXPECT_EQ(Find<engine::Text>("Root/GridBuff/1/TextName")->text, "加速");
    EXPECT_EQ(Object("Root/GridBuff/3012"), nullptr);
    EXPECT_FALSE(Shown("Root/GridBuff/BuffControl"));

    RunTo(Now() + 6);
    hud->RepeatingSecond();
    Frames(2);
    // Shown is also false for a missing object, so existence is asserted first to prove that the
    // item was hidden and not destroyed.
    ASSERT_NE(Object("Root/GridBuff/1"), nullptr);
    EXPECT_FALSE(Shown("Root/GridBuff/1")) << "the ended buff's item stays, hidden";
    buffs.AddBuff(1);
    hud->RepeatingSecond();
    Frames(2);
    EXPECT_TRUE(Shown("Root/GridBuff/1"));
    int items = 0;
    // A path lookup yields a single object and would not reveal a second item of the same name, so
    // the children are counted.
    for (engine::Transform* child : Object("Root/GridBuff")->transform().children())
        items += child->gameObject().name() == "1" ? 1 : 0;
    EXPECT_EQ(items, 1) << "the returning buff reuses its item";
}

TEST_F(BattleHud, TheInfoLineWithoutARoomCountsNothing) {
    hud->CheckInfo();
    EXPECT_EQ(Find<engine::Text>("Root/TextInfo")->text, HudText::Info(0, 0, 0, 0));
}

TEST_F(BattleHud, TheEmoteAndSettingsButtons) {
    engine::ui::Click(world, Hud("Root/ButtonEmo"));
    EXPECT_EQ(hero->calls, (std::vector<std::string>{"UseEmo 1 -1"}));
    engine::ui::Click(world, Hud("Root/ButtonOptions"));
    // The options window opens over several frames, so the test waits for it instead of checking
    // right after the click.
    EXPECT_TRUE(Until([] { return game::Window<game::OptionsWnd>::Exist(); }));
    EXPECT_FALSE(Shown("Root/ButtonQuit")) << "no free-for-all runs";
}

}  // namespace
