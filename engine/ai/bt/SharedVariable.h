#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Variant.h"
#include "engine/core/VariantTraits.h"

namespace engine::bt {

// Storage of one variable value of any type.
class VariableSlotBase {
public:
    explicit VariableSlotBase(std::type_index type) : mType(type) {}
    virtual ~VariableSlotBase() = default;
    std::type_index Type() const { return mType; }

private:
    std::type_index mType;
};

template <class T>
class VariableSlot final : public VariableSlotBase {
public:
    VariableSlot() : VariableSlotBase(typeid(T)) {}
    explicit VariableSlot(T value) : VariableSlotBase(typeid(T)), Value(std::move(value)) {}
    T Value{};
};

// Types whose values can be written in an asset (through engine::VariantTraits).
template <class T>
concept AssetValue = requires(const Variant& v, T& out) {
    { VariantTraits<T>::From(v, out) } -> std::same_as<bool>;
};

// A task field holding a value of type T: its own value, or bound by the tree asset to one of the
// tree's named variables so that several tasks read and write the same value. A plain value
// converts into an unbound one.
template <class T>
class Shared {
public:
    using ValueType = T;

    Shared() : mSlot(std::make_shared<VariableSlot<T>>()) {}
    Shared(T value) : mSlot(std::make_shared<VariableSlot<T>>(std::move(value))) {}

    const T& Value() const { return mSlot->Value; }
    T& Value() { return mSlot->Value; }
    void SetValue(T value) { mSlot->Value = std::move(value); }
    // The tree variable this field is bound to; empty when it holds its own value.
    const std::string& Name() const { return mName; }
    bool IsShared() const { return !mName.empty(); }

    void BindTo(std::shared_ptr<VariableSlot<T>> slot, std::string name) {
        mSlot = std::move(slot);
        mName = std::move(name);
    }

private:
    std::shared_ptr<VariableSlot<T>> mSlot;
    std::string mName;
};

template <class T>
struct IsSharedField : std::false_type {};
template <class T>
struct IsSharedField<Shared<T>> : std::true_type {};

using SharedFloat = Shared<float>;
using SharedInt = Shared<int>;
using SharedBool = Shared<bool>;
using SharedString = Shared<std::string>;
using SharedVector2 = Shared<Vector2>;
using SharedVector3 = Shared<Vector3>;

}  // namespace engine::bt

namespace engine {

// A literal field value of an asset fills the field's own value; values of types that have no
// written form (a unit, a path record) can only come through a variable binding.
template <class T>
struct VariantTraits<bt::Shared<T>> {
    static bool From(const Variant& v, bt::Shared<T>& out) {
        if constexpr (bt::AssetValue<T>) {
            T value{};
            if (!VariantTraits<T>::From(v, value)) return false;
            out = bt::Shared<T>(std::move(value));
            return true;
        } else {
            return false;
        }
    }
    static Variant To(const bt::Shared<T>& field) {
        if constexpr (requires { VariantTraits<T>::To(field.Value()); }) {
            return VariantTraits<T>::To(field.Value());
        } else {
            return Variant();
        }
    }
};

}  // namespace engine
