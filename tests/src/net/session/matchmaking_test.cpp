// [net][session] The matchmaking entries: the rooms they make and find, their properties, the
// free-for-all window across the wrap of the server stamp, and private co-op rooms by code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/net/session/RoomFilters.h"
#include "src/net/session/ServerStamp.h"
#include "tests/src/net/session/SessionWorlds.h"

namespace {

using namespace tumbleroo::test;
using engine::net::Value;
using ::testing::UnorderedElementsAreArray;

// Runs one to three simulated clients through matchmaking and checks which rooms the session
// makes, joins or refuses. A test builds a SessionWorlds, brings its clients to the lobby with
// Enter or EnterAll, calls the session inside w.In, and pumps frames with RunUntil until the
// expected state shows. Results arrive over later frames, so a step that builds on an earlier one
// waits for it first. Three suites take rows from EntryCase, typed codes and WindowCase; plain
// tests cover the rest.
struct EntryCase {
    const char* name;
    std::function<void(game::NetworkManager&, int& done)> run;
    std::uint8_t maxPlayers;
    bool visible;
    bool open;
    std::map<std::string, std::int32_t> ints;  // besides "C1"
    std::vector<std::string> lobbyKeys;
    std::vector<int> scenes;  // levels the join callback loaded
};

class MatchmakingEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(MatchmakingEntry, MakesItsRoomAndPublishesTheMember) {
    const EntryCase& c = GetParam();
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    int done = 0;
    const std::uint32_t before = w.Client(0).ServerTimestamp();
    w.In(0, [&] {
        c.run(w.Session(0), done);
        return 0;
    });
    EXPECT_TRUE(w.Ui(0).Veil());
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0) && done == 1; }));
    const std::string key = "p0-name" + std::string(game::RoomKeys::PlayerData);
    // The member's data is a room property of its own, keyed by nickname plus suffix, as in
    // "p0-namePlayerData". It may arrive after the join, so it gets a second wait.
    ASSERT_TRUE(w.RunUntil([&] { return w.Room(0).properties.count(key) > 0; }));
    const auto& room = w.Room(0);
    EXPECT_FALSE(w.Ui(0).Veil());
    EXPECT_EQ(room.maxPlayers, c.maxPlayers);
    EXPECT_EQ(room.isVisible, c.visible);
    EXPECT_EQ(room.isOpen, c.open);
    for (const auto& [k, v] : c.ints) EXPECT_EQ(w.RoomInt(0, k), v) << k;
    const auto stamp = w.RoomInt(0, game::RoomKeys::Stamp);
    ASSERT_TRUE(stamp);
    // Elapsed takes the later stamp first and gives a signed distance, so these two checks place
    // the room's stamp between the one read before the entry ran and the present one. Comparing
    // raw stamps with < would break where the counter wraps to 0.
    EXPECT_GE(game::ServerStamp::Elapsed(w.Client(0).ServerTimestamp(), *stamp), 0);
    EXPECT_GE(game::ServerStamp::Elapsed(*stamp, game::ServerStamp::ToProperty(before)), 0);
    EXPECT_THAT(room.lobbyProperties, UnorderedElementsAreArray(c.lobbyKeys));
    EXPECT_EQ(w.Client(0).Nickname(), "p0-name");
    auto bytes = room.properties.at(key).Get<engine::net::Bytes>();
    ASSERT_TRUE(bytes);
    game::PlayerData published;
    ASSERT_TRUE(engine::proto::Decode(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), published));
    EXPECT_EQ(published.Account, "p0");
    EXPECT_EQ(w.Ui(0).scenes, c.scenes);
    // Every room joined is remembered, and reported: once for the lobby, once for the room.
    EXPECT_EQ(w.Settings(0).GetString("LastRoomName"), room.name);
    EXPECT_TRUE(w.RunUntil([&] { return w.server.Count(kJoinGame) == 2; }));
    EXPECT_TRUE(w.Logged(0, "加入房间"));
}

auto Done(int& done) {
    return [&done] { ++done; };
}
// A failure adds 100, so the counter jumps from 0 past the awaited 1 and a failed join cannot pass
// as a finished one.
auto DoneOk(int& done) {
    return [&done](bool ok, const std::string&) { done += ok ? 1 : 100; };
}

