/*
 * Turns one SDL event at a time into queued pointer and text input or into calls on the key
 * bindings. Mouse positions go from window coordinates to output pixels to screen points before
 * they are used. The held flags pair each queued down with one up, and the last mouse point is
 * kept because Left Ctrl needs a place to put its finger. Escape only sets a flag in Handle; the
 * press itself happens when PointerStep runs later in the frame.
 */
#include "engine/render/sdl/detail/InputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/sdl/detail/DrawOrder.h"
#include "engine/render/sdl/detail/ScreenMapping.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyTouch.h"

namespace engine::sdl {
namespace {

// Takes the name by value because it is lowercased in place; the words may stand anywhere in it,
// so "BtnClose" matches.
bool NamesBack(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("close") != std::string::npos || name.find("back") != std::string::npos;
}

// The name a key binding (KeyTouch) knows the key by; empty for keys no binding names.
std::string KeyName(SDL_Keycode key) {
    // SDL's letter keycodes are consecutive, so SDLK_c is two past SDLK_a and yields "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key == SDLK_SPACE) return "Space";
    return {};
}

// Typing into a field is not play: its letters stay text.
bool Typing(EventSystem& events) {
    GameObject* selected = events.currentSelectedGameObject();
    return selected && selected->GetComponent<InputField>();
}

}  // namespace

bool PressBackButton(World& world) {
    std::vector<DrawItem> items = CollectGraphics(world);
    // The list is in drawing order, so walking it backwards meets the topmost graphic first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        GameObject& go = it->graphic->gameObject();
        auto* button = go.GetComponent<Button>();
        if (!button || !button->isActiveAndEnabled() || !button->IsInteractable() || !NamesBack(go.name()))
            continue;
        Log::Debug("Display: back key presses {0}", go.name());
        button->Press();
        return true;
    }
    return false;
}

bool InputTranslator::Handle(World& world, const SDL_Event& event, const ScreenMapping& mapping,
                             Vector2 windowToPixel) {
    EventSystem& events = world.Get<EventSystem>();
    auto toScreen = [&](int x, int y) {
        return mapping.ToScreen(
            {static_cast<float>(x) * windowToPixel.x, static_cast<float>(y) * windowToPixel.y});
    };
    switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_RIGHT) {
                // The point is handed over before the key goes down, so a binding that aims with
                // the mouse starts from the place of the click.
                world.Get<KeyTouches>().MouseAt(world, toScreen(event.button.x, event.button.y));
                world.Get<KeyTouches>().KeyDown(world, "MouseRight");
            }
            if (event.button.button != SDL_BUTTON_LEFT) break;
            mMouse = toScreen(event.button.x, event.button.y);
            // A second down without an up between them moves the remembered point but queues no
            // new touch.
            if (!mMouseDown) events.QueuePointerDown(kMousePointer, mMouse);
            mMouseDown = true;
            break;
        case SDL_MOUSEMOTION:
            mMouse = toScreen(event.motion.x, event.motion.y);
            world.Get<KeyTouches>().MouseAt(world, mMouse);
            // Hovering moves the aim of the bindings above, but a touch can only move while it is
            // down.
            if (mMouseDown) events.QueuePointerMove(kMousePointer, mMouse);
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_RIGHT) world.Get<KeyTouches>().KeyUp(world, "MouseRight");
            if (event.button.button != SDL_BUTTON_LEFT) break;
            mMouse = toScreen(event.button.x, event.button.y);
            // A release whose press was not seen here has no touch to end, so nothing is queued.
            if (mMouseDown) events.QueuePointerUp(kMousePointer, mMouse);
            mMouseDown = false;
            break;
        case SDL_TEXTINPUT:
            events.QueueText(event.text.text);
            break;
        case SDL_KEYDOWN:
            // Auto-repeat must not press a binding or a finger again; deleting text is the one
            // action that repeats while the key is held.
            if (event.key.repeat) {
                if (event.key.keysym.sym == SDLK_BACKSPACE) events.QueueText("\b");
                break;
            }
            // A binding gets the key first unless a text field is selected, and a key it takes
            // goes no further.
            if (std::string name = KeyName(event.key.keysym.sym);
                !name.empty() && !Typing(events) && world.Get<KeyTouches>().KeyDown(world, name))
                break;
            switch (event.key.keysym.sym) {
                case SDLK_LCTRL:
                    if (!mSecondDown) {
                        // The point is stored because the mouse may move on while the key is held;
                        // the finger stays here and is lifted here.
                        mSecondPoint = mMouse;
                        events.QueuePointerDown(kSecondPointer, mSecondPoint);
                        mSecondDown = true;
                    }
                    break;
                case SDLK_BACKSPACE:
                    events.QueueText("\b");
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    events.QueueText("\n");
                    break;
                case SDLK_ESCAPE:
                    mBackPending = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYUP:
            // Releases are passed on even while typing, so a key pressed before a field was
            // selected does not stay held.
            if (std::string name = KeyName(event.key.keysym.sym); !name.empty())
                world.Get<KeyTouches>().KeyUp(world, name);
            if (event.key.keysym.sym == SDLK_LCTRL && mSecondDown) {
                events.QueuePointerUp(kSecondPointer, mSecondPoint);
                mSecondDown = false;
            }
            break;
        default:
            break;
    }
    return true;
}

void InputTranslator::PointerStep(World& world) {
    if (!mBackPending) return;
    // Cleared before the press, so one Escape gives one press attempt, even when no button is
    // found.
    mBackPending = false;
    PressBackButton(world);
}

}  // namespace engine::sdl
