#pragma once
// Requests 10 to 16: rankings, the lobby's red points, entering a match or a PvE level, and the
// results a client reports at the end of one.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"
#include "src/records/Enums.h"

namespace game {

// 10. Replied with ReturnRanksData. RankType has no zero: a request decoded without the field holds 0.
struct RequestRanksDataCmd : RequestCmd {
    game::RankType RankType{};

    RequestRanksDataCmd() = default;
    explicit RequestRanksDataCmd(game::RankType rankType) : RankType(rankType) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestRanksDataCmd::RankType>(1));
    }
};

// 11. Replied with ReturnRedPoint.
struct RequestRedPointCmd : RequestCmd {
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};

// 12. The chosen hero (its ItemBase id) and whether the match is a team match.
struct RequestStartGameCmd : RequestCmd {
    std::int32_t Role = 0;
    bool IsTeam = false;

    RequestStartGameCmd() = default;
    RequestStartGameCmd(std::int32_t role, bool isTeam) : Role(role), IsTeam(isTeam) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestStartGameCmd::Role>(1), Field<&RequestStartGameCmd::IsTeam>(2));
    }
};

// 13. Sent on every lobby and room join, with the session's user id.
struct RequestJointGameCmd : RequestCmd {
    std::string UserID;

    RequestJointGameCmd() = default;
    explicit RequestJointGameCmd(std::string userID) : UserID(std::move(userID)) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestJointGameCmd::UserID>(1));
    }
};

// 14. The local player's result of a free-for-all or team match; the sender fills the members.
struct RequestBattleFinishedCmd : RequestCmd {
    std::int32_t LevelID = 0;
    std::string Name;
    std::int32_t Rank = 0;  // 1-based place on the scoreboard
    bool IsWin = false;
    bool IsMvp = false;
    bool IsKiller = false;
    bool IsAssists = false;
    std::int32_t Role = 0;
    std::int32_t Fraction = 0;  // score
    std::int32_t KillerCount = 0;
    std::int32_t DeadCount = 0;
    std::int32_t AssistsCount = 0;
    std::int32_t Damage = 0;
    engine::proto::OrderedMap<std::int32_t, std::int32_t> Drops;    // pickups by kind
    engine::proto::OrderedMap<std::int32_t, std::int32_t> UpSkill;  // skill upgrades
    std::int32_t UseSkillCount = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        using R = RequestBattleFinishedCmd;
        return Fields(Field<&R::LevelID>(1), Field<&R::Name>(2), Field<&R::Rank>(3), Field<&R::IsWin>(4),
                      Field<&R::IsMvp>(5), Field<&R::IsKiller>(6), Field<&R::IsAssists>(7),
                      Field<&R::Role>(8), Field<&R::Fraction>(9), Field<&R::KillerCount>(10),
                      Field<&R::DeadCount>(11), Field<&R::AssistsCount>(12), Field<&R::Damage>(13),
                      Field<&R::Drops>(14), Field<&R::UpSkill>(15), Field<&R::UseSkillCount>(16));
    }
};

// 15. Enter the PvE level LevelSetup ID; on success the client opens a one-player room.
struct RequestIntoPvECmd : RequestCmd {
    std::int32_t ID = 0;

    RequestIntoPvECmd() = default;
    explicit RequestIntoPvECmd(std::int32_t id) : ID(id) {}

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestIntoPvECmd::ID>(1));
    }
};

// 16. A won PvE level; the sender fills the members. It keeps the numbers of request 14 and has no 4 to 7
// and no 14 to 16: its 13 is the objectives met where request 14 has the damage.
struct RequestDareFinishedCmd : RequestCmd {
    std::int32_t LevelID = 0;
    std::string Name;
    std::int32_t Rank = 0;
    std::int32_t Role = 0;
    std::int32_t Fraction = 0;
    std::int32_t KillerCount = 0;
    std::int32_t DeadCount = 0;
    std::int32_t AssistsCount = 0;
    std::vector<std::int32_t> Targets;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        using R = RequestDareFinishedCmd;
        return Fields(Field<&R::LevelID>(1), Field<&R::Name>(2), Field<&R::Rank>(3), Field<&R::Role>(8),
                      Field<&R::Fraction>(9), Field<&R::KillerCount>(10), Field<&R::DeadCount>(11),
                      Field<&R::AssistsCount>(12), Field<&R::Targets>(13));
    }
};

}  // namespace game
