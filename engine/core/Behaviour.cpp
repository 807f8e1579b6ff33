/*
 * Forwards a behaviour's coroutine, timed call and enable requests to its world, most of them to
 * the world's scheduler, which gets the behaviour as the owner of the work. No record of running
 * routines or pending calls is kept here. The file also registers the base component types for
 * reflection.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

void Behaviour::enabled(bool value) {
    // Setting the same value again must not notify the world a second time. The flag changes
    // before the notice, so isActiveAndEnabled already gives the new answer during it.
    if (mEnabled == value) return;
    mEnabled = value;
    GetWorld().OnEnabledChanged(*this);
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return GetWorld().GetScheduler().Start(*this, std::move(routine), "");
}

Coroutine Behaviour::StartCoroutine(std::string_view methodName) {
    MethodResult result;
    if (!CallMethod(*this, methodName, {}, &result)) return {};
    // The method has already been called here; only its result decides whether there is something
    // to start. Both failures return a default Coroutine.
    if (auto* routine = std::get_if<Routine>(&result))
        return GetWorld().GetScheduler().Start(*this, std::move(*routine), std::string(methodName));
    Log::Error("{0}: {1} is not a routine", TypeRegistry::NameOf(*this), methodName);
    return {};
}

void Behaviour::StopCoroutine(std::string_view methodName) {
    GetWorld().GetScheduler().StopNamed(*this, methodName);
}
void Behaviour::StopCoroutine(Coroutine routine) {
    GetWorld().GetScheduler().Stop(routine.id);
}
void Behaviour::StopAllCoroutines() {
    GetWorld().GetScheduler().StopAll(*this);
}

void Behaviour::Invoke(std::string_view methodName, float delay) {
    // The period of -1 marks a single call; InvokeRepeating passes its real period in the same
    // place.
    GetWorld().GetScheduler().Invoke(*this, std::string(methodName), delay, -1);
}

void Behaviour::InvokeRepeating(std::string_view methodName, float firstDelay, float period) {
    GetWorld().GetScheduler().Invoke(*this, std::string(methodName), firstDelay, period);
}

void Behaviour::CancelInvoke() {
    GetWorld().GetScheduler().CancelInvoke(*this, "");
}
void Behaviour::CancelInvoke(std::string_view methodName) {
    GetWorld().GetScheduler().CancelInvoke(*this, methodName);
}
bool Behaviour::IsInvoking(std::string_view methodName) const {
    return GetWorld().GetScheduler().IsInvoking(*this, methodName);
}

// Runs during static initialization. The comma operator goes left to right, so Component is
// registered before the types that name it as base, and the final 0 gives the constant its value.
static const auto kRegistration =
    (Reflect<Component>("Component"), Reflect<Transform>("Transform").Base<Component>(),
     Reflect<Behaviour>("Behaviour").Base<Component>(), 0);

}  // namespace engine
