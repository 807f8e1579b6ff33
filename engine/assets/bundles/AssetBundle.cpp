/*
 * Opens a zip archive held in memory and unpacks it into a map from asset name to file bytes. Open
 * works through the entries in order and checks names, duplicates and total size; any failure
 * gives an error and no bundle. Since everything is read out at that point, the archive is closed
 * again before Open returns, and Names, Read and Load work on the map alone.
 */
#include "engine/assets/bundles/AssetBundle.h"

#include <zip.h>

#include <memory>
#include <new>

namespace engine {

namespace {

constexpr std::size_t kMaxNameLength = 1024;

struct ZipCloser {
    // Discarding closes the archive without writing anything back, which suits one opened
    // read-only.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool IsValidSegment(std::string_view segment) {
    return !segment.empty() && segment != "." && segment != "..";
}

// Reads one entry whole. The sizes in the archive's headers are not trusted: reading stops at the
// budget, and libzip checks the entry's CRC when it reaches the end.
bool ReadEntry(zip_t* archive, zip_uint64_t index, std::size_t budget, std::vector<std::uint8_t>& out,
               std::string& error) {
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, index, 0));
    if (!file) {
        error = zip_strerror(archive);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The stated size only serves to reserve memory, and only within the budget, so a wrong or
    // huge figure cannot cause a huge allocation.
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && stat.size <= budget)
        out.reserve(static_cast<std::size_t>(stat.size));
    std::uint8_t chunk[16384];
    for (;;) {
        zip_int64_t n = zip_fread(file.get(), chunk, sizeof(chunk));
        if (n < 0) {
            error = zip_file_strerror(file.get());
            return false;
        }
        if (n == 0) return true;
        // Comparing with what is left avoids an overflowing sum, and out never grows past the
        // budget. With a budget of 20000, a first chunk of 16384 leaves 3616, so a second one of
        // 4000 is refused.
        if (static_cast<std::size_t>(n) > budget - out.size()) {
            error = "content larger than " + std::to_string(AssetBundle::kMaxBytes) + " bytes";
            return false;
        }
        out.insert(out.end(), chunk, chunk + n);
    }
}

}  // namespace

// Splits an entry's path into asset name and extension: with the extension "png", "ui/icon.png"
// gives the name "ui/icon". Absolute paths, backslashes, control characters and empty, "." or ".."
// segments are refused.
bool AssetBundle::SplitEntryName(std::string_view file, std::string& name, std::string& extension) {
    if (file.empty() || file.size() > kMaxNameLength || file.front() == '/') return false;
    for (char c : file)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\') return false;
    size_t slash = file.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? std::string_view() : file.substr(0, slash);
    std::string_view base = slash == std::string_view::npos ? file : file.substr(slash + 1);
    // The bound includes folder.size() so that an empty last segment is seen: "a//b.png" has the
    // folder "a/", whose second segment starts at 2, its very end, and is refused.
    for (size_t start = 0; !folder.empty() && start <= folder.size();) {
        size_t end = folder.find('/', start);
        if (end == std::string_view::npos) end = folder.size();
        if (!IsValidSegment(folder.substr(start, end - start))) return false;
        start = end + 1;
    }
    if (!IsValidSegment(base)) return false;
    extension = AssetLoaders::ExtensionOf(base);
    std::string_view stem = extension.empty() ? base : base.substr(0, base.size() - extension.size() - 1);
    if (stem.empty()) return false;  // ".bytes": a file with an extension and no name
    name = folder.empty() ? std::string(stem) : std::string(folder) + "/" + std::string(stem);
    return true;
}

