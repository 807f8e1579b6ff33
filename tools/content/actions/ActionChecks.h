#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "src/combat/data/UnitActionInfo.h"
#include "tools/content/tables/TableSet.h"

namespace tumbleroo::content {

// What the running game relies on in one unit kind's action data: each event's payload is the one
// its kind names (kinds without payload carry none); each attack definition has the shape its
// FramType names; group numbers and action names are unique where the game takes the first match;
// buffs and skills exist in the tables (when the folder holds them); effects are templates of the
// effect pool's folder (Fx/) and sounds of the audio pool's (Sound/). Errors name the member path.
std::vector<std::string> CheckActions(const game::Data::UnitActionInfo& info, const TableSet& tables,
                                      const std::filesystem::path& sourceResources);

}  // namespace tumbleroo::content
