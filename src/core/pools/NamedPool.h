#pragma once
#include <functional>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/pool/SpawnPool.h"

namespace game {

// What the two pool helpers share: the pool is looked up by name in the world's table of pools on
// every call (a scene may bring or drop its pools at any time), a missing pool is logged with the
// helper's prefix, and only instances the pool handed out may go back.
class NamedPool {
public:
    constexpr NamedPool(std::string_view helper, std::string_view pool) : mHelper(helper), mPool(pool) {}

    // The pool, or none after logging that it is missing.
    engine::SpawnPool* Find() const;
    // Spawns through the given form; none when the pool is missing.
    engine::Transform* Spawn(const std::function<engine::Transform*(engine::SpawnPool&)>& spawn) const;
    // Returns the instance now (delay at or below 0) or after delay seconds; an instance the pool
    // did not hand out (or already took back) is logged and left alone.
    void Despawn(engine::Transform& instance, float delay) const;

private:
    std::string_view mHelper;
    std::string_view mPool;
};

}  // namespace game
