#pragma once
#include <string_view>

namespace engine {

// Platform events made by code, posted to the same queue as the real mouse and keyboard: tests and
// scripted runs drive a Display through them exactly as a player would. Coordinates are window
// pixels, origin at the upper-left corner, as the platform reports them.
namespace SyntheticInput {

enum class Key { Escape, LeftCtrl, Backspace, Return, Space };

void MouseButton(int x, int y, bool down);
void RightMouseButton(int x, int y, bool down);
// Motion with the left button held (a drag) or not (a hover).
void MouseMotion(int x, int y, bool leftHeld);
void KeyPress(Key key, bool down);
// A letter or digit key ('W', '1').
void KeyPress(char key, bool down);
void TextInput(std::string_view utf8);
void Quit();

}  // namespace SyntheticInput
}  // namespace engine
