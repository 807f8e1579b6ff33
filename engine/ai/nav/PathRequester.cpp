/*
 * Passes an object's path queries to the world's NavigationService and keeps the id of the one in
 * flight in mPending, where 0 means none. StartPath cancels the old id before queueing, and the
 * answer or OnDestroy sets it back to 0.
 */
#include "engine/ai/nav/PathRequester.h"

#include "engine/ai/nav/NavigationService.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine::nav {

void PathRequester::StartPath(Vector3 start, Vector3 end, std::function<void(const NavPath&)> callback) {
    NavigationService& navigation = GetWorld().Get<NavigationService>();
    if (mPending) navigation.Cancel(mPending);
    NavPathOptions options;
    options.MaxSegmentLength = MaxSegmentLength;
    Ref<PathRequester> self(this);
    mPending = navigation.RequestPath(start, end, options,
                                      [self, callback = std::move(callback)](const NavPath& path) {
                                          // Null once the component is gone.
                                          PathRequester* requester = self.Get();
                                          if (!requester) return;
                                          // Cleared before the callback, so IsDone is true inside
                                          // it and a StartPath made there keeps its new id.
                                          requester->mPending = 0;
                                          if (callback) callback(path);
                                      });
}

void PathRequester::OnDestroy() {
    if (!mPending) return;
    if (auto* navigation = GetWorld().Find<NavigationService>()) navigation->Cancel(mPending);
    mPending = 0;
}

namespace {
const auto kType = Reflect<PathRequester>("PathRequester")
                       .Base<Behaviour>()
                       .Field("maxSegmentLength", &PathRequester::MaxSegmentLength);
}  // namespace

}  // namespace engine::nav
