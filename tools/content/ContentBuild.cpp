/*
 * Turns a source folder into the built content folder in stages that share one BuildReport.
 * Templates and scenes are parsed first, and an error there ends the build with the old output
 * untouched. After that the output's resources and scenes folders are cleared and filled with
 * copies, and the table, action and navmesh stages add their own files to them. The server bundles
 * come last because they are packed from files already in the output, and they are skipped once an
 * error has been reported.
 */
#include "tools/content/ContentBuild.h"

#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "tools/content/actions/ActionBuilder.h"
#include "tools/content/bundles/ServerBundles.h"
#include "tools/content/navmesh/SceneNavMesh.h"
#include "tools/content/tables/TableBuilder.h"

namespace tumbleroo::content {
namespace fs = std::filesystem;
namespace {

// Templates and scenes are parsed as the client parses them, so a broken one fails the build
// instead of the game.
void Validate(const fs::path& root, std::vector<std::string>& errors) {
    std::error_code ec;
    // A source set may lack this folder; that counts as nothing to check.
    if (!fs::is_directory(root, ec)) return;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string name = it->path().filename().string();
        auto bytes = engine::ReadFileBytes(it->path());
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::string error;
        // Files with other endings are not parsed here, though CopyTree still copies them, .keep
        // aside.
        bool isTemplate = name.ends_with(".prefab.json"), isScene = name.ends_with(".scene.json");
        if (isTemplate && !engine::ObjectTemplate::Parse(text, it->path().string(), error))
            errors.push_back(error);
        if (isScene && !engine::SceneAsset::Parse(text, it->path().string(), error)) errors.push_back(error);
    }
}

int CopyTree(const fs::path& from, const fs::path& to, std::vector<std::string>& errors) {
    int count = 0;
    std::error_code ec;
    if (!fs::is_directory(from, ec)) return 0;
    for (auto it = fs::recursive_directory_iterator(from, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().filename() == ".keep") continue;
        fs::path target = to / it->path().lexically_relative(from);
        // ec is not read here because copy_file sets it anew, and a folder that could not be made
        // fails that copy too.
        fs::create_directories(target.parent_path(), ec);
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec) errors.push_back(target.string() + ": " + ec.message());
        ++count;
    }
    return count;
}

}  // namespace

void WriteFiles(const std::map<fs::path, std::string>& files, BuildReport& report) {
    for (const auto& [target, file] : files) {
        std::error_code ec;
        fs::create_directories(target.parent_path(), ec);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        // A stream that failed to open is also false here, so one test covers opening and writing.
        // The loop goes on, so the other files still get their turn.
        if (!out) {
            report.errors.push_back(target.string() + ": cannot write");
            continue;
        }
        ++report.files;
    }
}

BuildReport Build(const fs::path& source, const fs::path& output) {
    BuildReport report;
    engine::World world;  // the registry's checks need a current world for nothing but logging
    engine::World::Scope scope(world);
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        report.errors.push_back(source.string() + ": no such source folder");
        return report;
    }
    Validate(source / "resources", report.errors);
    Validate(source / "scenes", report.errors);
    if (!report.errors.empty()) return report;
    // Without this a file deleted from the sources would live on in the output.
    fs::remove_all(output / "resources", ec);
    fs::remove_all(output / "scenes", ec);
    fs::create_directories(output / "resources", ec);
    fs::create_directories(output / "scenes", ec);
    report.files += CopyTree(source / "resources", output / "resources", report.errors);
    report.files += CopyTree(source / "scenes", output / "scenes", report.errors);
    // The returned tables feed the buff and skill lookups of BuildActions, so this stage has to
    // run before it.
    const TableSet tables = BuildTables(source / "tables", output / "resources", report);
    BuildActions(source / "actions", source / "resources", tables, output / "resources", report);
    report.files += BuildSceneNavMeshes(source / "scenes", output / "scenes", report.errors);
    if (report.errors.empty()) BuildServerBundles(source, output, report);
    return report;
}

}  // namespace tumbleroo::content
