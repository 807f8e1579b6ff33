/*
 * Gives layout groups their shared tools: enrolment in the layout queue, the list of children to
 * place, the placing itself, and the alignment of a block of content. Derived groups do the
 * arranging in SetLayout, which the queue calls while the group is enabled. The template
 * conversion of the padding is here too.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutQueue.h"

namespace engine {
namespace {
const auto kReg = Reflect<LayoutGroup>("LayoutGroup")
                      .Base<Behaviour>()
                      .Field("padding", &LayoutGroup::padding)
                      .Field("childAlignment", &LayoutGroup::childAlignment);
}  // namespace

// Sides that are not given stay 0, so {"left": 8} gives 8, 0, 0, 0. On failure out is left as it
// was.
bool VariantTraits<RectOffset>::From(const Variant& v, RectOffset& out) {
    RectOffset r;
    for (auto [key, member] :
         {std::pair{"left", &RectOffset::left}, std::pair{"right", &RectOffset::right},
          std::pair{"top", &RectOffset::top}, std::pair{"bottom", &RectOffset::bottom}}) {
        if (const Variant* e = v.Find(key)) {
            int64_t i;
            if (!e->ToInt64(i)) return false;
            r.*member = static_cast<int>(i);
        }
    }
    if (!v.Is<Variant::Object>()) return false;
    out = r;
    return true;
}

Variant VariantTraits<RectOffset>::To(const RectOffset& r) {
    return Variant(Variant::Object{{"left", Variant(r.left)},
                                   {"right", Variant(r.right)},
                                   {"top", Variant(r.top)},
                                   {"bottom", Variant(r.bottom)}});
}

void LayoutGroup::OnEnable() {
    GetWorld().Get<LayoutQueue>().Add(*this);
}

// The queue holds a raw pointer, so a group has to leave it before it is destroyed.
void LayoutGroup::OnDisable() {
    GetWorld().Get<LayoutQueue>().Remove(*this);
}

const std::vector<RectTransform*>& LayoutGroup::Children() {
    mChildren.clear();
    for (Transform* t : transform().children()) {
        GameObject& go = t->gameObject();
        if (!go.activeSelf() || go.IsDestroying()) continue;
        if (auto* r = go.GetComponent<RectTransform>()) mChildren.push_back(r);
    }
    return mChildren;
}

void LayoutGroup::Place(RectTransform& child, float x, float y, Vector2 size) {
    // With both anchors on the parent's top-left corner nothing stretches, so sizeDelta is the
    // size itself. These writes come first because the check below relies on the dirty mark they
    // leave when something changed.
    child.anchorMin({0, 1});
    child.anchorMax({0, 1});
    child.sizeDelta(size);
    // Moves from the top-left corner to the pivot and turns y upward: (10, 20) with size 100x40
    // and a centred pivot gives (60, -40).
    const Vector2 at{x + child.pivot().x * size.x, -(y + (1 - child.pivot().y) * size.y)};
    // A child already there waits for no write: a pass runs every group, and a change of the group's
    // own rectangle is settled with the rest of its subtree.
    if (!child.layoutDirty() && child.IsPlacedAt(at)) return;
    child.anchoredPosition(at);
}

Vector2 LayoutGroup::AlignmentOffset(Vector2 block) {
    auto* r = GetComponent<RectTransform>();
    if (!r) return {};
    Vector2 area = r->rect().size() -
                   Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
    // The column is the remainder by 3 and the row the quotient, each giving 0, 0.5 or 1. Value 4
    // centres: a 100x50 block in a padded area of 300x200, with left 10 and top 20, starts at
    // (110, 95). A block larger than the area gets a negative shift unless its factor is 0.
    const int a = static_cast<int>(childAlignment);
    const float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;
    return {padding.left + (area.x - block.x) * fx, padding.top + (area.y - block.y) * fy};
}

}  // namespace engine
