/*
 * Builds SDL events and pushes them onto SDL's own queue, where Display::PumpEvents() picks them
 * up like real input. Nothing takes effect until that queue is polled. A press and its release are
 * separate calls, so a full click or keystroke needs both, in that order.
 */
#include "engine/render/sdl/SyntheticInput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine::SyntheticInput {

namespace {

// Shared by both mouse buttons. The event type and the state field are set together so that they
// agree, and every press counts as a single click.
void Button(int x, int y, bool down, Uint8 button) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void PushKey(SDL_Scancode scancode, SDL_Keycode keycode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym = {scancode, keycode, 0, 0};
    SDL_PushEvent(&e);
}

}  // namespace

void MouseButton(int x, int y, bool down) {
    Button(x, y, down, SDL_BUTTON_LEFT);
}

void RightMouseButton(int x, int y, bool down) {
    Button(x, y, down, SDL_BUTTON_RIGHT);
}

// Letters must be upper case; other characters outside A-Z and 0-9 push nothing. For 'W' the
// offset from 'A' is 22, giving the W scancode and the keycode SDLK_w, as SDL keycodes use lower
// case. Zero has its own branch because its scancode follows 9 instead of preceding 1.
void KeyPress(char key, bool down) {
    if (key >= 'A' && key <= 'Z')
        PushKey(static_cast<SDL_Scancode>(SDL_SCANCODE_A + (key - 'A')), SDLK_a + (key - 'A'), down);
    else if (key >= '1' && key <= '9')
        PushKey(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (key - '1')), SDLK_1 + (key - '1'), down);
    else if (key == '0')
        PushKey(SDL_SCANCODE_0, SDLK_0, down);
}

void MouseMotion(int x, int y, bool leftHeld) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = leftHeld ? SDL_BUTTON_LMASK : 0;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// Sends the key alone, with no text event; characters meant for a text field go through
// TextInput().
void KeyPress(Key key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    switch (key) {
        case Key::Escape:
            e.key.keysym = {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, 0};
            break;
        case Key::LeftCtrl:
            e.key.keysym = {SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0, 0};
            break;
        case Key::Backspace:
            e.key.keysym = {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, 0};
            break;
        case Key::Return:
            e.key.keysym = {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 0};
            break;
        case Key::Space:
            e.key.keysym = {SDL_SCANCODE_SPACE, SDLK_SPACE, 0, 0};
            break;
    }
    SDL_PushEvent(&e);
}

void TextInput(std::string_view utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The platform hands text over in pieces of at most 31 bytes; longer text is several events.
    size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
    // Never split a character between two events.
    while (n > 0 && n < utf8.size() && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    // For 13 three-byte characters (39 bytes), the limit of 31 falls inside the eleventh, so n
    // steps back to 30. Ten characters go out now and the remaining 9 bytes follow in the
    // recursive call, after this event, which keeps the order.
    std::memcpy(e.text.text, utf8.data(), n);
    SDL_PushEvent(&e);
    if (utf8.size() > n) TextInput(utf8.substr(n));
}

void Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace engine::SyntheticInput
