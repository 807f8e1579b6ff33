/*
 * Holds the world's owned credential store, creating an in-memory one on first use.
 */
#include "src/core/CredentialStorage.h"

#include "engine/core/World.h"

namespace game::CredentialStorage {
namespace {
struct Holder {
    std::unique_ptr<engine::CredentialStore> Store;
};
}  // namespace

engine::CredentialStore& Current() {
    Holder& holder = engine::World::Current().Get<Holder>();
    if (!holder.Store) holder.Store = std::make_unique<engine::MemoryCredentialStore>();
    return *holder.Store;
}

// Destroys the store it replaces, so references from Current() must not be used after this call.
void Install(std::unique_ptr<engine::CredentialStore> store) {
    engine::World::Current().Get<Holder>().Store = std::move(store);
}

}  // namespace game::CredentialStorage
