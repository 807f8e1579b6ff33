/*
 * Keeps a rectangle's transform in line with its anchors, pivot, size and anchored position. The
 * local position is the anchor reference, a point in the parent's rectangle, plus the anchored
 * position. Changes to anchors, pivot or size only mark the rectangle, and the layout pass later
 * calls Sync; setting the anchored position writes the transform at once. Reading the anchored
 * position or the corners first syncs the chain of parents, so the result is current between
 * passes too. Sync also takes in moves made directly on the transform, which it detects by
 * comparing with the position it last wrote.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutQueue.h"

namespace engine {

const void* RectTransform::Registration() {
    static const auto reg = Reflect<RectTransform>("RectTransform")
                                .Base<Component>()
                                .Field("anchorMin", &RectTransform::mAnchorMin)
                                .Field("anchorMax", &RectTransform::mAnchorMax)
                                .Field("pivot", &RectTransform::mPivot)
                                .Field("sizeDelta", &RectTransform::mSizeDelta)
                                .Field("anchoredPosition", &RectTransform::mAnchored);
    return &reg;
}

namespace {
const void* kReg = RectTransform::Registration();
}  // namespace

// A new rectangle is settled by the next pass: a template sets its fields after it is made.
RectTransform::RectTransform() {
    SetLayoutDirty();
}

void RectTransform::SetLayoutDirty() {
    // The flag keeps a rectangle from being queued again until a pass clears it.
    if (mLayoutDirty) return;
    mLayoutDirty = true;
    GetWorld().Get<LayoutQueue>().MarkDirty(*this);
}

void RectTransform::Set(Vector2& field, Vector2 value) {
    // Writing the same value marks nothing, so layout groups can rewrite their children on each
    // pass without causing work.
    if (field == value) return;
    field = value;
    SetLayoutDirty();
}

void RectTransform::anchorMin(Vector2 value) {
    Set(mAnchorMin, value);
}

void RectTransform::anchorMax(Vector2 value) {
    Set(mAnchorMax, value);
}

void RectTransform::pivot(Vector2 value) {
    Set(mPivot, value);
}

void RectTransform::sizeDelta(Vector2 value) {
    Set(mSizeDelta, value);
}

// True when the last sync or set left the rectangle at this anchored position under the same
// parent and nobody has moved it since. It does not notice a resized parent, and z is ignored.
bool RectTransform::IsPlacedAt(Vector2 anchored) const {
    const Vector3 local = transform().localPosition();
    return mSynced && mLastParent == transform().parent() && mAnchored == anchored &&
           local.x == mLastLocal.x && local.y == mLastLocal.y;
}

// Looks at the direct parent only: a parent object without a rectangle ends the chain, and anchors
// then have nothing to refer to.
RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// The point between the two anchors, weighted by the pivot, in the parent's local space. For a
// parent 200 wide with a centred pivot (x from -100), anchors 0 to 1 and pivot 0.25 give -100 +
// 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() {
    RectTransform* parent = parentRect();
    if (!parent) return {};
    Rect pr = parent->rect();
    return {pr.x + pr.width * (mAnchorMin.x + (mAnchorMax.x - mAnchorMin.x) * mPivot.x),
            pr.y + pr.height * (mAnchorMin.y + (mAnchorMax.y - mAnchorMin.y) * mPivot.y)};
}

// Computed from the fields up the parents, so it is right even before a sync. The origin is the
// pivot: with anchors 0 to 1, a parent 200 wide, sizeDelta -20 and a centred pivot, the width is
// 180 and x is -90.
Rect RectTransform::rect() {
    Vector2 parentSize;
    if (RectTransform* parent = parentRect()) parentSize = parent->rect().size();
    float w = mSizeDelta.x + (mAnchorMax.x - mAnchorMin.x) * parentSize.x;
    float h = mSizeDelta.y + (mAnchorMax.y - mAnchorMin.y) * parentSize.y;
    return {-mPivot.x * w, -mPivot.y * h, w, h};
}

// Has to follow each write of the local position made here; otherwise the next Sync would take
// that write for a move from outside.
void RectTransform::Placed(Vector2 placed, Vector2 reference) {
    mLastLocal = placed;
    mLastReference = reference;
    mLastParent = transform().parent();
    mSynced = true;
}

void RectTransform::Sync() {
    Vector3 local = transform().localPosition();
    Vector2 reference = AnchorReference();
    // The first sync takes the anchored position a template gave, or else the transform's own
    // position ("position" in a template); later ones take a move made on the transform, against the
    // reference it was made from: the parent may have been resized since.
    if (std::isnan(mAnchored.x) || std::isnan(mAnchored.y)) {
        mAnchored = Vector2(local.x, local.y) - reference;
    } else if (mSynced && (local.x != mLastLocal.x || local.y != mLastLocal.y)) {
        const bool sameParent = mLastParent == transform().parent();
        // Say the reference was 100 and the transform was moved to 150, then the parent's resize
        // shifts the reference to 200. The old reference gives an anchored position of 50 and a
        // place at 250; the new one would give -50 and lose the shift. Under a new parent the old
        // reference means nothing, so the current one is used.
        mAnchored = Vector2(local.x, local.y) - (sameParent ? mLastReference : reference);
    }
    Vector2 placed = reference + mAnchored;
    transform().localPosition({placed.x, placed.y, local.z});
    Placed(placed, reference);
}

// Works from the top down, since a root canvas may change its size and the children's references
// depend on it.
void RectTransform::SyncChain() {
    if (RectTransform* parent = parentRect()) {
        parent->SyncChain();
    } else if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) {
        // A root canvas places itself over the screen; doing it here keeps every reading current with
        // the screen size and the canvas settings, between the layout passes too.
        canvas->UpdateLayout();
    }
    Sync();
}

Vector2 RectTransform::anchoredPosition() {
    SyncChain();
    return mAnchored;
}

void RectTransform::anchoredPosition(Vector2 value) {
    // Only the parents are synced: the new value replaces a pending move of this transform. No
    // mark is needed, as the size stays the same and children move along with their parent.
    if (RectTransform* parent = parentRect()) parent->SyncChain();
    mAnchored = value;
    const Vector2 reference = AnchorReference();
    Vector2 placed = reference + value;
    transform().localPosition({placed.x, placed.y, transform().localPosition().z});
    Placed(placed, reference);
}

// The reverse of rect(): the stretched part is taken off, so a width of 150 with anchors 0 to 1 in
// a parent 200 wide stores -50. Axis 0 is the width, any other value the height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize;
    if (RectTransform* parent = parentRect()) parentSize = parent->rect().size();
    Vector2 value = mSizeDelta;
    if (axis == 0)
        value.x = size - (mAnchorMax.x - mAnchorMin.x) * parentSize.x;
    else
        value.y = size - (mAnchorMax.y - mAnchorMin.y) * parentSize.y;
    sizeDelta(value);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    // TransformPoint reads the stored poses, so they must be current first. The corners run lower
    // left, upper left, upper right, lower right, and callers rely on 0 and 2 being opposite.
    SyncChain();
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

}  // namespace engine
