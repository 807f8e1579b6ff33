#pragma once
#include <filesystem>

#include "tools/content/ContentBuild.h"
#include "tools/content/tables/TableSet.h"

namespace tumbleroo::content {

// Turns every <name>.json of actions/ (one unit kind's action data) into Action_<ID>.bytes under
// resources/: the plain encoded record the action cache reads, found by that bare name. A source
// that does not read, or that the running game could not play (ActionChecks.h), is an error naming
// the file and the member; no action file is written then. Every action's name must be a state of
// the controller of each unit template that plays the data (ActionStates.h). The checks look up buffs and
// skills in tables and effect and sound templates under sourceResources.
void BuildActions(const std::filesystem::path& actions, const std::filesystem::path& sourceResources,
                  const TableSet& tables, const std::filesystem::path& resources, BuildReport& report);

}  // namespace tumbleroo::content
