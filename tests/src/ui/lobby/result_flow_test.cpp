// [ui][battle] The end of a ranked team match as the players live it: each client's result window
// reports to the game server from the lobby, shows its own rewards and the same scoreboard, opens
// another player's card, and its close button leads back to the lobby; a report that cannot be made
// or that the server refuses still leads back, with the error shown.
#include <gtest/gtest.h>

#include <map>

#include "tests/src/ui/lobby/LobbyClients.h"

#include "engine/proto/Codec.h"
#include "engine/ui/Image.h"
#include "src/core/LevelHooks.h"
#include "src/net/PlayerDataManager.h"
#include "src/records/UserAttrib.h"
#include "src/ui/battle/FightTeamBountyWnd.h"
#include "src/ui/framework/ErrorWnd.h"
#include "src/ui/lobby/UserInfoWnd.h"
#include "src/units/Unit.h"
#include "src/units/UnitInfo.h"
#include "src/units/UnitManager.h"

namespace {

using namespace tumbleroo::test;

constexpr int kSecondHero = 2;
constexpr const char* kWnd = "FightTeamBountyWnd";

std::string At(const std::string& path) {
    return std::string(kWnd) + "/" + path;
}

// The row the player's client publishes in the room, named after its account.
// The player's hero stops publishing its own row once a second.
void Silence(engine::World& world) {
    LobbyClients::In(world, [] {
        if (const auto& hero = game::UnitManager::Instance().LocalPlayer())
            if (game::UnitInfo* info = hero->UnitInfo()) info->CancelInvoke("RepeatingSecond");
    });
}

// The hero stops publishing, and the row it may have published already is taken back.
void Unpublish(engine::World& world) {
    Silence(world);
    LobbyClients::In(world, [&] {
        auto& client = LobbyClients::Client(world);
        return client.SetRoomProperties({{client.Nickname() + "Rank", engine::net::Value()}});
    });
}

// The row stands for what the player's hero would publish.
void Publish(engine::World& world, game::RankData row) {
    Silence(world);
    LobbyClients::In(world, [&] {
        auto& client = LobbyClients::Client(world);
        row.Account = row.Name = client.Nickname();
        const std::string bytes = engine::proto::Encode(row);
        return client.SetRoomProperties({{client.Nickname() + "Rank", engine::net::Value(engine::net::Bytes(
                                                                          bytes.begin(), bytes.end()))}});
    });
}

game::RankData Score(std::int32_t fraction, std::int32_t kills, std::int32_t assists, const char* avatar) {
    game::RankData row;
    row.Fraction = fraction;
    row.KillerCount = kills;
    row.AssistsCount = assists;
    row.DeadCount = 1;
    row.Avatar = avatar;
    row.Flags = "Flag_US";
    return row;
}

int TeamOf(engine::World& world) {
    return LobbyClients::In(world, [&] {
        auto& client = LobbyClients::Client(world);
        const auto& props = client.CurrentRoom()->properties;
        auto it = props.find(client.Nickname() + "Team");
        const auto* team = it == props.end() ? nullptr : it->second.Get<std::uint8_t>();
        return team ? static_cast<int>(*team) : -1;
    });
}

// The room's master ends the started match with a winner, as the battle screen does.
void EndMatch(LobbyClients& c, engine::World& master, int winner) {
    LobbyClients::In(master, [&] {
        return LobbyClients::Client(master).SetRoomProperties({{"C2", engine::net::Value(std::int32_t{1})}});
    });
    c.RunSeconds(0.2);
    LobbyClients::In(master, [&] {
        return LobbyClients::Client(master).Rpc(500, "RPCClose", engine::net::RpcTarget::Others,
                                                {engine::net::Value(std::int32_t{winner})});
    });
    c.RunSeconds(0.2);
}

// The level learns the match is over and opens its result window.
void EndMatchIn(engine::World& world, bool isWin) {
    LobbyClients::In(world, [&] {
        game::LevelHooks::EndMatch()(isWin);
        return 0;
    });
}

int Gold(engine::World& world) {
    return LobbyClients::In(world, [] {
        auto attrib = game::PlayerDataManager::Instance().UserAttrib();
        return attrib ? attrib->Gold : -1;
    });
}

// The preview's award rows as (text, amount), in order.
std::vector<std::pair<std::string, std::string>> AwardRows(engine::World& world) {
    return LobbyClients::In(world, [&] {
        std::vector<std::pair<std::string, std::string>> rows;
        engine::GameObject* grid = engine::ui::FindByPath(world, At("Preview/Grid"));
        if (!grid) return rows;
        for (engine::Transform* row : grid->transform().children()) {
            if (!row->gameObject().activeSelf()) continue;
            auto* desc = row->gameObject().GetComponent<engine::Text>("TextDesc");
            auto* money = row->gameObject().GetComponent<engine::Text>("TextMoney");
            rows.emplace_back(desc ? desc->text : "", money ? money->text : "");
        }
        return rows;
    });
}

const char* kBlue = "Tap/Image/VerticalLaytoutGroup/ScrollViewBlue/Viewport/Content";
const char* kRed = "Tap/Image/VerticalLaytoutGroup/ScrollViewRed/Viewport/Content";

// The scoreboard as shown: place to name, over both lists.
std::map<std::string, std::string> Board(engine::World& world) {
    std::map<std::string, std::string> board;
    for (const char* list : {kBlue, kRed})
        LobbyClients::In(world, [&] {
            engine::GameObject* content = engine::ui::FindByPath(world, At(list));
            if (!content) return 0;
            for (engine::Transform* row : content->transform().children()) {
                if (!row->gameObject().activeSelf()) continue;
                auto* rank = row->gameObject().GetComponent<engine::Text>("TextRank");
                auto* name = row->gameObject().GetComponent<engine::Text>("TextName");
                if (rank && name) board[rank->text] = name->text;
            }
            return 0;
        });
    return board;
}

bool HasSprite(engine::World& world, const std::string& path) {
    return LobbyClients::In(world, [&] {
        engine::GameObject* go = engine::ui::FindByPath(world, path);
        auto* image = go ? go->GetComponent<engine::Image>() : nullptr;
        return image && image->sprite != nullptr;
    });
}

TEST(MatchResult, BothPlayersReportOnceSeeTheirRewardsTheSameBoardAndGetBackToTheLobby) {
    LobbyClients c;
    engine::World* annPlayer = c.NewPlayerInLobby("ann");
    ASSERT_TRUE(annPlayer);
    engine::World& ann = *annPlayer;
    engine::World* bobPlayer = c.NewPlayerInLobby("bob");
    ASSERT_TRUE(bobPlayer);
    engine::World& bob = *bobPlayer;
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(c.StartTeamMatch(ann, kSecondHero));
    ASSERT_TRUE(c.StartTeamMatch(bob, kSecondHero));
    ASSERT_TRUE(c.RunUntil(
        [&] { return LobbyClients::Loaded(ann, kTeamLevel) && LobbyClients::Loaded(bob, kTeamLevel); }));
    ASSERT_NE(TeamOf(ann), TeamOf(bob));
    // Bob's client publishes an avatar path outside the catalogue.
    Publish(ann, Score(30, 3, 2, "Avatar_2"));
    Publish(bob, Score(10, 1, 0, "../server/seed"));
    c.RunSeconds(0.2);
    EndMatch(c, LobbyClients::Client(ann).IsMasterClient() ? ann : bob, TeamOf(ann));
    const int annGold = Gold(ann), bobGold = Gold(bob);
    EndMatchIn(ann, true);
    EndMatchIn(bob, false);

    for (engine::World* world : {&ann, &bob})
        ASSERT_TRUE(
            c.RunUntil([&] { return LobbyClients::Active(*world, At("Preview/ButtonConfirm")); }, 20));
    c.RunSeconds(3);  // every award row is in
    using Rows = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(AwardRows(ann),
              (Rows{{"胜利", "200"}, {"全场最佳", "100"}, {"击杀最多", "80"}, {"助攻最多", "60"}}));
    EXPECT_EQ(AwardRows(bob), (Rows{{"失败", "50"}}));
    // The server took one report from each: one win's and one loss's gold.
    ASSERT_TRUE(c.RunUntil([&] { return Gold(ann) == annGold + 100 && Gold(bob) == bobGold + 50; }));
    for (engine::World* world : {&ann, &bob}) {
        EXPECT_FALSE(LobbyClients::Client(*world).InRoom());
        EXPECT_EQ(
            LobbyClients::In(
                *world, [] { return game::Window<game::FightTeamBountyWnd>::Instance()->Report().Rank; }),
            world == &ann ? 1 : 2);
    }

    for (engine::World* world : {&ann, &bob}) ASSERT_TRUE(c.Click(*world, At("Preview/ButtonConfirm")));
    c.RunSeconds(2);
    const std::map<std::string, std::string> board{{"1", "ann"}, {"2", "bob"}};
    EXPECT_EQ(Board(ann), board);
    EXPECT_EQ(Board(bob), board);
    EXPECT_TRUE(HasSprite(ann, At(std::string(kBlue) + "/ann/ImageAvatar")));
    EXPECT_FALSE(HasSprite(ann, At(std::string(kRed) + "/bob/ImageAvatar")));
    EXPECT_TRUE(ann.LogContains("PictureCatalogue"));
    EXPECT_FALSE(LobbyClients::Active(ann, At(std::string(kBlue) + "/ann/ButtonPlayer")));

    // Ann opens Bob's card from the board: someone else's, so it cannot be edited and saves nothing.
    ASSERT_TRUE(c.Click(ann, At(std::string(kRed) + "/bob/ButtonPlayer")));
    ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::UserInfoWnd>(ann); }));
    c.Frame();
    EXPECT_EQ(LobbyClients::InputText(ann, "UserInfoWnd/Root/Image/PlayerInfo/Info/InputFieldName"), "bob");
    EXPECT_FALSE(LobbyClients::Active(ann, "UserInfoWnd/Root/Image/PlayerInfo/Info/ButtonRandom"));
    ASSERT_TRUE(c.Click(ann, "UserInfoWnd/Root/Image/ButtonClose"));
    ASSERT_TRUE(c.RunUntil([&] { return !LobbyClients::Open<game::UserInfoWnd>(ann); }));

    for (engine::World* world : {&ann, &bob}) ASSERT_TRUE(c.Click(*world, At("Tap/ButtonClose")));
    for (engine::World* world : {&ann, &bob})
        EXPECT_TRUE(c.RunUntil([&] {
            return LobbyClients::Loaded(*world, kLobby) && LobbyClients::Open<game::InGameMainWnd>(*world);
        }));
}

