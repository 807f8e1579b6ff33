/*
 * Groups the emote rows by type and looks texts up by type and position. Init must run before the
 * lookups, which otherwise find nothing.
 */
#include "src/units/EmoHelper.h"

#include "engine/core/World.h"
#include "engine/platform/Random.h"
#include "src/data/MixTables.h"

namespace game {
namespace {

// Held by the world, so each world has its own index.
struct EmoState {
    EmoHelper::EmoIndex list;
};

}  // namespace

EmoHelper::EmoIndex& EmoHelper::EmoList() {
    return engine::World::Current().Get<EmoState>().list;
}

// Stores pointers to the table's rows, which must outlive the index. It appends, so a second call
// would list each row twice.
void EmoHelper::Init() {
    EmoIndex& list = EmoList();
    for (const RandomEmo& row : RandomEmoManager::Instance().GetAllItem()) list[row.Type].push_back(&row);
}

int EmoHelper::GetIndex(int type) {
    const EmoIndex& list = EmoList();
    auto found = list.find(type);
    if (found == list.end() || found->second.empty()) return -1;
    return engine::World::Current().Get<engine::Random>().Range(0, static_cast<int>(found->second.size()));
}

// The -1 of GetIndex also ends here as an empty text.
std::string EmoHelper::GetEmo(int type, int index) {
    const EmoIndex& list = EmoList();
    auto found = list.find(type);
    if (found == list.end() || index < 0 || index >= static_cast<int>(found->second.size())) return {};
    return found->second[static_cast<std::size_t>(index)]->Desc;
}

}  // namespace game
