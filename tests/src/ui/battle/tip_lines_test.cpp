// [ui][battle] The goal line's countdown and the battle tip line that every part reaches through
// UIHelper.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "src/ui/battle/FightTipModeWnd.h"
#include "src/ui/battle/FightTipWnd.h"
#include "src/ui/framework/UIHelper.h"
#include "src/ui/framework/Window.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using game::Window;

// The windows need the mounted assets and a window root before they can open, so both are set up
// in the constructor.
class TipLines : public tumbleroo::test::ClientFixture {
protected:
    TipLines() {
        Mount();
        MakeWindowRoot();
    }
    // Nothing is checked for null on the way, so the window must already be open and the path must
    // lead to an object with a Text.
    template <class W>
    std::string Text(const char* path) {
        return Window<W>::Instance()
            ->transform()
            .Find(path)
            ->gameObject()
            .template GetComponent<engine::Text>()
            ->text;
    }
};

TEST_F(TipLines, TheLatestTipOfASecondIsShown) {
    game::UIHelper::SetFightTip("拾取了加速");
    // Both tips are set before the window exists, so the text must come from the latest request
    // and not from the one that started the opening.
    game::UIHelper::SetFightTip("拾取了护盾");
    ASSERT_TRUE(Until([] { return Window<game::FightTipWnd>::Exist(); }));
    world.RunFor(0.1);
    EXPECT_EQ(Text<game::FightTipWnd>("Root/ItemControl/TextDesc"), "拾取了护盾");
}

TEST_F(TipLines, TheCountdownEndsWithTheStart) {
    auto open = Window<game::FightTipModeWnd>::Open();
    ASSERT_TRUE(Until([&] { return open.IsDone(); }));
    auto* goal = Window<game::FightTipModeWnd>::Instance();
    // The colour markup must reach the Text unchanged.
    goal->BindDesc("目标: 收集<color=#FF0000>10点水晶</color>");
    EXPECT_EQ(Text<game::FightTipModeWnd>("Root/TextDesc"), "目标: 收集<color=#FF0000>10点水晶</color>");
    // Zero and anything below it show the start word, so a countdown that overshoots never
    // displays a negative number.
    const std::vector<std::pair<int, std::string>> cases = {{10, "10"}, {1, "1"}, {0, "开始"}, {-3, "开始"}};
    for (const auto& [left, shown] : cases) {
        goal->BindLeftTime(left);
        EXPECT_EQ(Text<game::FightTipModeWnd>("Root/TextTime"), shown) << left;
    }
}

}  // namespace
