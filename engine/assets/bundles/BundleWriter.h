#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// One asset of a bundle to write: its entry's file name "<name>.<extension>" and its bytes.
struct BundleEntry {
    std::string file;
    std::vector<std::uint8_t> bytes;
};

struct BundleWriteResult {
    std::vector<std::uint8_t> bytes;  // the archive as written
    std::string error;                // why nothing was written
    bool Ok() const { return error.empty(); }
};

// A bundle that AssetBundle::Open reads: a zip archive of the entries, deflated at level 9. The same
// entries always give the same bytes (fixed entry times), so a bundle's CRC only changes with its
// content. Refused: no entries, a name a bundle may not hold, two entries for one asset name.
BundleWriteResult EncodeBundle(const std::vector<BundleEntry>& entries);

// The same, written to path (through a temporary file beside it, so a reader never sees half a file).
BundleWriteResult WriteBundle(const std::filesystem::path& path, const std::vector<BundleEntry>& entries);

}  // namespace engine
