/*
 * Reads the action data of each unit kind from JSON, checks it and encodes it into one file per
 * ID. Encoded records wait in a map until the last source has been read, and they are written only
 * if this step added no error. A failure goes into the shared report with the source's path in
 * front, and the loop carries on, so one build can show the problems of several sources.
 */
#include "tools/content/actions/ActionBuilder.h"

#include <map>
#include <set>

#include "engine/assets/Resources.h"
#include "engine/proto/Codec.h"
#include "engine/proto/Json.h"
#include "tools/content/actions/ActionChecks.h"
#include "tools/content/actions/ActionStates.h"

namespace tumbleroo::content {
namespace fs = std::filesystem;

void BuildActions(const fs::path& actions, const fs::path& sourceResources, const TableSet& tables,
                  const fs::path& resources, BuildReport& report) {
    std::error_code ec;
    if (!fs::is_directory(actions, ec)) return;
    std::set<fs::path> sources;  // sorted, so the build is the same on every machine
    // Subfolders are not searched; a source has to lie directly in actions.
    for (const auto& entry : fs::directory_iterator(actions, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") sources.insert(entry.path());

    // The report may already hold errors from earlier stages, so this step compares counts instead
    // of testing for an empty list.
    const std::size_t errorsBefore = report.errors.size();
    const auto units = ReadUnitStates(sourceResources, report.errors);
    std::map<int, fs::path> owners;
    std::map<fs::path, std::string> files;
    for (const fs::path& source : sources) {
        auto bytes = engine::ReadFileBytes(source);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        game::Data::UnitActionInfo info;
        std::string error;
        if (!engine::proto::FromJson(text, info, error)) {
            report.errors.push_back(source.string() + ": " + error);
            continue;
        }
        // The file name is the only link from a unit to its data, so the ID must be set and unique.
        if (info.ID == 0) {
            report.errors.push_back(source.string() + ": ID: missing (the id of the unit kind)");
            continue;
        }
        // emplace keeps the first owner: if a.json and b.json both hold ID 7, b.json is reported
        // and the message points to a.json.
        if (auto [it, fresh] = owners.emplace(info.ID, source); !fresh) {
            report.errors.push_back(source.string() + ": ID: " + std::to_string(info.ID) +
                                    " is also the ID of " + it->second.string());
            continue;
        }
        for (const std::string& failure : CheckActions(info, tables, sourceResources))
            report.errors.push_back(source.string() + ": " + failure);
        for (const std::string& failure : CheckActionStates(info, units))
            report.errors.push_back(source.string() + ": " + failure);
        // A source that failed a check is encoded too, but the count test below then drops the
        // whole map.
        files[resources / ("Action_" + std::to_string(info.ID) + ".bytes")] = engine::proto::Encode(info);
    }
    if (report.errors.size() != errorsBefore) return;
    WriteFiles(files, report);
}

}  // namespace tumbleroo::content
