// [ui][lobby] The own player card: a new name and a picked avatar are saved on the game server and
// the lobby shows them, whether the card was bound to the cached account or to a fetched copy of it;
// an empty name is refused on the card itself.
#include <gtest/gtest.h>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "src/net/PlayerDataManager.h"
#include "src/records/UserAttrib.h"
#include "src/scene/GlobalScript.h"
#include "src/ui/framework/MessageTipWnd.h"
#include "src/ui/lobby/AvatarWnd.h"
#include "src/ui/lobby/UserInfoWnd.h"

namespace {

using namespace tumbleroo::test;

constexpr const char* kName = "UserInfoWnd/Root/Image/PlayerInfo/Info/InputFieldName";
constexpr const char* kMenuName = "InGameMainWnd/Root/ButtonUserInfo/TextName";

std::string Erase(const std::string& typed) {
    std::string keys;
    for (std::size_t i = 0; i < typed.size(); ++i) keys += '\b';
    return keys;
}

game::UserAttrib Cached(engine::World& world) {
    return LobbyClients::In(world, [] {
        auto attrib = game::PlayerDataManager::Instance().UserAttrib();
        return attrib ? *attrib : game::UserAttrib{};
    });
}

TEST(PlayerCard, TheOwnCardSavesItsNameAndAvatarAndTheLobbyShowsThem) {
    LobbyClients c;
    engine::World& world = c.Launch("cara");
    ASSERT_TRUE(c.Register(world, "cara", "cara-secret"));
    c.Kill("cara");
    engine::World& back = c.Launch("cara");
    ASSERT_TRUE(c.LogInRemembered(back));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::InGameMainWnd>(back); }));
    EXPECT_TRUE(c.RunUntil([&] { return LobbyClients::TextAt(back, kMenuName) == "cara"; }));

    // From the main menu: a picked avatar and a new name.
    ASSERT_TRUE(c.Click(back, "InGameMainWnd/Root/ButtonUserInfo"));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::UserInfoWnd>(back); }));
    c.Frame();
    EXPECT_EQ(LobbyClients::InputText(back, kName), "cara");
    EXPECT_TRUE(LobbyClients::Active(back, "UserInfoWnd/Root/Image/PlayerInfo/Info/ButtonAvatar/ImagePoint"));
    ASSERT_TRUE(c.Click(back, "UserInfoWnd/Root/Image/PlayerInfo/Info/ButtonAvatar"));
    const std::string item = "AvatarWnd/Root/Image/ScrollView/Viewport/Content/Avatar_3";
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Active(back, item); }));
    EXPECT_FALSE(LobbyClients::Open<game::UserInfoWnd>(back));
    ASSERT_TRUE(c.Click(back, item));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::UserInfoWnd>(back); }));
    EXPECT_FALSE(
        LobbyClients::Active(back, "UserInfoWnd/Root/Image/PlayerInfo/Info/ButtonAvatar/ImagePoint"));
    ASSERT_TRUE(c.Type(back, kName, Erase("cara") + "袋鼠"));

    // An empty name stays on the card.
    ASSERT_TRUE(c.Type(back, kName, Erase("袋鼠")));
    ASSERT_TRUE(c.Click(back, "UserInfoWnd/Root/Image/ButtonClose"));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::MessageTipWnd>(back); }));
    EXPECT_TRUE(LobbyClients::Open<game::UserInfoWnd>(back));
    ASSERT_TRUE(c.Type(back, kName, "袋鼠"));
    ASSERT_TRUE(c.Click(back, "UserInfoWnd/Root/Image/ButtonClose"));
    ASSERT_TRUE(c.RunUntil(
        [&] { return !LobbyClients::Open<game::UserInfoWnd>(back) && LobbyClients::Settled(back); }));
    EXPECT_EQ(LobbyClients::TextAt(back, kMenuName), "袋鼠");
    EXPECT_EQ(Cached(back).Name, "袋鼠");
    EXPECT_EQ(Cached(back).Avatar, "Avatar_3");
    EXPECT_EQ(LobbyClients::In(back, [&] { return back.Get<engine::Settings>().GetInt("AvatarPoint"); }), 1);

    // Bound to a fetched copy of the account, the card still saves into the cache.
    LobbyClients::In(back, [] {
        auto copy = std::make_shared<game::PlayerData>(
            game::GlobalScript::DeepCopy(*game::PlayerDataManager::Instance().Data()));
        game::UserInfoWnd::OpenCard(copy);
        return 0;
    });
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::UserInfoWnd>(back); }));
    ASSERT_TRUE(c.Type(back, kName, Erase("袋鼠") + "Roo"));
    ASSERT_TRUE(c.Click(back, "UserInfoWnd/Root/Image/ButtonClose"));
    ASSERT_TRUE(c.RunUntil(
        [&] { return !LobbyClients::Open<game::UserInfoWnd>(back) && LobbyClients::Settled(back); }));
    EXPECT_EQ(Cached(back).Name, "Roo");
    EXPECT_EQ(Cached(back).Avatar, "Avatar_3");
    EXPECT_EQ(LobbyClients::TextAt(back, kMenuName), "Roo");

    // The server kept it: the next start shows it.
    c.Kill("cara");
    engine::World& again = c.Launch("cara");
    ASSERT_TRUE(c.LogInRemembered(again));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::InGameMainWnd>(again); }));
    EXPECT_TRUE(c.RunUntil([&] { return LobbyClients::TextAt(again, kMenuName) == "Roo"; }));
    EXPECT_EQ(Cached(again).Avatar, "Avatar_3");
}

}  // namespace
