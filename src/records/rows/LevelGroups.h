#pragma once
// The rows that group levels: the level pool of an online mode, and the PvE chapters.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Fields.h"

namespace game {

// The level pool of one online mode; ID is the EChannelType (1 OnlineTurbulence, 2 OnlineTeam,
// 3 OnlinePvE). Matchmaking draws one of Scenes (LevelSetup ids) uniformly. Key ID.
struct RandomLevelSetup {
    int32_t ID = 0;
    std::string Name;
    std::vector<int32_t> Scenes;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RandomLevelSetup::ID>(1), Field<&RandomLevelSetup::Name>(2),
                      Field<&RandomLevelSetup::Scenes>(3));
    }
};

// One PvE chapter, named by the ChapterID of its levels; shown in table order. Key ID.
struct ChapterBase {
    int32_t ID = 0;
    int32_t List = 0;
    std::string Name;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&ChapterBase::ID>(1), Field<&ChapterBase::List>(2), Field<&ChapterBase::Name>(3));
    }
};

}  // namespace game
