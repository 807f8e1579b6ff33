// The bytes that reach the game server, read by Google's protoc --decode_raw: what a request puts in
// parameter 1 must be the record as protoc sees it, with the game's wire rules (no zeros, maps as
// {1 key, 2 value} entries, a zero value left out of its entry, negative ints as ten-byte varints).
#include <gtest/gtest.h>

#include "tests/support/Protoc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "src/records/Records.h"
#include "tests/src/net/NetTestSupport.h"

namespace {

using namespace game;
using namespace tumbleroo::test;

std::string DecodeRaw(const engine::net::Bytes& bytes) {
    auto result = tumbleroo::test::RunProtoc(
        "--decode_raw", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return result.ok ? result.output : "protoc failed: " + result.error;
}

class NetWireOracle : public ClientWorld {
protected:
    void SetUp() override {
        if (tumbleroo::test::ProtocPath().empty()) GTEST_SKIP() << "protoc not found at configure time";
        ClientWorld::SetUp();
    }
    std::string Sent(std::size_t i) {
        const auto& params = server.Received().at(i).params;
        auto it = params.find(1);
        if (it == params.end() || !it->second.Get<engine::net::Bytes>()) return "<no bytes>";
        return DecodeRaw(*it->second.Get<engine::net::Bytes>());
    }
};

TEST_F(NetWireOracle, RequestsTravelAsProtocReadsThem) {
    RequestBattleFinishedCmd report;
    report.LevelID = 4001;
    report.Name = "阿";
    report.Rank = 1;
    report.IsWin = true;
    report.Fraction = -3;
    report.Drops.InsertOrAssign(2, 5);
    report.Drops.InsertOrAssign(7, 0);
    Send(EOpCode::RequestBattleFinishedCmd, report, nullptr);
    Send(EOpCode::RequestPickupTaskRewardCmd, RequestPickupTaskRewardCmd(0), nullptr);
    Send(EOpCode::RequestRanksDataCmd, RequestRanksDataCmd(RankType::Pve), nullptr);
    ASSERT_TRUE(RunUntilReceived(3));
    EXPECT_EQ(Sent(0),
              "1: 4001\n"
              "2: \"\\351\\230\\277\"\n"
              "3: 1\n"
              "4: 1\n"
              "9: 18446744073709551613\n"
              "14 {\n  1: 2\n  2: 5\n}\n"
              "14 {\n  1: 7\n}\n");
    EXPECT_EQ(Sent(1), "");  // the activity reward (id 0) is an empty message
    EXPECT_EQ(Sent(2), "1: 3\n");
}

}  // namespace
