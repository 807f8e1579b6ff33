/*
 * Runs one layout pass in three stages: canvases, then fitters and groups from the top of the
 * hierarchy down, then the poses of marked rectangles. The order matters because the earlier
 * stages change sizes and so mark the rectangles that the last one settles. The working lists are
 * members that are refilled on each pass.
 */
#include "engine/ui/LayoutQueue.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
    return depth;
}
}  // namespace

void LayoutQueue::Remove(Canvas& canvas) {
    std::erase(mCanvases, &canvas);
}

void LayoutQueue::Remove(ContentSizeFitter& fitter) {
    std::erase(mFitters, &fitter);
}

void LayoutQueue::Remove(LayoutGroup& group) {
    std::erase(mGroups, &group);
}

// Marking the object alone is enough, since Settle goes on to its descendants.
void LayoutQueue::HierarchyChanged(GameObject& object) {
    if (auto* rect = object.GetComponent<RectTransform>()) rect->SetLayoutDirty();
}

void LayoutQueue::Refresh() {
    // Works on a copy, so an update that adds or removes a canvas does not disturb the loop.
    mCanvasWork.assign(mCanvases.begin(), mCanvases.end());
    for (Canvas* canvas : mCanvasWork)
        if (canvas->isActiveAndEnabled()) canvas->UpdateLayout();

    mSteps.clear();
    for (std::size_t i = 0; i < mFitters.size(); ++i)
        mSteps.push_back({Depth(mFitters[i]->transform()), 0, i, mFitters[i]});
    for (std::size_t i = 0; i < mGroups.size(); ++i)
        mSteps.push_back({Depth(mGroups[i]->transform()), 1, i, mGroups[i]});
    // Parents run first because children measure against their size. A fitter at depth 2 runs
    // after a group at depth 1 but before a group at depth 2; the index settles ties, which
    // std::sort alone would leave in no fixed order.
    std::sort(mSteps.begin(), mSteps.end());
    for (const Step& step : mSteps) {
        // The kind tells which type the untyped pointer was made from, so it must match the list
        // the step came from.
        if (step.kind == 0) {
            auto* fitter = static_cast<ContentSizeFitter*>(step.layout);
            if (fitter->isActiveAndEnabled()) fitter->SetLayout();
        } else {
            auto* group = static_cast<LayoutGroup*>(step.layout);
            if (group->isActiveAndEnabled()) group->SetLayout();
        }
    }

    // Settling only writes poses, so it marks nothing new; a mark taken meanwhile (by code a pose
    // change calls) waits for the next pass.
    mDirtyWork.swap(mDirty);
    for (const Ref<RectTransform>& ref : mDirtyWork) {
        RectTransform* rect = ref.Get();
        // Settling a parent clears the marks below it, so a marked child that comes later in the
        // list is skipped.
        if (!rect || !rect->layoutDirty()) continue;
        GameObject& object = rect->gameObject();
        if (object.activeInHierarchy() && !object.IsDestroying())
            Settle(object);
        else
            rect->ClearLayoutDirty();  // activation marks it again
    }
    // Has to be empty before the next swap, or old entries would return to mDirty.
    mDirtyWork.clear();
}

void LayoutQueue::Settle(GameObject& object) {
    if (!object.activeInHierarchy() || object.IsDestroying()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        // Cleared before Sync, so that a mark set during it is queued; while the flag is up,
        // SetLayoutDirty queues nothing.
        rect->ClearLayoutDirty();
        rect->Sync();
    }
    // Goes on through objects without a rectangle too, since there may be rectangles below them.
    for (Transform* child : object.transform().children()) Settle(child->gameObject());
}

}  // namespace engine
