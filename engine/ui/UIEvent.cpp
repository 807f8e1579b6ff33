/*
 * Carries out the calls a template binds to a widget event, and converts such bindings to and from
 * Variant. For each binding InvokeBindings finds the receiver, picks the arguments and calls the
 * method by name inside a failure boundary. Nothing is resolved in advance, so a target that has
 * gone or lacks the method shows up only when the event fires.
 */
#include "engine/ui/UIEvent.h"

#include "engine/core/Behaviour.h"
#include "engine/core/FailureBoundary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

const MethodInfo* FindMethod(const Reflectable& r, std::string_view name) {
    // typeid on the reference yields the object's run-time type, so methods are looked up on the
    // actual component class. A type that is not registered gives null.
    const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(r)));
    return info ? info->FindMethod(name) : nullptr;
}

// The receiver of a binding: the bound component when it has the method, else the first component of
// the bound object that has it.
Reflectable* Receiver(Object& target, std::string_view method) {
    if (FindMethod(target, method)) return &target;
    GameObject* go = dynamic_cast<GameObject*>(&target);
    // A bound component that lacks the method falls back to its siblings on the same game object.
    if (auto* c = dynamic_cast<Component*>(&target)) go = &c->gameObject();
    if (go)
        for (auto& c : go->components())
            if (FindMethod(*c, method)) return c.get();
    return nullptr;
}

}  // namespace

void InvokeBindings(const std::vector<EventBinding>& bindings, std::span<const Variant> eventArgs) {
    for (const EventBinding& b : bindings) {
        Object* target = b.target.Get();
        if (!target || target->IsDestroying()) {
            Log::Error("UIEvent: the target of {0} is gone", b.method);
            continue;
        }
        Reflectable* receiver = Receiver(*target, b.method);
        if (!receiver) {
            Log::Error("UIEvent: {0} has no method {1}", TypeRegistry::NameOf(*target), b.method);
            continue;
        }
        const MethodInfo* m = FindMethod(*receiver, b.method);
        std::span<const Variant> args;
        // A fixed argument wins over the event's values. Without one, a slider event of 0.5 passes
        // 0.5 to a method that takes a parameter, and nothing to a method with none.
        if (!b.argument.IsNull())
            args = std::span<const Variant>(&b.argument, 1);
        else if (m->arity > 0)
            args = eventArgs;
        Contain(
            [&] {
                MethodResult result;
                CallMethod(*receiver, b.method, args, &result);
                // A method that returns a Routine has it started as a coroutine on the receiver,
                // provided that is a Behaviour.
                if (auto* routine = std::get_if<Routine>(&result))
                    if (auto* behaviour = dynamic_cast<Behaviour*>(receiver))
                        behaviour->StartCoroutine(std::move(*routine));
            },
            [&](const char* what) {
                Log::Error("{0}: {1}: {2}", TypeRegistry::NameOf(*receiver), b.method,
                           what ? what : "unknown error");
            });
    }
}

bool VariantTraits<EventBinding>::From(const Variant& v, EventBinding& out) {
    const Variant* method = v.Find("method");
    if (!method || !method->Is<std::string>()) return false;
    // Filled separately and moved to out at the end, so a failed read leaves out untouched. A
    // missing target is accepted and stays unset, but one that is not an object id fails the read.
    EventBinding b;
    b.method = *method->Get<std::string>();
    if (const Variant* target = v.Find("target")) {
        const ObjectId* id = target->Get<ObjectId>();
        if (!id) return false;
        b.target = FindLiveObject(CurrentWorldOrNull(), id->value);
    }
    if (const Variant* argument = v.Find("argument")) b.argument = *argument;
    out = std::move(b);
    return true;
}

Variant VariantTraits<EventBinding>::To(const EventBinding& b) {
    // A target that no longer exists is written as id 0. A null argument is left out, and From
    // reads its absence back as null.
    Variant::Object o{{"target", Variant(ObjectId{b.target.Get() ? b.target.InstanceId() : 0})},
                      {"method", Variant(b.method)}};
    if (!b.argument.IsNull()) o.emplace_back("argument", b.argument);
    return Variant(std::move(o));
}

}  // namespace engine
