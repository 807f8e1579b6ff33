#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/bt/SharedVariable.h"

namespace engine::bt {

// The named, typed variables of one tree. A name has one type for its whole life: writing or
// binding it with another type is refused.
class VariableStore {
public:
    // The variable's slot, created with a default value when missing; none (with `error`) when the
    // name holds another type.
    template <class T>
    std::shared_ptr<VariableSlot<T>> Bind(const std::string& name, std::string& error) {
        if (auto it = mSlots.find(name); it != mSlots.end()) {
            if (auto typed = std::dynamic_pointer_cast<VariableSlot<T>>(it->second)) return typed;
            error = "variable \"" + name + "\" holds another type";
            return nullptr;
        }
        auto slot = std::make_shared<VariableSlot<T>>();
        mSlots.emplace(name, slot);
        return slot;
    }

    // Writes the variable, creating it when missing. Numbers and bools convert into an existing
    // variable of another arithmetic type. False when the name holds an unrelated type.
    template <class T>
    bool Set(const std::string& name, T value) {
        auto it = mSlots.find(name);
        if (it == mSlots.end()) {
            mSlots.emplace(name, std::make_shared<VariableSlot<T>>(std::move(value)));
            return true;
        }
        if (auto* typed = dynamic_cast<VariableSlot<T>*>(it->second.get())) {
            typed->Value = std::move(value);
            return true;
        }
        if constexpr (std::is_arithmetic_v<T>) {
            return AssignArithmetic<float>(*it->second, value) || AssignArithmetic<int>(*it->second, value) ||
                   AssignArithmetic<bool>(*it->second, value) || AssignArithmetic<double>(*it->second, value);
        }
        return false;
    }
    bool Set(const std::string& name, const char* value) { return Set(name, std::string(value)); }

    // The value, or none when missing or of another type.
    template <class T>
    const T* Get(std::string_view name) const {
        auto it = mSlots.find(name);
        if (it == mSlots.end()) return nullptr;
        auto* typed = dynamic_cast<const VariableSlot<T>*>(it->second.get());
        return typed ? &typed->Value : nullptr;
    }

    // Adds a variable made from an asset declaration; false when the name exists.
    bool Declare(const std::string& name, std::shared_ptr<VariableSlotBase> slot);
    bool Contains(std::string_view name) const { return mSlots.find(name) != mSlots.end(); }
    std::vector<std::string> Names() const;

private:
    template <class Target, class T>
    static bool AssignArithmetic(VariableSlotBase& slot, T value) {
        auto* typed = dynamic_cast<VariableSlot<Target>*>(&slot);
        if (!typed) return false;
        typed->Value = static_cast<Target>(value);
        return true;
    }

    std::map<std::string, std::shared_ptr<VariableSlotBase>, std::less<>> mSlots;
};

}  // namespace engine::bt
