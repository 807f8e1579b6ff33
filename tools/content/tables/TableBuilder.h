#pragma once
#include <filesystem>

#include "tools/content/ContentBuild.h"
#include "tools/content/tables/TableSet.h"

namespace tumbleroo::content {

// Turns every <Row>.json of tables/ into <Row>.bytes under resources/ (the built-in resources find
// it by the bare row-class name). A source whose name is not a registered table, or that does not
// read, or whose rows point at rows that do not exist (TableChecks.h), is an error naming the file,
// row index and member; no table file is written then. Returns the rows read, for the checks of
// the data that refers to tables.
TableSet BuildTables(const std::filesystem::path& tables, const std::filesystem::path& resources,
                     BuildReport& report);

}  // namespace tumbleroo::content
