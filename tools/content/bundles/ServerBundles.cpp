#include "tools/content/bundles/ServerBundles.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/bundles/BundleWriter.h"
#include "engine/compress/Zlib.h"

namespace tumbleroo::content {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path> FilesIn(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && (extension.empty() || it->path().extension() == extension) &&
            it->path().filename() != ".keep")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// Writes one bundle and returns its entry of server.json; null on failure (the error is reported).
nlohmann::json WriteOne(const std::string& name, std::vector<engine::BundleEntry> entries,
                        const fs::path& output, BuildReport& report) {
    const fs::path path = output / "bundle" / name;
    auto result = engine::WriteBundle(path, entries);
    if (!result.Ok()) {
        report.errors.push_back(path.string() + ": " + result.error);
        return nullptr;
    }
    ++report.files;
    const std::uint32_t crc = engine::compress::Crc32(
        std::string_view(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size()));
    return {{"Name", name},
            {"File", std::string("http://") + kHostPlaceholder + "/bundle/" + name},
            // The client's bundle cache is keyed by Ver and re-checks the CRC, so a changed bundle
            // under the same version is fetched again.
            {"Ver", 1},
            {"Crc", crc}};
}

}  // namespace

void BuildServerBundles(const fs::path& source, const fs::path& output, BuildReport& report) {
    std::error_code ec;
    // A content set without tables (a test's small folder) publishes nothing to download.
    if (!fs::is_directory(source / "tables", ec)) return;
    fs::create_directories(output / "bundle", ec);
    fs::create_directories(output / "server", ec);

    // Table: every table file the pipeline wrote, under the name the table managers ask for.
    std::vector<engine::BundleEntry> tables;
    for (const auto& json : FilesIn(source / "tables", ".json")) {
        const fs::path built = output / "resources" / (json.stem().string() + ".bytes");
        if (fs::is_regular_file(built, ec))
            tables.push_back({built.filename().string(), engine::ReadFileBytes(built)});
    }
    // Action: every action file the pipeline wrote. The archive always holds an index, so a content
    // set without action data still publishes a valid bundle.
    std::vector<engine::BundleEntry> actions;
    std::string index;
    for (const auto& file : FilesIn(output / "resources", ".bytes")) {
        const std::string name = file.filename().string();
        if (file.parent_path() != output / "resources" || !name.starts_with("Action_")) continue;
        actions.push_back({name, engine::ReadFileBytes(file)});
        index += name + "\n";
    }
    actions.push_back({"ActionIndex.txt", std::vector<std::uint8_t>(index.begin(), index.end())});

    nlohmann::json config = nlohmann::json::object();
    nlohmann::json notice = {{"Title", ""}, {"Content", ""}};
    const fs::path noticeFile = source / "server" / "notification.json";
    if (fs::is_regular_file(noticeFile, ec)) {
        std::ifstream in(noticeFile);
        auto parsed = nlohmann::json::parse(in, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object() ||
            !parsed.value("Title", nlohmann::json()).is_string() ||
            !parsed.value("Content", nlohmann::json()).is_string()) {
            report.errors.push_back(noticeFile.string() +
                                    ": expected an object with the strings Title and Content");
            return;
        }
        notice = {{"Title", parsed["Title"]}, {"Content", parsed["Content"]}};
    }
    config["Notification"] = notice;
    if (tables.empty()) {
        report.errors.push_back((source / "tables").string() + ": no table files for the Table bundle");
        return;
    }
    auto action = WriteOne("Action", std::move(actions), output, report);
    auto table = WriteOne("Table", std::move(tables), output, report);
    if (action.is_null() || table.is_null()) return;
    config["Action"] = action;
    config["Table"] = table;

    const std::string text = config.dump(2) + "\n";
    std::ofstream(output / "server" / "server.json", std::ios::binary) << text;
    ++report.files;
    const fs::path seed = source / "server" / "seed.json";
    if (fs::is_regular_file(seed, ec)) {
        fs::copy_file(seed, output / "server" / "seed.json", fs::copy_options::overwrite_existing, ec);
        if (ec) report.errors.push_back(seed.string() + ": " + ec.message());
        ++report.files;
    }
}

}  // namespace tumbleroo::content