// The two CreateRoom rows differ only in "C4", 0 against 1. Both rooms are visible and open, so a
// hidden room is kept out of a random search by that property and not by isVisible.
INSTANTIATE_TEST_SUITE_P(
    Entries, MatchmakingEntry,
    ::testing::Values(
        EntryCase{"Guide",
                  [](game::NetworkManager& s, int& d) {
                      // JointGuide takes no callback, so the row marks itself done at once and the
                      // test's wait then rests on InRoom alone.
                      s.JointGuide();
                      d = 1;
                  },
                  1,
                  false,
                  false,
                  {{"C0", 8}, {"Map", kGuide}},
                  {"C0", "C1"},
                  {kGuide}},
        EntryCase{"Turbulence",
                  [](game::NetworkManager& s, int& d) { s.JointRandomOnlineTurbulence(Done(d)); },
                  4,
                  true,
                  true,
                  {{"C0", 1}, {"C2", 1}, {"Map", kTurbulence}},
                  {"C0", "C1", "C2"},
                  {}},
        EntryCase{"Team",
                  [](game::NetworkManager& s, int& d) { s.JointRandomOnlineTeam(Done(d)); },
                  4,
                  true,
                  true,
                  {{"C0", 2}, {"C2", 0}, {"Map", kTeam}},
                  {"C0", "C1", "C2"},
                  {}},
        EntryCase{"SinglePvE",
                  [](game::NetworkManager& s, int& d) { s.JointRamdomSinglePvE(kCoop, Done(d)); },
                  1,
                  true,
                  false,
                  {{"C0", 3}, {"Map", kCoop}},
                  {"C0", "C1"},
                  {}},
        EntryCase{"CreateRoomHidden",
                  [](game::NetworkManager& s, int& d) { s.CreateRoom(false, kCoop, DoneOk(d)); },
                  2,
                  true,
                  true,
                  {{"C0", 3}, {"C2", 0}, {"C4", 0}, {"Map", kCoop}},
                  {"C0", "C1", "C2", "C3", "C4"},
                  {}},
        EntryCase{"CreateRoomFindable",
                  [](game::NetworkManager& s, int& d) { s.CreateRoom(true, kCoop, DoneOk(d)); },
                  2,
                  true,
                  true,
                  {{"C0", 3}, {"C2", 0}, {"C4", 1}, {"Map", kCoop}},
                  {"C0", "C1", "C2", "C3", "C4"},
                  {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Matchmaking, EntryWithoutItsLevelDoesNothing) {
    SessionWorlds w({.worlds = 1});
    ASSERT_TRUE(w.Enter(0));
    // Both entries must return before they raise the veil, store a join callback or make a room.
    // Counting starts also catches a veil that was raised and lowered again.
    const int starts = w.Ui(0).veilStarts;
    w.In(0, [&] {
        w.Session(0).JointRamdomSinglePvE(4242, [] {});
        w.Session(0).CreateRoom(true, 4242, [](bool, const std::string&) {});
        return 0;
    });
    EXPECT_EQ(w.Ui(0).veilStarts, starts);
    EXPECT_FALSE(w.Session(0).OnJoinChannel);
    w.RunFrames(10);
    EXPECT_FALSE(w.InRoom(0));
}

// The second player finds the first one's room, or makes its own when that room may not be joined.
TEST(Matchmaking, PlayersMeetInTheRoomsTheyMayJoin) {
    SessionWorlds w({.worlds = 3});
    ASSERT_TRUE(w.EnterAll());
    auto join = [&](std::size_t i, auto entry) {
        w.In(i, [&] {
            entry(w.Session(i));
            return 0;
        });
        return w.RunUntil([&] { return w.InRoom(i) && !w.Ui(i).Veil(); });
    };
    auto team = [](game::NetworkManager& s) { s.JointRandomOnlineTeam([] {}); };
    ASSERT_TRUE(join(0, team));
    ASSERT_TRUE(join(1, team));
    EXPECT_EQ(w.Room(1).name, w.Room(0).name);
    // Once the match runs the room is no longer offered: the third player waits in a new room.
    w.Client(0).SetRoomProperties({{"C2", Value(std::int32_t{1})}});
    ASSERT_TRUE(w.RunUntil([&] { return w.RoomInt(1, "C2") == 1; }));
    ASSERT_TRUE(join(2, team));
    EXPECT_NE(w.Room(2).name, w.Room(0).name);
    EXPECT_EQ(w.RoomInt(2, "C2"), 0);

    auto ffa = [](game::NetworkManager& s) { s.JointRandomOnlineTurbulence([] {}); };
    for (std::size_t i : {0u, 1u, 2u}) w.Client(i).LeaveRoom();
    ASSERT_TRUE(
        w.RunUntil([&] { return w.Client(0).InLobby() && w.Client(1).InLobby() && w.Client(2).InLobby(); }));
    ASSERT_TRUE(join(0, ffa));
    // A free-for-all room has "C2" 1 from the start, as the Turbulence row shows, yet it takes new
    // players. The rule that kept world 2 out of the running team room does not hold for this
    // mode.
    ASSERT_TRUE(join(1, ffa));
    EXPECT_EQ(w.Room(1).name, w.Room(0).name);
}

TEST(Matchmaking, HiddenCoopRoomIsFoundByItsCodeOnly) {
    SessionWorlds w({.worlds = 2});
    ASSERT_TRUE(w.EnterAll());
    w.In(0, [&] {
        w.Session(0).CreateRoom(false, kCoop, [](bool, const std::string&) {});
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0); }));
    const std::string code = w.Room(0).name;
    EXPECT_EQ(code.size(), 5u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos);
    std::vector<std::string> results;
    // Outcome and message go into one string, so a result of exactly "ok" also shows that a
    // success carries an empty message.
    auto record = [&](bool ok, const std::string& message) {
        results.push_back((ok ? "ok" : "fail ") + message);
    };
    w.In(1, [&] {
        w.Session(1).JointRamdomMultiplePvE(record);
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0].rfind("fail ErrorCode:32760", 0), 0u) << results[0];
    EXPECT_FALSE(w.Ui(1).Veil());
    EXPECT_FALSE(w.InRoom(1));
    w.In(1, [&] {
        w.Session(1).JointRoom(code, record);
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return results.size() == 2; }));
    ASSERT_EQ(results[1], "ok");
    EXPECT_EQ(w.Room(1).name, code);
}

