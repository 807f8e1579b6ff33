#pragma once
#include <array>
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Rect.h"

namespace engine {

// The rectangle of a UI object inside its parent's rectangle. Anchors are fractions of the parent's
// rectangle; the anchored position is the pivot's offset from the anchor reference point; the size is
// sizeDelta plus the anchors' spread times the parent's size.
//
// The object's Transform stays the one source of its pose: the anchored position is written through
// to the local position, and a transform moved by other code (a knob dragged to a world point) reads
// back as the matching anchored position. A parent's resize moves the children with their anchors.
//
// Changing the anchors, pivot or size marks the rectangle for the world's next layout pass
// (LayoutQueue), which settles its pose and everything below it; a pose moved on the transform needs
// no pass, as the children hang on the transform.
class RectTransform final : public Component {
public:
    RectTransform();

    Vector2 anchorMin() const { return mAnchorMin; }
    void anchorMin(Vector2 value);
    Vector2 anchorMax() const { return mAnchorMax; }
    void anchorMax(Vector2 value);
    Vector2 pivot() const { return mPivot; }
    void pivot(Vector2 value);
    Vector2 sizeDelta() const { return mSizeDelta; }
    void sizeDelta(Vector2 value);

    Vector2 anchoredPosition();
    void anchoredPosition(Vector2 value);
    // The rectangle in local units, relative to the pivot.
    Rect rect();
    Vector2 size() { return rect().size(); }
    // Sets sizeDelta so that the rectangle has this size along the axis (0 x, 1 y).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Corners in world space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> GetWorldCorners();
    // The parent's rectangle component, or none at a root (a canvas lays its own root out).
    RectTransform* parentRect() const;

    // Writes the anchored position through to the transform after a parent or anchor change, and reads
    // back a move made directly on the transform. The raycaster and layouts call it; readers above
    // call it for themselves.
    void Sync();
    // Syncs this rectangle and its parents from the root canvas down: what a reader of the plain
    // transform calls first.
    void SyncChain();

    // Queues the rectangle for the next layout pass, once until the pass settles it.
    void SetLayoutDirty();
    bool layoutDirty() const { return mLayoutDirty; }
    // Whether the last sync or placement left this anchored position and nothing moved it since.
    bool IsPlacedAt(Vector2 anchored) const;
    void ClearLayoutDirty() { mLayoutDirty = false; }

    static const void* Registration();

private:
    Vector2 AnchorReference();
    // Writes a layout field, marking the rectangle when the value changes.
    void Set(Vector2& field, Vector2 value);
    void Placed(Vector2 placed, Vector2 reference);

    Vector2 mAnchorMin{0.5f, 0.5f};
    Vector2 mAnchorMax{0.5f, 0.5f};
    Vector2 mPivot{0.5f, 0.5f};
    Vector2 mSizeDelta{100, 100};
    // Unset until a template gives it or the first sync reads it from the transform.
    Vector2 mAnchored{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    // The pose of the last sync: a local position that differs is a move made on the transform, and
    // counts from the anchor reference it was placed against (under the same parent).
    Vector2 mLastLocal;
    Vector2 mLastReference;
    const Transform* mLastParent = nullptr;
    bool mSynced = false;
    bool mLayoutDirty = false;
};

}  // namespace engine
