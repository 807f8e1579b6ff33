/*
 * Turns the JSON text of a behaviour tree into a TreeDefinition and registers the loader that does
 * so for asset files. ParseTreeAsset reads the top-level object, hands "variables" to
 * ParseVariables and "root" to the recursive ParseNode. The first problem found fills `error` and
 * ends the whole parse, so no partial definition leaves ParseTreeAsset. Task class names and field
 * values pass through unchecked until Tree::Create, which ValidateTreeAsset calls.
 */
#include "engine/ai/bt/TreeAsset.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>

#include "engine/ai/bt/Tree.h"
#include "engine/assets/JsonValue.h"

namespace engine::bt {
namespace {

using Json = nlohmann::ordered_json;

// Deeper trees are a broken asset, and would otherwise risk the stack of the recursive build.
constexpr int kMaxDepth = 64;
// The depth limit does not bound a wide tree, so the total is capped as well.
constexpr std::size_t kMaxNodes = 4096;

// A composite or decorator kind and the extra keys it accepts. Unused parameter entries are null,
// so a lookup must test for null before comparing.
struct KindInfo {
    const char* Name;
    std::array<const char*, 2> Parameters;
};
constexpr KindInfo kKinds[] = {
    {"Sequence", {}},
    {"Selector", {}},
    {"Parallel", {}},
    {"RandomSelector", {}},
    {"RandomSequence", {}},
    {"Inverter", {}},
    {"Repeater", {"count", "endOnFailure"}},
    {"UntilSuccess", {}},
    {"UntilFailure", {}},
    {"ConditionalAbort", {"abort", nullptr}},
};

// Fills `out` from one JSON node and recurses into its children. `nodes` is a single counter
// shared by the whole recursion, while `depth` belongs to one branch: the root is 0, so depth 64
// is accepted and 65 is refused. On failure `out` may be half filled and must be discarded.
bool ParseNode(const Json& j, int depth, std::size_t& nodes, TreeNodeDefinition& out, std::string& error) {
    if (depth > kMaxDepth) return error = "tree nested deeper than " + std::to_string(kMaxDepth), false;
    if (++nodes > kMaxNodes)
        return error = "tree has more than " + std::to_string(kMaxNodes) + " nodes", false;
    if (!j.is_object()) return error = "a node is not an object", false;
    if (auto name = j.find("name"); name != j.end()) {
        if (!name->is_string()) return error = "node name is not a string", false;
        out.Name = name->get<std::string>();
    }
    const auto kind = j.find("kind");
    const auto task = j.find("task");
    // True when both keys are present or both are missing, so exactly one of them gets through.
    if ((kind == j.end()) == (task == j.end()))
        return error = "a node needs either \"kind\" or \"task\"", false;
    if (task != j.end()) {
        if (!task->is_string() || task->get<std::string>().empty())
            return error = "\"task\" is not a class name", false;
        out.TaskClass = task->get<std::string>();
        // Leaf keys are a closed set, so a misspelt key fails the parse; "children" on a task is
        // refused here too.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() != "task" && it.key() != "name" && it.key() != "fields") {
                return error = "task " + out.TaskClass + ": unknown key \"" + it.key() + "\"", false;
            }
        }
        if (auto fields = j.find("fields"); fields != j.end()) {
            if (!fields->is_object())
                return error = "task " + out.TaskClass + ": \"fields\" is not an object", false;
            // The dereference relies on FromJson giving an object for a JSON object, which is why
            // the type is checked first.
            out.Fields = *FromJson(*fields).Get<Variant::Object>();
        }
        return true;
    }
    if (!kind->is_string()) return error = "\"kind\" is not a string", false;
    out.Kind = kind->get<std::string>();
    const KindInfo* info = nullptr;
    for (const KindInfo& k : kKinds) {
        if (out.Kind == k.Name) info = &k;
    }
    if (!info) return error = "unknown node kind \"" + out.Kind + "\"", false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (key == "kind" || key == "name" || key == "children") continue;
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined.
        const bool known = std::any_of(info->Parameters.begin(), info->Parameters.end(),
                                       [&](const char* p) { return p && key == p; });
        if (!known) return error = out.Kind + ": unknown key \"" + key + "\"", false;
        // Parameters share `Fields` with leaf values and keep document order. Only the key is
        // checked here: a "count" holding a string would still be stored.
        out.Fields.emplace_back(key, FromJson(it.value()));
    }
    if (auto children = j.find("children"); children != j.end()) {
        if (!children->is_array()) return error = out.Kind + ": \"children\" is not an array", false;
        for (const Json& child : *children) {
            out.Children.emplace_back();
            // The reference to the new child stays valid during the call, since the recursion only
            // grows the child's own vectors.
            if (!ParseNode(child, depth + 1, nodes, out.Children.back(), error)) return false;
        }
    }
    return true;
}

