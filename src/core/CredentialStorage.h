#pragma once
// The current world's protected credential store: the one the client installs at start-up (the
// platform's keystore or its sealed file), else one kept in memory for this run.
#include <memory>

#include "engine/platform/CredentialStore.h"

namespace game::CredentialStorage {

engine::CredentialStore& Current();
void Install(std::unique_ptr<engine::CredentialStore> store);

}  // namespace game::CredentialStorage
