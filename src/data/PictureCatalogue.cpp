/*
 * Checks a picture path against its table and loads the sprite only on a match. The public methods
 * differ just in the manager and column they pass to the shared search, whose empty result makes
 * the loader finish with null.
 */
#include "src/data/PictureCatalogue.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "src/data/MixTables.h"

namespace game {
namespace {

template <class Manager, class Row>
std::string Listed(std::string_view path, std::string Row::*column, const char* kind) {
    if (path.empty()) return {};
    // The comparison is exact, and the table's own string is returned, not the caller's.
    for (const Row& row : Manager::Instance().GetAllItem())
        if (row.*column == path) return row.*column;
    engine::Log::Warning("PictureCatalogue: {0}不在表中, 不加载 ({1} 字节)", kind, path.size());
    return {};
}

// Taken by value so that the coroutine keeps its own copy of the path while it is suspended.
engine::Task<std::shared_ptr<engine::Sprite>> Load(std::string listed) {
    if (listed.empty()) co_return nullptr;
    co_return co_await engine::World::Current().Get<engine::Resources>().LoadAsync<engine::Sprite>(listed);
}

}  // namespace

std::string PictureCatalogue::Avatar(std::string_view path) {
    return Listed<AvatarBaseManager>(path, &AvatarBase::Avatar, "头像");
}

std::string PictureCatalogue::Flags(std::string_view path) {
    return Listed<FlagsBaseManager>(path, &FlagsBase::Flags, "旗帜");
}

engine::Task<std::shared_ptr<engine::Sprite>> PictureCatalogue::LoadAvatar(std::string path) {
    return Load(Avatar(path));
}

engine::Task<std::shared_ptr<engine::Sprite>> PictureCatalogue::LoadFlags(std::string path) {
    return Load(Flags(path));
}

}  // namespace game
