#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

// The blurred copy of the screen that windows lay under themselves. It is made once and kept, and
// made again only on request (after a scene change); headless it counts the requests.
class BlurSource : public Behaviour {
public:
    void RenderAgain() { ++mRenderRequests; }
    int renderRequests() const { return mRenderRequests; }

private:
    int mRenderRequests = 0;
};

}  // namespace engine
