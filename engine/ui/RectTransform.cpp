#include "engine/ui/RectTransform.h"

#include <cmath>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Canvas.h"

namespace engine {

const void* RectTransform::Registration() {
    static const auto reg = Reflect<RectTransform>("RectTransform")
                                .Base<Component>()
                                .Field("anchorMin", &RectTransform::anchorMin)
                                .Field("anchorMax", &RectTransform::anchorMax)
                                .Field("pivot", &RectTransform::pivot)
                                .Field("sizeDelta", &RectTransform::sizeDelta)
                                .Field("anchoredPosition", &RectTransform::mAnchored);
    return &reg;
}

namespace {
const void* kReg = RectTransform::Registration();
}  // namespace

RectTransform* RectTransform::parentRect() const {
    Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

Vector2 RectTransform::AnchorReference() {
    RectTransform* parent = parentRect();
    if (!parent) return {};
    Rect pr = parent->rect();
    return {pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
            pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
}

Rect RectTransform::rect() {
    Vector2 parentSize;
    if (RectTransform* parent = parentRect()) parentSize = parent->rect().size();
    float w = sizeDelta.x + (anchorMax.x - anchorMin.x) * parentSize.x;
    float h = sizeDelta.y + (anchorMax.y - anchorMin.y) * parentSize.y;
    return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::Sync() {
    Vector3 local = transform().localPosition();
    Vector2 reference = AnchorReference();
    // The first sync takes the anchored position a template gave, or else the transform's own
    // position ("position" in a template); later ones take a move made on the transform.
    bool unset = std::isnan(mAnchored.x) || std::isnan(mAnchored.y);
    if (unset || (mSynced && (local.x != mLastLocal.x || local.y != mLastLocal.y)))
        mAnchored = Vector2(local.x, local.y) - reference;
    Vector2 placed = reference + mAnchored;
    transform().localPosition({placed.x, placed.y, local.z});
    mLastLocal = placed;
    mSynced = true;
}

void RectTransform::SyncChain() {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    // A root canvas places itself over the screen; doing it here keeps every reading current with
    // the screen size and the canvas settings, between the event system's layout passes too.
    if (auto* canvas = chain.back()->GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled())
        canvas->UpdateLayout();
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Vector2 RectTransform::anchoredPosition() {
    SyncChain();
    return mAnchored;
}

void RectTransform::anchoredPosition(Vector2 value) {
    if (RectTransform* parent = parentRect()) parent->SyncChain();
    mAnchored = value;
    Vector2 placed = AnchorReference() + value;
    transform().localPosition({placed.x, placed.y, transform().localPosition().z});
    mLastLocal = placed;
    mSynced = true;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parentSize;
    if (RectTransform* parent = parentRect()) parentSize = parent->rect().size();
    if (axis == 0)
        sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parentSize.x;
    else
        sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parentSize.y;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
    SyncChain();
    Rect r = rect();
    const Transform& t = transform();
    return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
            t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

}  // namespace engine
