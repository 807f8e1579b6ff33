#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

#include "engine/ai/bt/SharedVariable.h"
#include "engine/ai/bt/Task.h"
#include "engine/ai/bt/VariableStore.h"
#include "engine/core/Reflect.h"

namespace engine::bt {

// Binders of the shared-variable fields of registered task classes: what an asset's
// {"variable": "Name"} field value does. Filled at start-up with the classes' registrations.
namespace TaskBindings {

using Binder =
    std::function<bool(Task& task, VariableStore& store, const std::string& variable, std::string& error)>;

void Add(std::type_index type, std::string field, Binder binder);
// Searches the class, then its registered bases.
const Binder* Find(std::type_index type, std::string_view field);

}  // namespace TaskBindings

// Registers a leaf task class with engine::Reflect (factory and fields), adding variable binding
// to the fields of a shared-variable type. Once per class in its .cpp file:
//   static const auto kReg = engine::bt::TaskReflect<CheckHP>("Quarrytide.CheckHP")
//       .Base<engine::bt::Conditional>()
//       .Field("TargetOwner", &CheckHP::TargetOwner)
//       .Field("CompareType", &CheckHP::CompareType);
template <class T>
class TaskReflect {
public:
    explicit TaskReflect(std::string name) : mReflect(std::move(name)) {
        static_assert(std::is_base_of_v<Task, T>);
    }

    template <class B>
    TaskReflect& Base() {
        mReflect.template Base<B>();
        return *this;
    }

    template <class M, class C>
    TaskReflect& Field(std::string name, M C::*member) {
        if constexpr (IsSharedField<M>::value) {
            TaskBindings::Add(
                typeid(T), name,
                [member](Task& task, VariableStore& store, const std::string& variable, std::string& error) {
                    auto slot = store.Bind<typename M::ValueType>(variable, error);
                    if (!slot) return false;
                    (static_cast<T&>(task).*member).BindTo(std::move(slot), variable);
                    return true;
                });
        }
        mReflect.Field(std::move(name), member);
        return *this;
    }

private:
    Reflect<T> mReflect;
};

}  // namespace engine::bt
