#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/rows/LevelEnums.h"
#include "src/records/rows/TableShapes.h"

namespace game {

// One level: the scene to load, its rules and the rewards its windows preview (the amounts given
// come from the game server). Key ID.
struct LevelSetup {
    using Reward = TableReward;

    int32_t ID = 0;
    int32_t Type = 0;  // ELevelType
    std::string Name;
    std::string Desc;
    std::string Scene;
    int32_t ChapterID = 0;  // ChapterBase id; 0 for none
    int32_t PrePose = 0;    // level to clear first; 0 or less for none
    int32_t LimitTime = 0;  // seconds; below 1: no limit, no clock
    int32_t RevivalTime = 0;
    int32_t MaxPlayer = 0;  // rooms of the level are made and joined for this many
    std::vector<std::string> Musics;
    std::vector<Reward> WinReward;
    std::vector<Reward> LoseReward;
    std::vector<Reward> MvpReward;
    std::vector<Reward> KillerReward;
    std::vector<Reward> AssistsReward;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&LevelSetup::ID>(1), Field<&LevelSetup::Type>(2), Field<&LevelSetup::Name>(3),
                      Field<&LevelSetup::Desc>(4), Field<&LevelSetup::Scene>(5),
                      Field<&LevelSetup::ChapterID>(6), Field<&LevelSetup::PrePose>(7),
                      Field<&LevelSetup::LimitTime>(8), Field<&LevelSetup::RevivalTime>(9),
                      Field<&LevelSetup::MaxPlayer>(10), Field<&LevelSetup::Musics>(11),
                      Field<&LevelSetup::WinReward>(12), Field<&LevelSetup::LoseReward>(13),
                      Field<&LevelSetup::MvpReward>(14), Field<&LevelSetup::KillerReward>(15),
                      Field<&LevelSetup::AssistsReward>(16));
    }
};

}  // namespace game
