#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::nav {

// Polygon flag of walkable ground; queries include only polygons carrying it.
constexpr unsigned short kWalkableFlag = 0x01;

// Stored navmesh: "TNAV", format version, payload size and FNV-1a checksum (little-endian
// 32-bit each), then one Detour tile.
std::vector<std::uint8_t> WrapNavMeshTile(const unsigned char* tile, std::size_t size);

// Checks the envelope and that the Detour tile is internally consistent (every count, offset
// and index within the data), so a damaged or hostile asset is refused here instead of being
// read out of bounds by Detour. Returns the tile bytes, or none with `error` set.
std::vector<std::uint8_t> UnwrapNavMeshTile(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine::nav
