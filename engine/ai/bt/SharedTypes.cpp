/*
 * Keeps the table from type names to the factories that make tree variables of those types.
 */
#include "engine/ai/bt/SharedTypes.h"

#include <map>

#include "engine/core/GameObject.h"

namespace engine::bt::SharedTypes {
namespace {

std::map<std::string, Entry, std::less<>>& Registry() {
    // A local static exists by the first call, so registrations from other files' static
    // initialisers work in whatever order they run.
    static std::map<std::string, Entry, std::less<>> registry;
    return registry;
}

const bool kBuiltIn =
    RegisterSharedType<float>("SharedFloat") && RegisterSharedType<int>("SharedInt") &&
    RegisterSharedType<bool>("SharedBool") && RegisterSharedType<std::string>("SharedString") &&
    RegisterSharedType<Vector2>("SharedVector2") && RegisterSharedType<Vector3>("SharedVector3") &&
    RegisterSharedType<Ref<GameObject>>("SharedGameObject");

}  // namespace

const Entry* Find(std::string_view name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

void Add(Entry entry) {
    // The name is copied first because the entry holding it is moved in the next call. Adding a
    // name again replaces its entry.
    std::string key = entry.Name;
    Registry().insert_or_assign(std::move(key), std::move(entry));
}

}  // namespace engine::bt::SharedTypes