AssetBundleOpen AssetBundle::Open(const std::uint8_t* data, std::size_t size) {
    AssetBundleOpen result;
    try {
        if (size == 0) {
            result.error = "empty file";
            return result;
        }
        zip_error_t zipError;
        zip_error_init(&zipError);
        // The 0 means libzip borrows the caller's buffer and does not free it. The buffer has to
        // stay valid until Open returns.
        zip_source_t* source = zip_source_buffer_create(data, size, 0, &zipError);
        if (!source) {
            result.error = zip_error_strerror(&zipError);
            zip_error_fini(&zipError);
            return result;
        }
        std::unique_ptr<zip_t, ZipCloser> archive(
            zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
        if (!archive) {
            result.error = std::string("not a zip archive: ") + zip_error_strerror(&zipError);
            zip_error_fini(&zipError);
            // libzip takes over the source only when opening succeeds, so on failure it must be
            // freed here.
            zip_source_free(source);
            return result;
        }
        zip_error_fini(&zipError);

        zip_int64_t count = zip_get_num_entries(archive.get(), 0);
        if (count < 0 || static_cast<std::uint64_t>(count) > kMaxEntries) {
            result.error = "too many entries";
            return result;
        }
        auto bundle = std::make_shared<AssetBundle>();
        std::size_t total = 0;
        for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
            const char* raw = zip_get_name(archive.get(), i, 0);
            if (!raw) {
                result.error = std::string("entry without a name: ") + zip_strerror(archive.get());
                return result;
            }
            std::string file = raw;
            // Folder entries are skipped before the name check, which would refuse their empty
            // last segment. They still count towards the entry limit.
            if (!file.empty() && file.back() == '/') continue;  // a folder entry
            Entry entry{file, {}, {}};
            std::string name;
            if (!SplitEntryName(file, name, entry.extension)) {
                result.error = "entry name not allowed: \"" + file + "\"";
                return result;
            }
            // Names carry no extension, so "hero.png" and "hero.json" in the same folder would
            // clash.
            if (bundle->mEntries.count(name)) {
                result.error = "two entries for asset \"" + name + "\"";
                return result;
            }
            std::string readError;
            // The budget is shared by the whole archive: each entry may use only what the earlier
            // ones left, so total stays within kMaxBytes and the subtraction cannot wrap.
            if (!ReadEntry(archive.get(), i, kMaxBytes - total, entry.bytes, readError)) {
                result.error = "entry \"" + file + "\": " + readError;
                return result;
            }
            total += entry.bytes.size();
            bundle->mEntries.emplace(std::move(name), std::move(entry));
        }
        // Set only after the last entry was read, so a caller does not get a partly filled bundle.
        result.bundle = std::move(bundle);
    } catch (const std::bad_alloc&) {
        result.bundle.reset();
        result.error = "out of memory";
    }
    return result;
}

std::vector<std::string> AssetBundle::Names() const {
    std::vector<std::string> names;
    names.reserve(mEntries.size());
    for (const auto& [name, entry] : mEntries) names.push_back(name);
    return names;
}

// The result points into the bundle's own storage, so it must not be used after the bundle is
// gone. Null means an unknown name, while an empty file gives a pointer to an empty vector.
const std::vector<std::uint8_t>* AssetBundle::Read(std::string_view name) const {
    auto it = mEntries.find(name);
    return it == mEntries.end() ? nullptr : &it->second.bytes;
}

// Builds a new asset on each call; nothing is cached here. Asking for Asset takes the matching
// loader's result, or raw text when no loader fits. Another type that the loader does not produce
// gives null.
std::shared_ptr<Asset> AssetBundle::Load(std::string_view name, std::type_index type) const {
    auto it = mEntries.find(name);
    if (it == mEntries.end()) return nullptr;
    const Entry& entry = it->second;
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole name is used.
    const AssetLoader* loader = AssetLoaders::ForFile(entry.file.substr(entry.file.rfind('/') + 1));
    std::shared_ptr<Asset> asset;
    if (loader && (loader->type == type || type == typeid(Asset)))
        asset = loader->load(entry.bytes, "bundle:" + entry.file);
    else if (type == typeid(TextAsset) || type == typeid(Asset))
        asset = std::make_shared<TextAsset>(entry.bytes);
    if (asset) asset->name(it->first);
    return asset;
}

}  // namespace engine
