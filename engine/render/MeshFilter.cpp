/*
 * Switches a filter between a mesh it shares and one of its own, with mOwned telling which kind
 * mShared holds.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflect.h"

namespace engine {
namespace {
const auto kReg = Reflect<MeshFilter>("MeshFilter").Base<Component>();
}  // namespace

void MeshFilter::sharedMesh(std::shared_ptr<Mesh> value) {
    mShared = std::move(value);
    mOwned = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!mShared) {
        mShared = std::make_shared<Mesh>();
        mOwned = true;
    } else if (!mOwned) {
        // Later calls return this same copy until a setter replaces it.
        mShared = std::make_shared<Mesh>(*mShared);
        mOwned = true;
    }
    return mShared;
}

}  // namespace engine
