/*
 * Packs a Detour tile into a small envelope for storage, and on the way back refuses any bytes
 * that do not hold together. Unwrapping goes from the outside in: magic, version, size and
 * checksum first, then the tile's header, section sizes and indices, each step relying on the ones
 * before it. The first fault found ends the check and becomes the error text. Writer and reader
 * share the envelope offsets, so they must change together.
 */
#include "engine/ai/nav/NavMeshFormat.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace engine::nav {
namespace {

constexpr std::uint8_t kMagic[4] = {'T', 'N', 'A', 'V'};
constexpr std::uint32_t kVersion = 1;
// Four magic bytes plus three 32-bit fields; the tile starts at this offset.
constexpr std::size_t kEnvelopeSize = 16;
// Far above any arena; keeps every size computation below inside int.
constexpr int kMaxCount = 1 << 20;

std::uint32_t Fnv1a(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        h = (h ^ data[i]) * 16777619u;
    }
    return h;
}

// Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Reads single bytes, so `p` needs no alignment.
std::uint32_t GetU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

template <class T>
const T* At(const std::vector<std::uint8_t>& tile, std::size_t offset) {
    // Does no bounds check: the section sizes must have been matched against the tile before this
    // is used.
    return reinterpret_cast<const T*>(tile.data() + offset);
}

bool CountOk(int n) {
    return n >= 0 && n <= kMaxCount;
}

bool FiniteFloats(const float* f, int n) {
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(f[i])) return false;
    }
    return true;
}

// Mirrors the section layout Detour assumes when it adds a tile.
const char* CheckTile(const std::vector<std::uint8_t>& tile) {
    if (tile.size() < sizeof(dtMeshHeader)) return "navmesh tile too short";
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return "not a Detour tile of this version";
    // A negative count would turn into a huge size in the products below, so the sign is checked
    // along with the limit.
    if (!CountOk(h.polyCount) || !CountOk(h.vertCount) || !CountOk(h.maxLinkCount) ||
        !CountOk(h.detailMeshCount) || !CountOk(h.detailVertCount) || !CountOk(h.detailTriCount) ||
        !CountOk(h.bvNodeCount) || !CountOk(h.offMeshConCount)) {
        return "navmesh tile counts out of range";
    }
    // The polygon loop reads one detail mesh per polygon by the same index, so the two counts must
    // agree.
    if (h.polyCount == 0 || h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount) {
        return "navmesh tile layout not one we build";
    }
    if (!FiniteFloats(h.bmin, 3) || !FiniteFloats(h.bmax, 3) || !std::isfinite(h.bvQuantFactor)) {
        return "navmesh tile bounds are not finite";
    }
    // Each section starts where the previous one ends, rounded up to 4 bytes. Three vertices, for
    // instance, take 36 bytes.
    const std::size_t headerSize = dtAlign4(sizeof(dtMeshHeader));
    const std::size_t vertsOff = headerSize;
    const std::size_t polysOff = vertsOff + dtAlign4(sizeof(float) * 3 * h.vertCount);
    const std::size_t linksOff = polysOff + dtAlign4(sizeof(dtPoly) * h.polyCount);
    const std::size_t detailMeshesOff = linksOff + dtAlign4(sizeof(dtLink) * h.maxLinkCount);
    const std::size_t detailVertsOff = detailMeshesOff + dtAlign4(sizeof(dtPolyDetail) * h.detailMeshCount);
    const std::size_t detailTrisOff = detailVertsOff + dtAlign4(sizeof(float) * 3 * h.detailVertCount);
    const std::size_t bvOff = detailTrisOff + dtAlign4(4 * h.detailTriCount);
    const std::size_t offMeshOff = bvOff + dtAlign4(sizeof(dtBVNode) * h.bvNodeCount);
    // An exact match proves that every section lies inside the tile; all the reads below depend on
    // it.
    if (offMeshOff != tile.size()) return "navmesh tile size does not match its counts";

    if (!FiniteFloats(At<float>(tile, vertsOff), 3 * h.vertCount) ||
        !FiniteFloats(At<float>(tile, detailVertsOff), 3 * h.detailVertCount)) {
        return "navmesh vertices are not finite";
    }
    const dtPoly* polys = At<dtPoly>(tile, polysOff);
    const dtPolyDetail* details = At<dtPolyDetail>(tile, detailMeshesOff);
    const unsigned char* detailTris = At<unsigned char>(tile, detailTrisOff);
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = polys[i];
        if (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON || p.getType() != DT_POLYTYPE_GROUND) {
            return "navmesh polygon malformed";
        }
        for (int j = 0; j < p.vertCount; ++j) {
            if (p.verts[j] >= h.vertCount) return "navmesh polygon vertex out of range";
            // Neighbours are stored as polygon index plus one, with 0 for none. Among 10 polygons
            // the value 10 means polygon 9 and is valid, while 11 is refused. With DT_EXT_LINK
            // set, the value describes a tile border instead of a polygon.
            const unsigned short nei = p.neis[j];
            if (nei != 0 && !(nei & DT_EXT_LINK) && nei > h.polyCount)
                return "navmesh neighbour out of range";
        }
        const dtPolyDetail& d = details[i];
        // Summed as size_t, so a large base cannot wrap round and pass.
        if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
            std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount)) {
            return "navmesh detail mesh out of range";
        }
        for (int t = 0; t < d.triCount; ++t) {
            // Four bytes per triangle: three corner indices, then edge flags that are not checked
            // here.
            const unsigned char* tri = detailTris + 4 * (std::size_t(d.triBase) + t);
            for (int k = 0; k < 3; ++k) {
                // Indices count through the polygon's own vertices first and then its detail
                // vertices: with 4 and 2 of them, 0 to 5 are valid.
                if (tri[k] >= p.vertCount + d.vertCount) return "navmesh detail triangle out of range";
            }
        }
    }
    const dtBVNode* nodes = At<dtBVNode>(tile, bvOff);
    for (int i = 0; i < h.bvNodeCount; ++i) {
        // A leaf holds a polygon index; an inner node holds the negated number of nodes to skip
        // when its box is missed. The skip may land just past the last node but no further: at
        // node 4 of 7, -3 is accepted and -4 is not.
        const int v = nodes[i].i;
        if (v >= 0 ? v >= h.polyCount : -v > h.bvNodeCount - i) return "navmesh search tree out of range";
    }
    return nullptr;
}

}  // namespace

