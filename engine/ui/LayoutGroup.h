#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/VariantTraits.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

// Places the active children of its object. The event system lays every layout group out before it
// routes pointer events (and SetLayout does it at once), so list positions are settled before a
// player can touch them.
class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    virtual void SetLayout() = 0;
    // The size the children need, padding included.
    virtual Vector2 PreferredSize() = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The active children's rectangles, in order; valid until the next call.
    const std::vector<RectTransform*>& Children();
    // Puts a child's top-left corner at (x, y) from the group's top-left, y growing downward, at size.
    void Place(RectTransform& child, float x, float y, Vector2 size);
    // Offset that aligns a block of the given size inside the padded area.
    Vector2 AlignmentOffset(Vector2 block);

private:
    std::vector<RectTransform*> mChildren;  // kept, so that a pass allocates nothing
};

template <>
struct VariantTraits<RectOffset> {
    static bool From(const Variant& v, RectOffset& out);
    static Variant To(const RectOffset& r);
};

}  // namespace engine
