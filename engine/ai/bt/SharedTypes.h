#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/ai/bt/SharedVariable.h"

namespace engine::bt {

// Variable types a tree asset may declare by name ("SharedFloat", the game's "SharedUnit" ...).
// Filled by static registrations at start-up and never changed afterwards.
namespace SharedTypes {

// Makes a variable of the type; `initial` (null for none) is the asset's starting value.
using SlotFactory =
    std::function<std::shared_ptr<VariableSlotBase>(const Variant& initial, std::string& error)>;

struct Entry {
    std::string Name;
    std::type_index Type = typeid(void);
    SlotFactory Make;
};

const Entry* Find(std::string_view name);
void Add(Entry entry);

}  // namespace SharedTypes

// Registers T as a variable type under `name`; returns true so it can initialise a constant:
//   static const bool kSharedUnit = engine::bt::RegisterSharedType<std::shared_ptr<Unit>>("SharedUnit");
template <class T>
bool RegisterSharedType(std::string name) {
    SharedTypes::Add({std::move(name), typeid(T),
                      [](const Variant& initial, std::string& error) -> std::shared_ptr<VariableSlotBase> {
                          auto slot = std::make_shared<VariableSlot<T>>();
                          if (initial.IsNull()) return slot;
                          if constexpr (AssetValue<T>) {
                              if (VariantTraits<T>::From(initial, slot->Value)) return slot;
                          }
                          error = "starting value " + initial.Describe() + " does not fit";
                          return nullptr;
                      }});
    return true;
}

}  // namespace engine::bt
