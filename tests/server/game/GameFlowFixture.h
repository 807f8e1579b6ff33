#pragma once
// Clients of the harness against the real game server, with tables and seed built from content/ by
// the pipeline's own functions into a temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The harness first: it names ::server, which tumbleroo::server would hide inside tumbleroo::test.
#include "tests/support/net/NetCluster.h"

#include "engine/proto/Codec.h"
#include "server/game/GameServer.h"
#include "src/records/Records.h"
#include "tests/support/TempDir.h"
#include "tools/content/bundles/ServerBundles.h"
#include "tools/content/tables/TableBuilder.h"

namespace tumbleroo::test {

inline const std::filesystem::path& BuiltContent() {
    static TempDir dir;
    static bool built = [] {
        content::BuildReport report;
        const std::filesystem::path src = TUMBLEROO_SOURCE_DIR "/content";
        content::BuildTables(src / "tables", dir / "resources", report);
        content::BuildServerBundles(src, dir.Path(), report);
        for (const auto& e : report.errors) ADD_FAILURE() << e;
        return true;
    }();
    (void)built;
    return dir.Path();
}

class GameFlow : public ::testing::Test {
protected:
    explicit GameFlow(size_t clients = 2, std::filesystem::path dataDirectory = {}) : cluster(clients) {
        Boot(std::move(dataDirectory));
    }

    // A new game server (on the same data directory, when given); `tune` changes its settings.
    void Boot(std::filesystem::path dataDirectory,
              const std::function<void(server::GameServerSettings&)>& tune = {},
              const std::string& vfs = {}) {
        std::vector<std::string> errors;
        auto tables = server::GameTables::Load(BuiltContent(), errors);
        EXPECT_TRUE(errors.empty()) << errors.front();
        server::SeedData seed;
        std::string error;
        EXPECT_TRUE(server::SeedData::Load(BuiltContent() / "server" / "seed.json", seed, error)) << error;
        server::GameServerSettings settings;
        settings.tokenSecret = std::string(40, 's');
        settings.seed = 7;
        settings.dataDirectory = std::move(dataDirectory);
        if (tune) tune(settings);
        EXPECT_EQ(hashes.Waiting() + commits.Waiting(), 0u) << "work of the old server would outlive it";
        cluster.Server().SetGameServerHandler(nullptr);
        game = std::make_unique<server::GameServer>(
            std::move(tables), seed, settings, [this] { return now; },
            [this](engine::net::LogLevel, std::string_view t) { log += std::string(t) + "\n"; });
        game->UseWorkers(hashes, commits);
        EXPECT_TRUE(game->Open(error, vfs)) << error;
        cluster.Server().SetGameServerHandler(game.get());
        for (size_t i = 0; i < cluster.Size(); ++i)
            if (!cluster.Client(i).IsConnected()) {
                EXPECT_TRUE(cluster.Connect(i));
            }
    }

    // Sends a request without waiting for its reply.
    void Post(size_t client, game::EOpCode code, const auto& record) {
        engine::net::ParamTable params;
        params[0] = std::string();
        const std::string bytes = engine::proto::Encode(record);
        params[1] = engine::net::Bytes(bytes.begin(), bytes.end());
        EXPECT_TRUE(cluster.Client(client).OpCustom(static_cast<uint8_t>(code), params));
    }

    // Sends one request and waits for its reply; further responses (pushes) stay in `pushes`.
    engine::net::OperationResponse Send(size_t client, game::EOpCode code, const auto& record,
                                        const std::string& account = {},
                                        std::optional<std::string> token = {}) {
        auto& events = cluster.Events(client);
        const size_t before = events.responses.size();
        engine::net::ParamTable params;
        params[0] = account;
        const std::string bytes = engine::proto::Encode(record);
        params[1] = engine::net::Bytes(bytes.begin(), bytes.end());
        if (token) params[server::kSessionTokenKey] = *token;
        EXPECT_TRUE(cluster.Client(client).OpCustom(static_cast<uint8_t>(code), params));
        const auto isReply = [&](const engine::net::OperationResponse& r) {
            return r.code == static_cast<uint8_t>(code);
        };
        engine::net::OperationResponse reply;
        bool found = cluster.RunUntil([&] {
            for (size_t i = before; i < events.responses.size(); ++i)
                if (isReply(events.responses[i])) return true;
            return false;
        });
        EXPECT_TRUE(found) << "no reply to operation " << int(code);
        pushes.clear();
        cluster.RunFrames(2);
        for (size_t i = before; i < events.responses.size(); ++i) {
            if (isReply(events.responses[i]) && reply.code == 0)
                reply = events.responses[i];
            else
                pushes.push_back(events.responses[i]);
        }
        return reply;
    }