std::vector<std::uint8_t> WrapNavMeshTile(const unsigned char* tile, std::size_t size) {
    std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
    PutU32(out, kVersion);
    PutU32(out, static_cast<std::uint32_t>(size));
    PutU32(out, Fnv1a(tile, size));
    out.insert(out.end(), tile, tile + size);
    return out;
}

std::vector<std::uint8_t> UnwrapNavMeshTile(std::span<const std::uint8_t> bytes, std::string& error) {
    // The length is tested first, so the fields below can be read and the subtraction of the
    // envelope size cannot wrap.
    if (bytes.size() < kEnvelopeSize || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a navmesh asset";
        return {};
    }
    if (GetU32(bytes.data() + 4) != kVersion) {
        error = "navmesh asset of another format version";
        return {};
    }
    const std::size_t size = GetU32(bytes.data() + 8);
    // Extra bytes are refused as well as missing ones: an asset of 116 bytes must state a size of
    // 100.
    if (size != bytes.size() - kEnvelopeSize) {
        error = "navmesh asset truncated";
        return {};
    }
    const std::uint8_t* payload = bytes.data() + kEnvelopeSize;
    if (Fnv1a(payload, size) != GetU32(bytes.data() + 12)) {
        error = "navmesh asset checksum mismatch";
        return {};
    }
    // Copied into its own buffer, so the tile's structures are aligned even when the payload
    // inside `bytes` is not.
    std::vector<std::uint8_t> tile(payload, payload + size);
    if (const char* fault = CheckTile(tile)) {
        error = fault;
        return {};
    }
    return tile;
}

}  // namespace engine::nav
