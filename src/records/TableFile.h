#pragma once
// The table file format: a zlib stream of the table's TableItemArray record, XORed with the file's
// last byte. The client's table managers, the server and the pipeline's checks read tables through
// DecodeTableFile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/proto/Codec.h"
#include "src/records/rows/ItemArray.h"

namespace game {

// A table never inflates past this: the largest shipped table is a few hundred kilobytes, and the
// decoder refuses more than this anyway.
inline constexpr std::size_t kMaxTablePayload = std::size_t{64} << 20;

// Undoes the key byte and inflates the zlib stream. False, with the reason in error, for a file that
// is empty, corrupt, truncated or inflates past kMaxTablePayload.
bool UnpackTableFile(std::vector<std::uint8_t> file, std::string& payload, std::string& error);

// The rows of a table file, in file order. False, with the reason in error, for a file that does not
// unpack or does not decode as rows of Row; out is then left as it was.
template <class Row>
bool DecodeTableFile(std::vector<std::uint8_t> file, TableItemArray<Row>& out, std::string& error) {
    std::string payload;
    if (!UnpackTableFile(std::move(file), payload, error)) return false;
    TableItemArray<Row> decoded;
    engine::proto::DecodeOptions options;
    options.MaxBytes = kMaxTablePayload;
    if (auto result = engine::proto::Decode(payload, decoded, options); !result) {
        error = result.Error;
        return false;
    }
    out = std::move(decoded);
    return true;
}

}  // namespace game
