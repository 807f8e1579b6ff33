// [server][game] Operations no honest client sends: reserved and unknown codes, oversized and
// malformed requests, requests on the unreliable channel. Each gets exactly one error reply under its
// own code, in order, so the sender's pairing of replies with requests holds; a bystander is served.
#include "tests/server/game/GameFlowFixture.h"

#include "tests/server/RawPeer.h"

namespace tumbleroo::test {
namespace {

using engine::net::Msg;

class HostileOps : public GameFlow {
protected:
    HostileOps() : GameFlow(1), raw(cluster.Network(), 5055) {
        cluster.RunFrames(1);
        raw.Hello(static_cast<uint8_t>(Msg::Hello), static_cast<uint8_t>(Msg::Welcome),
                  {"", "", "raw", "raw"});
        cluster.RunFrames(2);
        raw.Poll();
        EXPECT_NE(raw.cookie, 0u);
        RegisterAndLogin(0, "bob");
    }

    RawPeer raw;
};

TEST_F(HostileOps, EveryRequestGetsOneReplyUnderItsCodeInOrder) {
    const engine::net::ParamTable none;
    engine::net::ParamTable huge;
    huge[1] = engine::net::Bytes(8000, 0x08);
    raw.Operation(217, none);
    raw.Operation(230, none);
    raw.Operation(254, none);
    raw.Operation(99, none);  // no such request
    raw.Operation(24, none);  // a push, not a request
    raw.Operation(10, huge);  // over the size limit
    engine::net::WireWriter broken;
    broken.U8(11);
    broken.U8(0xee);  // a parameter table that does not parse
    raw.Send(static_cast<uint8_t>(Msg::Operation), broken);
    raw.Operation(11, none);  // well-formed, but not logged in
    cluster.RunFrames(3);
    raw.Operation(17, none, engine::net::Channel::Unreliable);
    cluster.RunFrames(3);
    raw.Poll();
    const auto replies = raw.Responses();
    std::vector<int> codes;
    for (const auto& r : replies) {
        codes.push_back(r.code);
        EXPECT_NE(r.returnCode, 0) << int(r.code);
        EXPECT_FALSE(r.debugMessage.empty()) << int(r.code);
    }
    ASSERT_EQ(codes, (std::vector<int>{217, 230, 254, 99, 24, 10, 11, 11, 17}));
    EXPECT_EQ(replies[7].debugMessage, "请先登录");
    EXPECT_FALSE(raw.closed);

    // The bystander's own requests are answered as ever.
    EXPECT_EQ(Send(0, game::EOpCode::RequestRedPointCmd, game::RequestRedPointCmd{}).debugMessage, "");
}

}  // namespace
}  // namespace tumbleroo::test