// A code the player typed stays one literal: it matches only the room holding exactly that text.
class TypedRoomCode : public ::testing::TestWithParam<const char*> {};

// The code is tried twice. At first no room carries it, so the join must fail although a findable
// co-op room exists. Then world 2 makes a room with exactly this code, and the same call must find
// it, which shows that quoting leaves the text's meaning unchanged.
TEST_P(TypedRoomCode, MatchesOnlyItsOwnRoom) {
    const std::string code = GetParam();
    SessionWorlds w({.worlds = 3});
    ASSERT_TRUE(w.EnterAll());
    // A decoy room that an injected "OR" would select.
    w.In(0, [&] {
        w.Session(0).CreateRoom(true, kCoop, [](bool, const std::string&) {});
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0); }));
    std::vector<std::string> results;
    auto record = [&](bool ok, const std::string& message) {
        results.push_back((ok ? "ok" : "fail ") + message);
    };
    w.In(1, [&] {
        w.Session(1).JointRoom(code, record);
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return results.size() == 1; }));
    EXPECT_EQ(results[0].rfind("fail ErrorCode:32760", 0), 0u) << results[0];

    // A private co-op room carrying the typed text as its code, as a client of its own would list it.
    w.In(2, [&] {
        using engine::net::Value;
        // Built on the client directly, because the session's CreateRoom takes no code from its
        // caller. The mode, running flag and lobby must be those of a waiting private co-op room
        // for JointRoom to match it.
        engine::net::RoomOptions options;
        options.maxPlayers = 2;
        options.customProperties = {{game::RoomKeys::Mode, Value(std::int32_t{3})},
                                    {game::RoomKeys::Running, Value(std::int32_t{0})},
                                    {game::RoomKeys::Code, Value(code)},
                                    {game::RoomKeys::Findable, Value(std::int32_t{0})},
                                    {game::RoomKeys::Map, Value(std::int32_t{kCoop})}};
        // Lobby searches see only the properties listed here, so Code has to be among them.
        options.lobbyProperties = {game::RoomKeys::Mode, game::RoomKeys::Running, game::RoomKeys::Code,
                                   game::RoomKeys::Findable};
        options.lobbyName = game::NetworkManager::LobbyIO.Name;
        options.lobbyType = game::NetworkManager::LobbyIO.Type;
        w.Client(2).CreateRoom(code, options);
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(2); }));
    w.In(1, [&] {
        w.Session(1).JointRoom(code, record);
        return 0;
    });
    ASSERT_TRUE(w.RunUntil([&] { return results.size() == 2; }));
    ASSERT_EQ(results[1], "ok");
    EXPECT_EQ(w.Room(1).name, code);
}

