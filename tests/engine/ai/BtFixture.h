/*
 * Builds behaviour trees for tests from short JSON texts and records what their tasks do. Leaf,
 * Node and Asset compose the text, Make parses it and creates the tree, and the tasks write into a
 * journal that Take reads. The text helpers insert their arguments as they are, so labels must
 * need no escaping and extra members must be valid JSON.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ai/bt/Tree.h"
#include "engine/ai/bt/TreeAsset.h"
#include "tests/engine/ai/BtTestTasks.h"

namespace engine::bt::test {

// Builds a tree from an asset text whose tasks note into a journal ("Journal" variable).
class BtFixture : public ::testing::Test {
protected:
    // Returns null after a failed expectation, so callers check the result before using it. The
    // fixed default seed keeps random choices the same from run to run.
    std::unique_ptr<Tree> Make(const std::string& json, std::uint32_t seed = 7) {
        std::string error;
        auto def = ParseTreeAsset(json, error);
        EXPECT_TRUE(def) << error;
        if (!def) return nullptr;
        auto tree = Tree::Create(*def, seed, error);
        EXPECT_TRUE(tree) << error;
        if (tree) EXPECT_TRUE(tree->SetVariableValue("Journal", mJournal));
        return tree;
    }
    // The journal since the last call.
    std::vector<std::string> Take() {
        // Copies and then clears the same vector instead of replacing it, since the tree's
        // variable holds a pointer to it.
        std::vector<std::string> lines = *mJournal;
        mJournal->clear();
        return lines;
    }

    Journal mJournal = std::make_shared<std::vector<std::string>>();
};

// Asset text of a leaf noting into the journal.
inline std::string Leaf(const std::string& cls, const std::string& label, const std::string& extra = "") {
    // Extra members follow the Log field, so they are passed without a leading comma.
    return R"({"task": "bttest.)" + cls + R"(", "fields": {"Label": ")" + label +
           R"(", "Log": {"variable": "Journal"})" + (extra.empty() ? "" : ", " + extra) + "}}";
}
inline std::string Node(const std::string& kind, const std::vector<std::string>& children,
                        const std::string& params = "") {
    std::string text =
        R"({"kind": ")" + kind + "\"" + (params.empty() ? "" : ", " + params) + R"(, "children": [)";
    for (size_t i = 0; i < children.size(); ++i) text += (i ? ", " : "") + children[i];
    return text + "]}";
}
inline std::string Asset(const std::string& root, bool restart = true, const std::string& variables = "") {
    // Declares the Journal variable that each Leaf refers to and Make fills.
    return R"({"restartWhenComplete": )" + std::string(restart ? "true" : "false") +
           R"(, "variables": [{"name": "Journal", "type": "SharedJournal"})" +
           (variables.empty() ? "" : ", " + variables) + R"(], "root": )" + root + "}";
}

}  // namespace engine::bt::test
