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
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};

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

    static const void* Registration();

private:
    Vector2 AnchorReference();

    // Unset until a template gives it or the first sync reads it from the transform.
    Vector2 mAnchored{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    Vector2 mLastLocal;
    bool mSynced = false;
};

}  // namespace engine
