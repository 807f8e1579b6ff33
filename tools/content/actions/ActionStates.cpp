/*
 * Ties action data to the animator controllers of the units that play it. ReadUnitStates scans the
 * templates once and groups the state names of each unit's controller by action data ID.
 * CheckActionStates then takes one unit kind's data, finds the units under its ID and reports each
 * action name that one of their controllers lacks. The map is built before the action sources are
 * read and serves all of them.
 */
#include "tools/content/actions/ActionStates.h"

#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"

namespace tumbleroo::content {
namespace fs = std::filesystem;
namespace {

// The view points into the vector and copies nothing, so the vector has to outlive its use.
std::string_view AsText(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Searches the components of this node, not its children. The result points into the node and is
// valid only while the parsed template lives; it is null when the component or the field is
// absent.
const engine::Variant* FieldOf(const engine::TemplateNode& node, std::string_view type,
                               std::string_view field) {
    for (const auto& component : node.components)
        if (component.type == type)
            for (const auto& [name, value] : component.fields)
                if (name == field) return &value;
    return nullptr;
}

bool Has(const engine::TemplateNode& node, std::string_view type) {
    for (const auto& component : node.components)
        if (component.type == type) return true;
    return false;
}

int IntField(const engine::TemplateNode& node, std::string_view field, int fallback) {
    // Starts as the fallback, so a missing UnitInfo field yields it unchanged.
    int64_t value = fallback;
    if (const engine::Variant* v = FieldOf(node, "UnitInfo", field)) v->ToInt64(value);
    return static_cast<int>(value);
}

}  // namespace

std::map<int, std::vector<UnitStates>> ReadUnitStates(const fs::path& resources,
                                                      std::vector<std::string>& errors) {
    std::map<int, std::vector<UnitStates>> out;
    std::error_code ec;
    if (!fs::is_directory(resources, ec)) return out;
    std::set<fs::path> templates;  // sorted, so errors come in the same order on every machine
    for (auto it = fs::recursive_directory_iterator(resources, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file() && it->path().filename().string().ends_with(".prefab.json"))
            templates.insert(it->path());
    for (const fs::path& file : templates) {
        // Forward slashes on each platform, so messages read the same everywhere.
        const std::string where = file.lexically_relative(resources).generic_string();
        std::string error;
        // The temporary byte vector lives until the end of this full expression, so the view stays
        // valid throughout Parse.
        auto parsed =
            engine::ObjectTemplate::Parse(AsText(engine::ReadFileBytes(file)), file.string(), error);
        // A template that does not parse is passed over without an error, because Build has
        // already parsed this folder and stopped on failures. Both components must sit on the
        // root; a UnitInfo on a child does not make a unit.
        if (!parsed || !Has(parsed->root, "UnitInfo") || !Has(parsed->root, "Animator")) continue;
        const engine::Variant* name = FieldOf(parsed->root, "Animator", "controller");
        const std::string* controller = name ? name->Get<std::string>() : nullptr;
        // Null when the field is absent and also when its value is not a string.
        if (!controller) {
            errors.push_back(file.string() + ": Animator.controller: a unit needs a controller");
            continue;
        }
        // The controller name is a path below resources without its ending: Anim/Hero means
        // Anim/Hero.controller.json.
        const fs::path controllerFile = resources / (*controller + ".controller.json");
        if (!fs::is_regular_file(controllerFile, ec)) {
            errors.push_back(file.string() + ": Animator.controller: no controller " + *controller);
            continue;
        }
        auto parsedController = engine::AnimatorController::Parse(
            AsText(engine::ReadFileBytes(controllerFile)), *controller, error);
        if (!parsedController) {
            errors.push_back(file.string() + ": Animator.controller: " + *controller + ": " + error);
            continue;
        }
        // States of all layers go into one set, so an action name may match a state in any layer.
        UnitStates unit{where, *controller, {}};
        for (const auto& layer : parsedController->Layers)
            for (const auto& state : layer.States) unit.states.insert(state.Name);
        const int actionId = IntField(parsed->root, "ActionID", 0);
        // ActionID 40 with UnitID 12 files the unit under 40, ActionID 0 with UnitID 12 under 12,
        // and with neither field set it goes under 2000. Several templates can share an ID, hence
        // the list.
        out[actionId > 0 ? actionId : IntField(parsed->root, "UnitID", 2000)].push_back(std::move(unit));
    }
    return out;
}

std::vector<std::string> CheckActionStates(const game::Data::UnitActionInfo& info,
                                           const std::map<int, std::vector<UnitStates>>& units) {
    std::vector<std::string> errors;
    auto found = units.find(info.ID);
    // Action data that no unit template uses is not an error; there is no controller to compare it
    // with.
    if (found == units.end()) return errors;
    for (std::size_t g = 0; g < info.ActionGroups.size(); ++g) {
        const auto& actions = info.ActionGroups[g].ActionList;
        // Each template is checked on its own: if two units share the data and one controller
        // lacks the state, there is one error, naming that controller and template.
        for (std::size_t a = 0; a < actions.size(); ++a)
            for (const UnitStates& unit : found->second)
                if (!unit.states.contains(actions[a].ID))
                    errors.push_back("ActionGroups[" + std::to_string(g) + "].ActionList[" +
                                     std::to_string(a) + "].ID: no state " + actions[a].ID + " in " +
                                     unit.controller + " (the controller of " + unit.unitTemplate + ")");
    }
    return errors;
}

}  // namespace tumbleroo::content
