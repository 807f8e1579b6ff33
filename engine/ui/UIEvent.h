#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Variant.h"
#include "engine/core/VariantTraits.h"

namespace engine {

// A call a template binds to a widget's event: a method called by name on the target (a component,
// or the first component of a game object that has the method), with an optional fixed argument
// (an object, an int, a label ...). Without one the method gets the event's own values when it
// takes them, else nothing. In a template:
//   "onClick": [{"target": {"$ref": ""}, "method": "OnClickButtonPlayer", "argument": {"$ref": "Item"}}]
struct EventBinding {
    Ref<Object> target;
    std::string method;
    Variant argument;
};

// Calls the bindings in order; a binding whose target is gone or whose method does not fit is logged
// and skipped, and an error escaping a handler is logged without stopping the others.
void InvokeBindings(const std::vector<EventBinding>& bindings, std::span<const Variant> eventArgs);

// A widget event: run-time listeners (added by code) first, then the template's bindings.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { mListeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { mListeners.clear(); }
    int listenerCount() const { return static_cast<int>(mListeners.size()); }
    std::vector<EventBinding>& bindings() { return mBindings; }
    const std::vector<EventBinding>& bindings() const { return mBindings; }

    void Invoke(Args... args) const {
        // A listener may add or remove listeners (or destroy the widget); the snapshot keeps the call safe.
        std::vector<Listener> listeners = mListeners;
        std::vector<EventBinding> bindings = mBindings;
        for (auto& l : listeners) l(args...);
        if (bindings.empty()) return;
        Variant values[] = {Variant(), VariantTraits<std::decay_t<Args>>::To(args)...};
        InvokeBindings(bindings, std::span<const Variant>(values + 1, sizeof...(Args)));
    }

private:
    std::vector<Listener> mListeners;
    std::vector<EventBinding> mBindings;
};

template <>
struct VariantTraits<EventBinding> {
    static bool From(const Variant& v, EventBinding& out);
    static Variant To(const EventBinding& b);
};

template <class... Args>
struct VariantTraits<UIEvent<Args...>> {
    static bool From(const Variant& v, UIEvent<Args...>& out) {
        std::vector<EventBinding> bindings;
        if (!VariantTraits<std::vector<EventBinding>>::From(v, bindings)) return false;
        out.bindings() = std::move(bindings);
        return true;
    }
    static Variant To(const UIEvent<Args...>& e) {
        return VariantTraits<std::vector<EventBinding>>::To(e.bindings());
    }
};

}  // namespace engine
