#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Variant.h"

namespace engine::bt {

// One node of a tree asset: a composite or decorator by `Kind` ("Sequence", "Selector",
// "Parallel", "RandomSelector", "RandomSequence", "Inverter", "Repeater", "UntilSuccess",
// "UntilFailure", "ConditionalAbort") with its parameters, or a leaf task by registered class
// name with its field values. A field value {"variable": "Name"} binds the field to the tree
// variable of that name.
struct TreeNodeDefinition {
    std::string Kind;
    std::string TaskClass;
    std::string Name;
    Variant::Object Fields;
    std::vector<TreeNodeDefinition> Children;
};

struct TreeVariableDefinition {
    std::string Name;
    std::string Type;
    Variant Value;
};

struct TreeDefinition {
    bool RestartWhenComplete = true;
    std::vector<TreeVariableDefinition> Variables;
    TreeNodeDefinition Root;
};

// A "*.tree.json" asset of the resource catalogue, parsed once when loaded.
class TreeAssetFile : public Asset {
public:
    TreeDefinition Definition;
};

// Reads a "*.tree.json" document. Checks its shape (known kinds and parameters, nesting depth);
// task classes and fields are checked when a tree is built from it (ValidateTreeAsset does both).
std::optional<TreeDefinition> ParseTreeAsset(std::string_view text, std::string& error);

// Parses the document and builds a tree from it once: what the content pipeline runs on every
// tree asset so that a broken one fails the build.
bool ValidateTreeAsset(std::string_view text, std::string& error);

}  // namespace engine::bt
