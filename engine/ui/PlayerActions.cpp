/*
 * Plays a user's actions on a world's UI by finding objects by path, turning them into screen
 * points and sending pointer events there. Click and Type build on the path search and the point
 * lookup, while ClickAt and Drag work on bare points through Press, MoveTo and Release. The
 * pointer id returned by Press ties the later moves and the release to the same finger. The
 * functions that reach into the world open a scope on it first.
 */
#include "engine/ui/PlayerActions.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {
namespace {

// Depth first, the object itself before its children; an inactive object hides its whole subtree
// from the search.
GameObject* FindNamed(GameObject& go, std::string_view name) {
    if (!go.activeInHierarchy()) return nullptr;
    if (go.name() == name) return &go;
    for (Transform* child : go.transform().children())
        if (GameObject* found = FindNamed(child->gameObject(), name)) return found;
    return nullptr;
}

// A hit on a child counts as a hit on the target, as when a button's label lies on top of it. No
// hit gives false.
bool IsWithin(const GameObject* hit, const GameObject& target) {
    for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &target) return true;
    return false;
}

}  // namespace

GameObject* FindByPath(World& world, std::string_view path) {
    World::Scope scope(world);
    // The exact path comes first. Otherwise the first step may name an active object at any depth:
    // "Shop/List/Item" looks for "Shop" under each root, then for "List/Item" below it.
    if (GameObject* direct = GameObject::Find(path)) return direct;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : world.RootObjects()) {
        GameObject* head = FindNamed(*root, first);
        // Only the first match under a root is tried; when the rest of the path fails there, the
        // search goes on with the next root, not with another object of that name.
        if (!head) continue;
        if (slash == std::string_view::npos) return head;
        Transform* t = head->transform().Find(path.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

std::optional<Vector2> ScreenPointOf(World& world, std::string_view path) {
    World::Scope scope(world);
    // Layout must be settled before the corners are read, or the point could belong to an earlier
    // arrangement.
    world.Get<EventSystem>().RefreshLayout();
    GameObject* go = FindByPath(world, path);
    RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    auto corners = rect->GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre under any pivot.
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    return RectTransformUtility::WorldToScreenPoint(canvas ? canvas->EventCamera() : nullptr, centre);
}

bool Click(World& world, std::string_view path) {
    World::Scope scope(world);
    auto point = ScreenPointOf(world, path);
    if (!point) {
        Log::Error("ui::Click: nothing to click at {0}", path);
        return false;
    }
    GameObject* target = FindByPath(world, path);
    auto hits = world.Get<EventSystem>().RaycastAll(*point);
    // Decided before the click is sent, because a handler may close or destroy the target. The
    // click goes out even when something covers the target; false then tells the caller that
    // another object was on top.
    bool reached = !hits.empty() && target && IsWithin(hits.front().gameObject, *target);
    ClickAt(world, *point);
    return reached;
}

void ClickAt(World& world, Vector2 screenPoint) {
    int id = Press(world, screenPoint);
    Release(world, id, screenPoint);
}

int Press(World& world, Vector2 screenPoint, int pointerId) {
    World::Scope scope(world);
    EventSystem& events = world.Get<EventSystem>();
    // A negative id asks for a free one, so several fingers can be down at once.
    int id = pointerId >= 0 ? pointerId : events.FreePointerId();
    events.PointerDown(id, screenPoint);
    return id;
}

void MoveTo(World& world, int pointerId, Vector2 screenPoint) {
    World::Scope scope(world);
    world.Get<EventSystem>().PointerMove(pointerId, screenPoint);
}

void Release(World& world, int pointerId, Vector2 screenPoint) {
    World::Scope scope(world);
    world.Get<EventSystem>().PointerUp(pointerId, screenPoint);
}

void Drag(World& world, Vector2 from, Vector2 to, int steps, int pointerId) {
    int id = Press(world, from, pointerId);
    // With fewer than one step there would be no move between press and release. From (0, 0) to
    // (100, 0) in 4 steps the moves land on x = 25, 50, 75 and 100, so the finger is already at
    // the end point when it lifts.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i)
        MoveTo(world, id, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
    Release(world, id, to);
}

bool Type(World& world, std::string_view path, std::string_view text) {
    World::Scope scope(world);
    GameObject* go = FindByPath(world, path);
    InputField* field = go ? go->GetComponent<InputField>() : nullptr;
    if (!field) {
        Log::Error("ui::Type: no input field at {0}", path);
        return false;
    }
    Click(world, path);
    // Focus decides, not the result of Click: a covered or non-interactable field does not gain it
    // from the click.
    if (!field->isFocused()) return false;
    world.Get<EventSystem>().TypeText(text);
    // Does nothing if the typed text already ended the edit, for instance with a newline, so
    // onEndEdit does not fire twice.
    field->DeactivateInputField();
    return true;
}

}  // namespace engine::ui
