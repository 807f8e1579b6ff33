#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldService.h"

namespace engine {

class Canvas;
class ContentSizeFitter;
class LayoutGroup;
class RectTransform;

// What a layout pass of one world (world.Get<LayoutQueue>()) has to redo, so that a frame where
// nothing moved in the UI costs next to nothing. A rectangle is marked when its anchors, pivot or size
// change, when it is made, and when its object is activated or moved to another parent; the pass
// settles the poses of the marked rectangles and of everything below them, and nothing else. Root
// canvases, content size fitters and layout groups are few and read what no mark covers (the screen,
// a text, the children's order): the pass runs every enabled one, parents first, and their writes mark
// only what they really change.
class LayoutQueue : public WorldService {
public:
    void MarkDirty(RectTransform& rect) { mDirty.emplace_back(&rect); }
    // Enabled canvases, fitters and groups, added by their OnEnable and removed by their OnDisable.
    void Add(Canvas& canvas) { mCanvases.push_back(&canvas); }
    void Remove(Canvas& canvas);
    void Add(ContentSizeFitter& fitter) { mFitters.push_back(&fitter); }
    void Remove(ContentSizeFitter& fitter);
    void Add(LayoutGroup& group) { mGroups.push_back(&group); }
    void Remove(LayoutGroup& group);

    // Places root canvases, runs fitters and groups top down, then settles the marked rectangles.
    void Refresh();

    void HierarchyChanged(GameObject& object) override;

private:
    // A fitter or group of the pass, in the order it runs: by depth, a fitter before the group it
    // measures, then by when it was enabled.
    struct Step {
        int depth;
        int kind;  // 0 fitter, 1 group
        std::size_t index;
        void* layout;
        bool operator<(const Step& o) const {
            if (depth != o.depth) return depth < o.depth;
            if (kind != o.kind) return kind < o.kind;
            return index < o.index;
        }
    };
    void Settle(GameObject& object);

    std::vector<Canvas*> mCanvases;
    std::vector<ContentSizeFitter*> mFitters;
    std::vector<LayoutGroup*> mGroups;
    std::vector<Ref<RectTransform>> mDirty;
    // Reused by each pass: a pass allocates nothing once the UI is built.
    std::vector<Canvas*> mCanvasWork;
    std::vector<Step> mSteps;
    std::vector<Ref<RectTransform>> mDirtyWork;
};

}  // namespace engine
