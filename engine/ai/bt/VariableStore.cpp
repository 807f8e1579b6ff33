/*
 * Adds declared slots to the name map and lists its names, sorted because the map is ordered.
 */
#include "engine/ai/bt/VariableStore.h"

namespace engine::bt {

bool VariableStore::Declare(const std::string& name, std::shared_ptr<VariableSlotBase> slot) {
    // Replacing a slot would cut off holders of the old one.
    if (!slot || mSlots.count(name)) return false;
    mSlots.emplace(name, std::move(slot));
    return true;
}

std::vector<std::string> VariableStore::Names() const {
    std::vector<std::string> names;
    names.reserve(mSlots.size());
    for (const auto& [name, slot] : mSlots) names.push_back(name);
    return names;
}

}  // namespace engine::bt
