#pragma once
// Records that travel between the clients of a room or feed the scoreboard and the reward windows,
// not through an operation of the game server.
#include <cstdint>
#include <string>

#include "engine/proto/Fields.h"
#include "src/records/ETeam.h"

namespace game {

// One player's match statistics, published as the room property nickname + "Rank".
struct RankData {
    std::string Account;
    std::string Name;
    std::string Avatar;
    std::string Flags;
    std::int32_t Fraction = 0;  // score
    std::int32_t KillerCount = 0;
    std::int32_t AssistsCount = 0;
    std::int32_t DeadCount = 0;
    std::int32_t ContinuousBountyr = 0;
    std::int32_t Bountyrs = 0;
    std::int32_t Crystals = 0;
    ETeam Team = ETeam::None;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RankData::Account>(1), Field<&RankData::Name>(2), Field<&RankData::Avatar>(3),
                      Field<&RankData::Flags>(4), Field<&RankData::Fraction>(5),
                      Field<&RankData::KillerCount>(6), Field<&RankData::AssistsCount>(7),
                      Field<&RankData::DeadCount>(8), Field<&RankData::ContinuousBountyr>(9),
                      Field<&RankData::Bountyrs>(10), Field<&RankData::Crystals>(11),
                      Field<&RankData::Team>(12));
    }
};

// One team's score on the scoreboard.
struct RankTeamData {
    ETeam Team = ETeam::None;
    std::int32_t Fraction = 0;

    RankTeamData() = default;
    RankTeamData(ETeam team, std::int32_t value) : Team(team), Fraction(value) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RankTeamData::Team>(1), Field<&RankTeamData::Fraction>(2));
    }
};

// One reward as the windows show it. The numbers are those of the tables' reward shape, so a list of
// table rewards re-encodes into a list of Reward.
struct Reward {
    std::int32_t MainType = 0;  // 1 money, 2 item
    std::int32_t SubType = 0;   // money: 1 gold, 2 gems; item: the ItemBase id
    std::int32_t Number = 0;

    Reward() = default;
    Reward(std::int32_t mainType, std::int32_t subType, std::int32_t number)
        : MainType(mainType), SubType(subType), Number(number) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&Reward::MainType>(1), Field<&Reward::SubType>(2), Field<&Reward::Number>(3));
    }
};

}  // namespace game
