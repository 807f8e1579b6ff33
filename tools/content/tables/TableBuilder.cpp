/*
 * Encodes the table sources first and writes last. Each source is matched by its file name to a
 * registered type, encoded, collected into the typed set and packed in memory. References are
 * checked over the complete set, and the packed files reach WriteFiles only when no step added an
 * error.
 */
#include "tools/content/tables/TableBuilder.h"

#include <map>

#include "engine/assets/Resources.h"
#include "tools/content/tables/TableChecks.h"
#include "tools/content/tables/TableFileWriter.h"
#include "tools/content/tables/TableType.h"

namespace tumbleroo::content {
namespace fs = std::filesystem;

TableSet BuildTables(const fs::path& tables, const fs::path& resources, BuildReport& report) {
    TableSet set;
    std::error_code ec;
    if (!fs::is_directory(tables, ec)) return set;
    std::map<std::string, const TableType*> byName;
    for (const TableType& type : TableTypes()) byName[type.Name] = &type;

    std::map<fs::path, std::string> files;  // sorted, so the build is the same on every machine
    // The report may already hold errors from earlier steps, so only those added from here on stop
    // the tables.
    std::size_t errorsBefore = report.errors.size();
    for (const auto& entry : fs::directory_iterator(tables, ec)) {
        const fs::path& source = entry.path();
        if (!entry.is_regular_file() || source.extension() != ".json") continue;
        std::string name = source.stem().string();
        auto it = byName.find(name);
        if (it == byName.end()) {
            report.errors.push_back(source.string() + ": no table type named " + name);
            continue;
        }
        auto bytes = engine::ReadFileBytes(source);
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        std::string payload, error;
        if (!it->second->Encode(text, payload, error)) {
            report.errors.push_back(source.string() + ": " + error);
            continue;
        }
        // The rows are read from the encoded payload, not from the JSON, so the checks see what
        // the packed file holds.
        it->second->Collect(payload, source.string(), set);
        files[resources / (name + ".bytes")] = PackTableFile(payload, TableKeyByte(name));
    }
    // A source that failed was never collected, so the references are checked only when every
    // source was read.
    if (report.errors.size() != errorsBefore) return set;
    // Rows that read but point at nothing would fail far from here, in the middle of a match.
    for (std::string& error : CheckTableReferences(set)) report.errors.push_back(std::move(error));
    if (report.errors.size() != errorsBefore) return set;
    WriteFiles(files, report);
    return set;
}

}  // namespace tumbleroo::content
