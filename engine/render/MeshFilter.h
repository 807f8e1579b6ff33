#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh its object's renderer draws. `mesh()` makes the filter's own copy on first use, so
// editing it never changes a mesh other objects share.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh() const { return mShared; }
    void sharedMesh(std::shared_ptr<Mesh> value);
    std::shared_ptr<Mesh> mesh();
    // A mesh built for this filter: it is the filter's own and edited in place.
    void mesh(std::shared_ptr<Mesh> value) {
        mShared = std::move(value);
        mOwned = true;
    }

private:
    std::shared_ptr<Mesh> mShared;
    bool mOwned = false;
};

}  // namespace engine
