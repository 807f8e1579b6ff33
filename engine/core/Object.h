#pragma once
#include <string>

namespace engine {

class World;

// Base of everything the registry can create by class name (components, behaviour-tree tasks ...).
class Reflectable {
public:
    virtual ~Reflectable() = default;
};

// Base of game objects and components: a name and a world-unique instance id. Instance ids are
// never reused within a world, so a stale id simply finds nothing.
class Object : public Reflectable {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return mInstanceId; }
    World& GetWorld() const { return *mWorld; }
    // True once Destroy has been asked for; the object stays findable until the frame ends.
    bool IsDestroying() const { return mDestroying; }

protected:
    Object();
    ~Object() override;

private:
    friend class World;
    World* mWorld;
    int mInstanceId;
    bool mDestroying = false;
};

}  // namespace engine
