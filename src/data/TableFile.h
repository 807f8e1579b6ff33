#pragma once
// Finding a table file: the bytes come from the "Table" bundle when one is registered, otherwise
// from the built-in resources. The format is src/records/TableFile.h.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/records/TableFile.h"

namespace game {

// Per-world hook through which the bundle side answers for tables (world.Get<TableBundle>()).
// Whoever registers the downloaded bundle named "Table" sets Find; from then on every table that is
// loaded for the first time is read from the bundle only: Find returns the asset's bytes, or nullopt
// when the bundle lacks the asset (the table is then missing, even if a built-in copy exists). While
// Find is empty, tables are read from the built-in resources under their bare name. A table that was
// loaded before the bundle arrived keeps its built-in rows for the rest of the run.
struct TableBundle {
    std::function<std::optional<std::vector<std::uint8_t>>(const std::string& name)> Find;
};

// The raw file of the table named name, or nullopt when neither source has it.
std::optional<std::vector<std::uint8_t>> FindTableFile(const std::string& name);

namespace TableLog {
void Missing(std::string_view table);
void DuplicateKey(std::string_view table, int rowIndex);
void Broken(std::string_view table, std::string_view why);
}  // namespace TableLog

}  // namespace game
