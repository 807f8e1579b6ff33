#pragma once
// The downloadable side of the built content: bundle/Action and bundle/Table (zip archives of the
// action files and the table files) and server/server.json, the configuration document naming them
// with their CRC32. Bundle URLs hold the placeholder kHostPlaceholder, which tumbleroo-server replaces
// with its own address when it serves the document. The seed of new accounts is copied beside it.
#include <filesystem>

#include "tools/content/ContentBuild.h"

namespace tumbleroo::content {

inline constexpr const char* kHostPlaceholder = "{host}";

// source: the content source folder (tables/, actions/, server/); output: the built folder, whose
// resources/ already holds the table and action files.
void BuildServerBundles(const std::filesystem::path& source, const std::filesystem::path& output,
                        BuildReport& report);

}  // namespace tumbleroo::content
