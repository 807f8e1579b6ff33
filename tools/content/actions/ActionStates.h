#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/combat/data/UnitActionInfo.h"

namespace tumbleroo::content {

// The animation states a unit template can play, for the action data it plays them with.
struct UnitStates {
    std::string unitTemplate;      // the template's file, relative to the resources
    std::string controller;        // the controller asset its Animator names
    std::set<std::string> states;  // the states of every layer of that controller
};

// Every template under resources that carries a UnitInfo and an Animator, by the id of its action
// data (ActionID when above 0, else UnitID). A controller that is missing or does not parse is an
// error naming the template and the member.
std::map<int, std::vector<UnitStates>> ReadUnitStates(const std::filesystem::path& resources,
                                                      std::vector<std::string>& errors);

// Each action is played while the animation state of its name plays, so a name that no state of
// the unit's controller has would never run. Errors name the member path and the controller.
std::vector<std::string> CheckActionStates(const game::Data::UnitActionInfo& info,
                                           const std::map<int, std::vector<UnitStates>>& units);

}  // namespace tumbleroo::content
