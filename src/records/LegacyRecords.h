/*
 * Ties each record's members to field numbers through a static ProtoFields list. Peers must agree
 * on those numbers, so renaming a member is harmless while renumbering one is not. Requests derive
 * from RequestCmd, the quest state from ICommand, and QuestList nests QuestData by value.
 */
#pragma once
// Records declared in the protocol that no operation code carries: nothing sends or reads them. They are
// kept so that a peer built from the same definitions agrees on their numbers.
#include <cstdint>
#include <vector>

#include "engine/proto/Fields.h"
#include "src/records/Command.h"

namespace game {

struct RequestBuyGoldCmd : RequestCmd {
    std::int32_t ID = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestBuyGoldCmd::ID>(1));
    }
};

// Same member numbers as ChapterRewardInfo in PveRecords.h: Chapter is 1, Index is 2.
struct RequestChapterReward : RequestCmd {
    std::int32_t Chapter = 0;
    std::int32_t Index = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestChapterReward::Chapter>(1), Field<&RequestChapterReward::Index>(2));
    }
};

struct RequestComplateQuestCmd : RequestCmd {
    std::int32_t QuestID = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestComplateQuestCmd::QuestID>(1));
    }
};

// QuestID keeps the number it has in RequestComplateQuestCmd, and Step is added as 2.
struct RequestComplateQuestStepCmd : RequestCmd {
    std::int32_t QuestID = 0;
    std::int32_t Step = 0;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&RequestComplateQuestStepCmd::QuestID>(1),
                      Field<&RequestComplateQuestStepCmd::Step>(2));
    }
};

// Carries no members, so its field list is empty and only the record's type tells what is asked.
struct RequestQuestListCmd : RequestCmd {
    static constexpr auto ProtoFields() { return engine::proto::Fields(); }
};

// Numbers 1 to 5 are taken; a further member needs an unused one, such as 6.
struct GetChestItemCmd : RequestCmd {
    std::int32_t ID = 0;
    std::int32_t Gold = 0;
    std::int32_t Item = 0;
    std::int32_t Num = 0;
    bool Again = false;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&GetChestItemCmd::ID>(1), Field<&GetChestItemCmd::Gold>(2),
                      Field<&GetChestItemCmd::Item>(3), Field<&GetChestItemCmd::Num>(4),
                      Field<&GetChestItemCmd::Again>(5));
    }
};

struct QuestData : ICommand {
    std::int32_t ID = 0;
    std::int32_t Step = 0;
    bool Finished = false;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&QuestData::ID>(1), Field<&QuestData::Step>(2), Field<&QuestData::Finished>(3));
    }
};

// Entries are held by value in list order, so unlike PveRecords::List none can be null. Nothing
// here stops two entries from sharing an ID.
struct QuestList : ICommand {
    std::vector<QuestData> List;

    static constexpr auto ProtoFields() {
        using namespace engine::proto;
        return Fields(Field<&QuestList::List>(1));
    }
};

}  // namespace game