// One player alone in a team room (full at one) whose match never ended on the server, or whose
// client never published a row: nothing is accepted, and the end panel leads back to the lobby.
TEST(MatchResult, AReportThatCannotBeMadeOrIsRefusedStillLeadsBackToTheLobby) {
    struct Case {
        const char* What;
        bool Publishes;
        const char* Error;
    };
    const Case cases[] = {
        {"refused: no match ended on the server", true, nullptr},
        {"no scoreboard row", false, game::FightResultWnd::kNoReportError},
    };
    for (const Case& k : cases) {
        LobbyClients c({.teamSize = 1});
        engine::World* soloPlayer = c.NewPlayerInLobby("solo");
        ASSERT_TRUE(soloPlayer);
        engine::World& solo = *soloPlayer;
        ASSERT_TRUE(c.StartTeamMatch(solo, kSecondHero)) << k.What;
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Loaded(solo, kTeamLevel); })) << k.What;
        if (k.Publishes)
            Publish(solo, Score(5, 1, 1, "Avatar_1"));
        else
            Unpublish(solo);
        c.RunSeconds(0.2);
        EndMatchIn(solo, true);
        ASSERT_TRUE(c.RunUntil([&] { return LobbyClients::Open<game::ErrorWnd>(solo); }, 20)) << k.What;
        const std::string shown = LobbyClients::TextAt(solo, "ErrorWnd/Root/Image/TextContent");
        if (k.Error) EXPECT_EQ(shown, k.Error) << k.What;
        EXPECT_FALSE(shown.empty()) << k.What;
        EXPECT_FALSE(LobbyClients::Active(solo, At("Preview"))) << k.What;
        ASSERT_TRUE(c.Click(solo, "ErrorWnd/Root/Image/ButtonConfirm")) << k.What;
        ASSERT_TRUE(c.Click(solo, At("End/ButtonClose"))) << k.What;
        EXPECT_TRUE(c.RunUntil([&] {
            return LobbyClients::Loaded(solo, kLobby) && LobbyClients::Open<game::InGameMainWnd>(solo);
        })) << k.What;
        EXPECT_FALSE(LobbyClients::Client(solo).InRoom()) << k.What;
    }
}

}  // namespace
