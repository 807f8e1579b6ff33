/*
 * Stacks a group's children in one column and reports the size that column needs. Both passes take
 * the children from Children() and sum their current heights plus the gaps; SetLayout then turns
 * that total into a starting y and hands each child to Place from the top down.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {
const auto kReg = Reflect<VerticalLayoutGroup>("VerticalLayoutGroup")
                      .Base<LayoutGroup>()
                      .Field("spacing", &VerticalLayoutGroup::spacing)
                      .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth);
}  // namespace

Vector2 VerticalLayoutGroup::PreferredSize() {
    float width = 0, height = 0;
    const std::vector<RectTransform*>& children = Children();
    for (RectTransform* c : children) {
        width = std::max(width, c->rect().width);
        height += c->rect().height;
    }
    // The empty check matters because size() is unsigned, so size() - 1 would wrap to a huge gap
    // count. Three children have two gaps.
    if (!children.empty()) height += spacing * static_cast<float>(children.size() - 1);
    return {width + padding.horizontal(), height + padding.vertical()};
}

void VerticalLayoutGroup::SetLayout() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*>& children = Children();
    float areaWidth = self->rect().width - padding.horizontal();
    float total = 0;
    for (RectTransform* c : children) total += c->rect().height;
    if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    float widest = 0;
    for (RectTransform* c : children)
        widest = std::max(widest, childControlWidth ? areaWidth : c->rect().width);
    Vector2 origin = AlignmentOffset({widest, total});
    // The remainder picks the column: 0, 1 or 2 gives 0, 0.5 or 1 of the spare width. With
    // areaWidth 200, a child 80 wide and 0.5, x is padding.left + 60.
    const float fx = (static_cast<int>(childAlignment) % 3) * 0.5f;
    float y = origin.y;
    for (RectTransform* c : children) {
        Vector2 size = c->rect().size();
        if (childControlWidth) size.x = areaWidth;
        float x = padding.left + (areaWidth - size.x) * fx;
        Place(*c, x, y, size);
        y += size.y + spacing;
    }
}

}  // namespace engine