// Appends one definition per array element. "value" is optional, and without it `Value` stays a
// default Variant. The type name is stored as text, not looked up.
bool ParseVariables(const Json& j, std::vector<TreeVariableDefinition>& out, std::string& error) {
    if (!j.is_array()) return error = "\"variables\" is not an array", false;
    for (const Json& v : j) {
        if (!v.is_object() || !v.contains("name") || !v["name"].is_string() || !v.contains("type") ||
            !v["type"].is_string()) {
            return error = "a variable needs a string \"name\" and \"type\"", false;
        }
        TreeVariableDefinition def;
        def.Name = v["name"].get<std::string>();
        def.Type = v["type"].get<std::string>();
        if (auto value = v.find("value"); value != v.end()) def.Value = FromJson(*value);
        out.push_back(std::move(def));
    }
    return true;
}

}  // namespace

std::optional<TreeDefinition> ParseTreeAsset(std::string_view text, std::string& error) {
    // The `false` turns exceptions off, so malformed text gives a discarded value that the next
    // line tests.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return error = "not valid JSON", std::nullopt;
    if (!doc.is_object()) return error = "a tree asset is a JSON object", std::nullopt;
    TreeDefinition def;
    if (auto restart = doc.find("restartWhenComplete"); restart != doc.end()) {
        if (!restart->is_boolean()) return error = "\"restartWhenComplete\" is not a bool", std::nullopt;
        def.RestartWhenComplete = restart->get<bool>();
    }
    if (auto vars = doc.find("variables"); vars != doc.end()) {
        if (!ParseVariables(*vars, def.Variables, error)) return std::nullopt;
    }
    const auto root = doc.find("root");
    if (root == doc.end()) return error = "a tree asset needs a \"root\"", std::nullopt;
    std::size_t nodes = 0;
    if (!ParseNode(*root, 0, nodes, def.Root, error)) return std::nullopt;
    return def;
}

bool ValidateTreeAsset(std::string_view text, std::string& error) {
    const std::optional<TreeDefinition> def = ParseTreeAsset(text, error);
    // The && keeps the parser's error, because Create runs only on a parsed definition. The tree
    // is a temporary, destroyed once the pointer has been compared.
    return def && Tree::Create(*def, 0, error) != nullptr;
}

namespace {
// Constructed during static initialisation. The loader views the bytes in place as text, and on
// failure logs the source with the reason and returns null.
const AssetLoaderRegistration kTreeLoader{
    {"tree.json", typeid(TreeAssetFile),
     [](const std::vector<uint8_t>& bytes, const std::string& source) -> std::shared_ptr<Asset> {
         std::string error;
         auto definition = ParseTreeAsset({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error);
         if (!definition) {
             Log::Error("BehaviorTree: {0}: {1}", source, error);
             return nullptr;
         }
         auto asset = std::make_shared<TreeAssetFile>();
         asset->Definition = std::move(*definition);
         return asset;
     }}};
}  // namespace

}  // namespace engine::bt