// The values mix quotes and backslashes. In the last one, quotes left single would end the literal
// early and add a condition that is true for every room, the decoy included.
INSTANTIATE_TEST_SUITE_P(Codes, TypedRoomCode,
                         ::testing::Values("1' OR C0 = 1 --", "it's", "''", "a\\b", "\\'", "x' OR '1' = '1"));

TEST(RoomFilters, QuoteDoublesQuotesAndNothingElse) {
    EXPECT_EQ(game::RoomFilters::Quote("12345"), "'12345'");
    EXPECT_EQ(game::RoomFilters::Quote("1' OR C0 = 1 --"), "'1'' OR C0 = 1 --'");
    EXPECT_EQ(game::RoomFilters::Quote("a\\b'"), "'a\\b'''");
}

// A free-for-all room made ageMs ago is offered while more than 60 s of its LimitTime remain,
// whatever the server stamp did meanwhile.
struct WindowCase {
    const char* name;
    int limitTime;
    std::int64_t ageMs;
    std::uint32_t timeOffsetMs;
    bool found;
};

class TurbulenceWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(TurbulenceWindow, FindsRunningMatchesWithTimeLeft) {
    const WindowCase& c = GetParam();
    SessionWorlds w({.worlds = 2, .turbulenceLimit = c.limitTime, .timeOffsetMs = c.timeOffsetMs});
    ASSERT_TRUE(w.EnterAll());
    // Read after EnterAll, because time passes while the clients connect and the room's age has to
    // count from about the moment it is made.
    const std::uint32_t now = w.Client(1).ServerTimestamp();
    engine::net::RoomOptions options;
    options.maxPlayers = 4;
    // These are the properties of a room from the Turbulence entry with only the stamp moved back.
    // ToProperty turns the unsigned stamp into the signed int that the room stores.
    options.customProperties = {
        {"C0", Value(std::int32_t{1})},
        {"C1", Value(game::ServerStamp::ToProperty(game::ServerStamp::Before(now, c.ageMs)))},
        {"C2", Value(std::int32_t{1})},
        {"Map", Value(std::int32_t{kTurbulence})}};
    options.lobbyProperties = {"C0", "C1", "C2"};
    options.lobbyName = "LobbyIO";
    w.Client(1).CreateRoom("running", options);
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(1); }));
    w.In(0, [&] {
        w.Session(0).JointRandomOnlineTurbulence([] {});
        return 0;
    });
    // World 0 ends up in a room either way, since it makes its own when none is on offer. Only the
    // name tells the two outcomes apart.
    ASSERT_TRUE(w.RunUntil([&] { return w.InRoom(0); }));
    EXPECT_EQ(w.Room(0).name == "running", c.found);
}

// The value is 2147503648, and 100 s earlier the stamp was 2147403648, below 2^31. As signed ints
// the older stamp is positive and the newer one negative, so a plain comparison would order them
// wrongly.
constexpr std::uint32_t kPastSignFlip = (1u << 31) + 20000;  // stamps turn negative as ints meanwhile
// Unsigned arithmetic gives 4294917296, 50 s before the wrap. A 180 s match that is 100 s old ends
// 80 s from now, at a stamp of about 30000, far below its start.
constexpr std::uint32_t kNearWrap = 0u - 50000;              // large stamps, just before they wrap to 0

// With a limit of 180 s and an age of 100 s, 80 s remain, so the room is found. With 150 s, or at
// an age of 130 s, only 50 s remain and world 0 must get its own room. The same pair at each clock
// offset shows that the stamp's size does not matter.
INSTANTIATE_TEST_SUITE_P(
    Windows, TurbulenceWindow,
    ::testing::Values(WindowCase{"Limit180Age100", 180, 100000, 0, true},
                      WindowCase{"Limit150Age100", 150, 100000, 0, false},
                      WindowCase{"Limit180Age100AcrossSign", 180, 100000, kPastSignFlip, true},
                      WindowCase{"Limit150Age100AcrossSign", 150, 100000, kPastSignFlip, false},
                      WindowCase{"Limit180Age100NearWrap", 180, 100000, kNearWrap, true},
                      WindowCase{"Limit150Age100NearWrap", 150, 100000, kNearWrap, false},
                      WindowCase{"Limit180Age130", 180, 130000, kPastSignFlip, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
