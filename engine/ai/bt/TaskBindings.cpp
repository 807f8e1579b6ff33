/*
 * Maps a task class and field name to the function that ties the field to a tree variable.
 */
#include <map>

#include "engine/ai/bt/TaskReflect.h"

namespace engine::bt::TaskBindings {
namespace {

using Key = std::pair<std::type_index, std::string>;

std::map<Key, Binder, std::less<>>& Registry() {
    static std::map<Key, Binder, std::less<>> registry;
    return registry;
}

}  // namespace

void Add(std::type_index type, std::string field, Binder binder) {
    Registry().insert_or_assign(Key{type, std::move(field)}, std::move(binder));
}

const Binder* Find(std::type_index type, std::string_view field) {
    // Climbs from the class itself to its bases, so a binder of the derived class hides one of the
    // same name further up.
    for (const TypeInfo* info = TypeRegistry::Find(type); info; info = info->Base()) {
        auto it = Registry().find(Key{info->type, std::string(field)});
        if (it != Registry().end()) return &it->second;
    }
    return nullptr;
}

}  // namespace engine::bt::TaskBindings
