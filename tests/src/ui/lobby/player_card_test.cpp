// [ui][lobby] The player card. The own card: a new name and a picked avatar are saved on the game
// server and the lobby shows them, whether the card was bound to the cached account or to a fetched
// copy of it; an empty name is refused on the card itself. Another player's card: collections and
// stars, nothing to edit, nothing sent.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "engine/ui/InputField.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/Inventory.h"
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

bool Interactable(engine::World& world, const char* path) {
    return LobbyClients::In(world, [&] {
        engine::GameObject* go = engine::ui::FindByPath(world, path);
        auto* field = go ? go->GetComponent<engine::InputField>() : nullptr;
        return field && field->interactable();
    });
}

TEST(PlayerCard, TheOwnCardSavesItsNameAndAvatarAndTheLobbyShowsThem) {
    LobbyClients c;
    engine::World* backPlayer = c.NewPlayerInLobby("cara");
    ASSERT_TRUE(backPlayer);
    engine::World& back = *backPlayer;
    ASSERT_FALSE(HasFailure());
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
    // A drawn name is one of the table's; the player types its own over it.
    ASSERT_TRUE(c.Click(back, "UserInfoWnd/Root/Image/PlayerInfo/Info/ButtonRandom"));
    const std::string drawn = LobbyClients::InputText(back, kName);
    const std::vector<std::string> names{"快乐袋鼠", "飞天刺猬", "机智狐獴", "瞌睡考拉", "勇敢小猫"};
    EXPECT_NE(std::find(names.begin(), names.end(), drawn), names.end()) << drawn;
    ASSERT_TRUE(c.Type(back, kName, Erase(drawn) + "袋鼠"));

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

// Someone else's card, as the chat, the rankings and the result windows open it.
TEST(PlayerCard, AnotherPlayersCardShowsTheirCollectionAndStarsAndEditsNothing) {
    LobbyClients c;
    engine::World* danPlayer = c.NewPlayerInLobby("dan");
    ASSERT_TRUE(danPlayer);
    engine::World& dan = *danPlayer;
    ASSERT_FALSE(HasFailure());
    auto other = std::make_shared<game::PlayerData>();
    other->UserID = 999999;
    other->Attrib->Name = "eve";
    other->Attrib->Avatar = "Avatar_1";
    int id = 0;
    for (int baseID : {1001, 1003, 7001, 4242}) {  // two heroes, a cloak, something no shop sells
        auto item = std::make_shared<game::Item>();
        item->ID = ++id;
        item->BaseID = baseID;
        other->Packages->BackPack->Items.InsertOrAssign(item->ID, item);
    }
    auto record = std::make_shared<game::PveRecordData>();
    record->ID = kPvELevel;
    record->Targets = {1, 3};
    other->PveRecords->List.InsertOrAssign(kPvELevel, record);
    LobbyClients::In(dan, [&] {
        game::UserInfoWnd::OpenCard(other);
        return 0;
    });
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::UserInfoWnd>(dan); }));
    c.Frame();
    EXPECT_EQ(LobbyClients::InputText(dan, kName), "eve");
    EXPECT_FALSE(Interactable(dan, kName));
    EXPECT_FALSE(LobbyClients::Active(dan, "UserInfoWnd/Root/Image/PlayerInfo/Info/ButtonRandom"));
    ASSERT_TRUE(c.Click(dan, "UserInfoWnd/Root/Image/PlayerInfo/Info/ButtonAvatar"));
    c.RunSeconds(1);
    EXPECT_FALSE(LobbyClients::Open<game::AvatarWnd>(dan));
    EXPECT_EQ(LobbyClients::In(dan, [&] { return dan.Get<engine::Settings>().GetInt("AvatarPoint"); }), 0);

    ASSERT_TRUE(c.Click(dan, "UserInfoWnd/Root/Image/Tabs/ToggleGameInfo"));
    const std::string grid = "UserInfoWnd/Root/Image/GameInfo/Grid/";
    EXPECT_EQ(LobbyClients::TextAt(dan, grid + "Hero/TextCount"), "2");
    EXPECT_EQ(LobbyClients::TextAt(dan, grid + "Skin/TextCount"), "0");
    EXPECT_EQ(LobbyClients::TextAt(dan, grid + "Pet/TextCount"), "0");
    EXPECT_EQ(LobbyClients::TextAt(dan, grid + "Cloak/TextCount"), "1");

    ASSERT_TRUE(c.Click(dan, "UserInfoWnd/Root/Image/Tabs/TogglePveInfo"));
    const std::string level = "UserInfoWnd/Root/Image/PveInfo/Grid/" + std::to_string(kPvELevel);
    EXPECT_EQ(LobbyClients::TextAt(dan, level + "/TextName"), "森林入口");
    for (auto [star, full] :
         {std::pair{"Star1", true}, std::pair{"Star2", false}, std::pair{"Star3", true}}) {
        EXPECT_EQ(LobbyClients::Active(dan, level + "/Target/" + star + "/ImageFull"), full) << star;
        EXPECT_EQ(LobbyClients::Active(dan, level + "/Target/" + star + "/ImageEmpty"), !full) << star;
    }

    // Closing sends nothing: the card goes at once and the account keeps its own name.
    ASSERT_TRUE(c.Click(dan, "UserInfoWnd/Root/Image/ButtonClose"));
    c.Frame();
    EXPECT_FALSE(LobbyClients::Open<game::UserInfoWnd>(dan));
    EXPECT_EQ(Cached(dan).Name, "dan");
}

}  // namespace
