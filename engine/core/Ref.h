#pragma once
#include <cstddef>
#include <type_traits>

#include "engine/core/Variant.h"
#include "engine/core/VariantTraits.h"

namespace engine {

class Object;
class World;
Object* FindLiveObject(const World* world, int instanceId);
World* CurrentWorldOrNull();

// Weak handle to a game object or component: reads none once the target is destroyed (after the end
// of the frame that destroyed it). The only way to keep a reference past the current call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) {
            mWorld = &target->GetWorld();
            mId = target->GetInstanceID();
        }
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (!mId) return nullptr;
        Object* o = FindLiveObject(mWorld, mId);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    int InstanceId() const { return mId; }
    void Reset() { mId = 0; }
    bool operator==(const Ref& other) const { return mId == other.mId && mWorld == other.mWorld; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    World* mWorld = nullptr;
    int mId = 0;
};

}  // namespace engine
