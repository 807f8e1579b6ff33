#pragma once
#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

class GameObject;
class World;

// What a player does with the UI, for tests: every action goes through the event system at screen
// points, so a covered, hidden or non-interactable widget is missed exactly as a finger would miss it.
// Paths name an object and its children, "Root/ButtonClose": the first step is a root object's name,
// or failing that the name of any active object.
namespace ui {

GameObject* FindByPath(World& world, std::string_view path);
// The centre of the object's rectangle on the screen; none when the path or its rectangle is missing.
std::optional<Vector2> ScreenPointOf(World& world, std::string_view path);

// Presses and releases at the centre of the object. True when the object (or one of its children) was
// the topmost target under the point; a missing path is logged and clicks nothing.
bool Click(World& world, std::string_view path);
void ClickAt(World& world, Vector2 screenPoint);

// A finger down; the pointer id used is returned (the lowest free one unless given).
int Press(World& world, Vector2 screenPoint, int pointerId = -1);
void MoveTo(World& world, int pointerId, Vector2 screenPoint);
void Release(World& world, int pointerId, Vector2 screenPoint);
// Press at from, move in steps to to, release there.
void Drag(World& world, Vector2 from, Vector2 to, int steps = 4, int pointerId = -1);

// Clicks the input field at the path, types the text and ends the edit (onEndEdit fires). False when
// the path holds no input field or the click missed it.
bool Type(World& world, std::string_view path, std::string_view text);

}  // namespace ui
}  // namespace engine