    template <class T>
    static T Parse(const engine::net::OperationResponse& r) {
        T out;
        auto it = r.parameters.find(1);
        EXPECT_NE(it, r.parameters.end()) << "reply " << int(r.code) << " carries no record";
        if (it == r.parameters.end()) return out;
        const auto& b = *it->second.Get<engine::net::Bytes>();
        EXPECT_TRUE(
            engine::proto::Decode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()), out));
        return out;
    }

    bool HasPush(game::EOpCode code) const {
        for (const auto& p : pushes)
            if (p.code == static_cast<uint8_t>(code)) return true;
        return false;
    }

    // Registers and logs in as a player would; returns the login reply.
    engine::net::OperationResponse RegisterAndLogin(size_t client, const std::string& name,
                                                    const std::string& password = "secret1") {
        game::RequestRegisterCmd reg;
        reg.Account = name;
        reg.Password = password;
        reg.Version = "1.0";
        EXPECT_EQ(Send(client, game::EOpCode::RequestRegisterCmd, reg).debugMessage, "");
        game::RequestLoginCmd login;
        login.Account = name;
        login.Password = password;
        login.Version = "1.0";
        auto reply = Send(client, game::EOpCode::RequestLoginCmd, login, name);
        EXPECT_EQ(reply.debugMessage, "");
        return reply;
    }

    // One seat of a played match: the client, its nickname (the player's name) and the row it publishes.
    struct Seat {
        size_t client;
        std::string nickname;
        int32_t fraction = 0, kills = 0, deaths = 0, assists = 0;
        game::ETeam team = game::ETeam::None;
    };

    // Plays a match as the clients do: the first seat makes the room of the level ("C2" 1 when
    // started), every seat joins, names itself and publishes its team and row, the master ends it
    // with `method` (sent by seat `ender`, on the battle screen's view 500 unless it is the PvE
    // section's call), and every seat leaves. Returns whether each step was seen.
    bool PlayMatch(const std::vector<Seat>& seats, int32_t level, const std::string& method,
                   engine::net::Value endArg, bool started = true, int32_t endView = 500, size_t ender = 0) {
        const std::string room = "match" + std::to_string(++matches);
        engine::net::RoomOptions o;
        o.customProperties = {{"C0", int32_t{1}}, {"Map", level}};
        if (started) o.customProperties["C2"] = int32_t{1};
        for (size_t i = 0; i < seats.size(); ++i) {
            const Seat& seat = seats[i];
            auto& client = cluster.Client(seat.client);
            client.SetNickname(seat.nickname);
            if (!(i == 0 ? cluster.CreateRoom(seat.client, room, o) : cluster.JoinRoom(seat.client, room)))
                return false;
        }
        for (const Seat& seat : seats) {
            game::RankData row;
            row.Account = seat.nickname;
            row.Name = seat.nickname;
            row.Fraction = seat.fraction;
            row.KillerCount = seat.kills;
            row.DeadCount = seat.deaths;
            row.AssistsCount = seat.assists;
            const std::string bytes = engine::proto::Encode(row);
            cluster.Client(seat.client)
                .SetRoomProperties({{seat.nickname + "Rank", engine::net::Bytes(bytes.begin(), bytes.end())},
                                    {seat.nickname + "Team", static_cast<uint8_t>(seat.team)}});
        }
        cluster.RunFrames(3);
        cluster.Client(seats[ender].client).Rpc(endView, method, engine::net::RpcTarget::Others, {endArg});
        cluster.RunFrames(3);
        for (const Seat& seat : seats)
            if (!cluster.LeaveRoom(seat.client)) return false;
        return true;
    }

    // The battle report the result window sends for a seat: its row as published.
    static game::RequestBattleFinishedCmd ReportOf(const Seat& seat, int32_t level, int32_t rank = 1) {
        game::RequestBattleFinishedCmd r;
        r.LevelID = level;
        r.Name = seat.nickname;
        r.Rank = rank;
        r.Fraction = seat.fraction;
        r.KillerCount = seat.kills;
        r.DeadCount = seat.deaths;
        r.AssistsCount = seat.assists;
        return r;
    }

    const server::Account& Stored(const std::string& name) {
        const server::Account* a = game->Find(name);
        EXPECT_NE(a, nullptr);
        return *a;
    }

    int64_t now = 1700000000;
    int matches = 0;
    NetCluster cluster;
    // Hashes and commits run on the loop, one service after they were asked for; Hold keeps them
    // outstanding.
    server::LoopWorkers hashes, commits;
    std::unique_ptr<server::GameServer> game;
    std::vector<engine::net::OperationResponse> pushes;
    std::string log;
};

}  // namespace tumbleroo::test
