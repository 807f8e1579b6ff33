// [road] The team road of the game as players play it, by tapping through the windows of two client
// worlds in one process against the realtime service and the game server of tumbleroo-server over
// loopback ENet: fresh accounts register and log in, pick a hero, meet in one match that starts on
// both, a hero dies and revives, and the match ends by its clock with one result on both. A failure
// names the step of the road that did not happen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/src/road/TeamRoad.h"

namespace {

using namespace tumbleroo::test;
using namespace tumbleroo::test::road;

constexpr int kLimitTime = 60;  // seconds of a team match: the road plays one to its end

TEST(MainRoad, TwoFreshPlayersFromRegistrationThroughADeathAndReviveToTheEndOfATeamMatch) {
    LobbyClients c({.teamScene = "Battle_Bounty_01", .teamLimitTime = kLimitTime, .net = LobbyNet::Loopback});
    TeamRoadEnd end;
    PlayTeamRoad(c, kLimitTime, end);
}

}  // namespace
