/*
 * Builds a bundle archive in memory with libzip and, if asked, writes it to disk. The entries are
 * checked first by the same name rules the reader uses, then added to an archive whose output goes
 * to a memory buffer, and closing the archive fills that buffer. An extra reference keeps the
 * buffer alive past the close so the bytes can be read back. Writing to disk encodes everything
 * first, then goes through a temporary file and a rename. A failed result carries an error and no
 * bytes.
 */
#include "engine/assets/bundles/BundleWriter.h"

#include <zip.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <set>

#include "engine/assets/bundles/AssetBundle.h"

namespace engine {

namespace {

// 2000-01-01 00:00 as a DOS date: entry times are fixed so that equal content gives equal bytes.
constexpr zip_uint16_t kDosTime = 0;
// Years count from 1980 in the bits from 9 up, the month starts at bit 5 and the day at bit 0:
// 10240 + 32 + 1 = 10273.
constexpr zip_uint16_t kDosDate = (20 << 9) | (1 << 5) | 1;

// Returns an empty string when the entries are acceptable, which is also what makes the result's
// Ok() true.
std::string CheckEntries(const std::vector<BundleEntry>& entries) {
    if (entries.empty()) return "a bundle needs at least one entry";
    std::set<std::string> names;
    for (const BundleEntry& entry : entries) {
        std::string name, extension;
        if (!AssetBundle::SplitEntryName(entry.file, name, extension))
            return "entry name not allowed: \"" + entry.file + "\"";
        // Compared without the extension, since that is how an asset is looked up: "Login.bytes"
        // and "Login.json" clash when both split to "Login".
        if (!names.insert(name).second) return "two entries for asset \"" + name + "\"";
    }
    return {};
}

// Reads back what libzip wrote into a kept buffer source.
bool ReadSource(zip_source_t* source, std::vector<std::uint8_t>& out) {
    if (zip_source_open(source) != 0) return false;
    bool ok = zip_source_seek(source, 0, SEEK_END) == 0;
    // The position at the end is the size; -1 stands for a failed seek and makes the next test
    // fail.
    zip_int64_t size = ok ? zip_source_tell(source) : -1;
    ok = size >= 0 && zip_source_seek(source, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        // A short read counts as a failure, so a truncated archive is not passed on.
        ok = zip_source_read(source, out.data(), static_cast<zip_uint64_t>(size)) == size;
    }
    zip_source_close(source);
    return ok;
}

}  // namespace

BundleWriteResult EncodeBundle(const std::vector<BundleEntry>& entries) {
    BundleWriteResult result;
    result.error = CheckEntries(entries);
    if (!result.Ok()) return result;

    zip_error_t zipError;
    zip_error_init(&zipError);
    // With no initial data this is an empty buffer that grows as the archive is written.
    zip_source_t* sink = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!sink) {
        result.error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return result;
    }
    zip_source_keep(sink);  // the archive frees its source on close; its bytes are read afterwards
    zip_t* archive = zip_open_from_source(sink, ZIP_TRUNCATE, &zipError);
    if (!archive) {
        result.error = zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        // A failed open does not take over the source, so both references are released here: the
        // one from creation and the one added by zip_source_keep.
        zip_source_free(sink);
        zip_source_free(sink);
        return result;
    }
    zip_error_fini(&zipError);

    for (const BundleEntry& entry : entries) {
        // The final 0 tells libzip not to free the bytes. They are not copied either, so the
        // entries must stay unchanged until zip_close, which does the reading and compressing.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        zip_int64_t index = data ? zip_file_add(archive, entry.file.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // The archive owns the source only after a successful add; before that it must be
            // freed here.
            if (data) zip_source_free(data);
        } else if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9) !=
                       0 ||
                   zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), kDosTime, kDosDate, 0) !=
                       0) {
            // The source belongs to the archive by now, so this only leads to the shared cleanup
            // below, where zip_discard releases it.
            index = -1;
        }
        if (index < 0) {
            // The message is copied before zip_discard, which frees the archive that holds it.
            result.error = "entry \"" + entry.file + "\": " + zip_strerror(archive);
            zip_discard(archive);
            zip_source_free(sink);
            return result;
        }
    }
    if (zip_close(archive) != 0) {
        result.error = zip_strerror(archive);
        // A failed zip_close leaves the archive allocated, so it still has to be discarded.
        zip_discard(archive);
        zip_source_free(sink);
        return result;
    }
    try {
        if (!ReadSource(sink, result.bytes)) result.error = "could not read the written archive";
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
    }
    zip_source_free(sink);
    if (!result.Ok()) result.bytes.clear();
    return result;
}

BundleWriteResult WriteBundle(const std::filesystem::path& path, const std::vector<BundleEntry>& entries) {
    BundleWriteResult result = EncodeBundle(entries);
    if (!result.Ok()) return result;
    std::filesystem::path temporary = path;
    // Appended to the whole name ("ui.bundle" becomes "ui.bundle.tmp"), which keeps the file in
    // the same folder, as the rename needs in order to replace the target in one step.
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(result.bytes.data()),
                  static_cast<std::streamsize>(result.bytes.size()));
        // The flush brings out errors of buffered writes, and it also fails if the file could not
        // be opened. The enclosing block closes the stream before the rename.
        if (!out.flush()) {
            result.error = "cannot write " + temporary.string();
            result.bytes.clear();
            return result;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        result.error = "cannot write " + path.string();
        result.bytes.clear();
    }
    return result;
}

}  // namespace engine
