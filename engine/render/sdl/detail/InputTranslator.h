#pragma once
#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {
class World;
}

namespace engine::sdl {

struct ScreenMapping;

// Turns platform events into touches for the world's event system, so the game sees fingers whatever
// the device: the left mouse button is the first finger (down, drag, up); holding Left Ctrl puts a
// second finger down where the mouse stood when the key went down and lifts it when the key comes up
// (two-finger play: hold a control with it, then use the mouse elsewhere); typed text, Backspace and
// Return go to the focused input field; Escape presses the back or close button of the top window.
// Keys and the right mouse button that a KeyTouch binding names play its finger (engine/ui/KeyTouch.h):
// held WASD drags the move pad, the mouse aims the bindings held with Aim.
class InputTranslator {
public:
    static constexpr int kMousePointer = 0;
    static constexpr int kSecondPointer = 1;

    // windowToPixel: output pixels per window coordinate (high-density displays report the mouse in
    // window coordinates). False for a request to quit.
    bool Handle(World& world, const SDL_Event& event, const ScreenMapping& mapping, Vector2 windowToPixel);
    // Runs what must happen inside the frame's pointer step (the back button's press).
    void PointerStep(World& world);

private:
    bool mMouseDown = false;
    bool mSecondDown = false;
    bool mBackPending = false;
    Vector2 mMouse;
    Vector2 mSecondPoint;
};

// The back or close button of the top window (an interactable Button named "...Close..." or
// "...Back...", topmost first), pressed as a click would; false when there is none.
bool PressBackButton(World& world);

}  // namespace engine::sdl
