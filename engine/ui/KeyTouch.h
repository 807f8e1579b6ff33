#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class World;

// Desktop play of a touch control: a key (or the right mouse button) that puts a finger on this
// object's rectangle, so the game's touch widgets work unchanged with a keyboard and a mouse.
//   Key: a letter or digit ("Q", "1"), "Space", "MouseRight", or "WASD": a pad of four keys that
//        holds a finger at the centre and drags it Radius toward the held keys' direction.
//   Aim: while the key is held the finger drags Radius from the centre toward the mouse as seen from
//        the screen's centre (where the game keeps its hero); without Aim a key is a tap (down, up).
//   Radius: in the rectangle's own units.
class KeyTouch : public Behaviour {
public:
    std::string Key;
    bool Aim = false;
    float Radius = 100;

    void OnEnable() override;
    void OnDisable() override;
};

// The fingers the key bindings of one world hold (world.Get<KeyTouches>()). The platform reports
// keys by name and the mouse in screen points; the fingers are queued on the event system and
// handled in the next pointer step. Finger ids start at kFirstPointer, clear of the mouse's.
class KeyTouches {
public:
    static constexpr int kFirstPointer = 10;

    // False when no enabled binding takes the key (the platform then handles it as before).
    bool KeyDown(World& world, std::string_view key);
    bool KeyUp(World& world, std::string_view key);
    void MouseAt(World& world, Vector2 screenPoint);
    // The binding let go of its object (disabled): its finger lifts.
    void Release(World& world, KeyTouch& binding);

private:
    friend class KeyTouch;
    struct Finger {
        Ref<KeyTouch> binding;
        int pointerId = -1;
        Vector2 centre, position;
        float radius = 0;
        std::vector<char> held;  // the pad's keys, in press order
    };
    KeyTouch* Find(std::string_view key, bool& padKey) const;
    Finger* Held(const KeyTouch& binding);
    void Press(World& world, KeyTouch& binding, Finger& finger);
    void MoveTo(World& world, Finger& finger, Vector2 target);
    void Lift(World& world, int instanceId);
    Vector2 AimTarget(World& world, const Finger& finger) const;
    static Vector2 PadDirection(const std::vector<char>& held);

    std::vector<Ref<KeyTouch>> mBindings;
    std::map<int, Finger> mFingers;  // by binding instance id
    Vector2 mMouse;
};

}  // namespace engine
