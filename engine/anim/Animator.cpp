/*
 * Runs the layered state machines of a shared, read-only controller asset. The asset holds the
 * definitions, while mLayers and mParameters hold this object's running values under the same
 * indices. Advance moves the state times of each layer, lets at most one transition start per
 * layer, then turns layer 0's state into movement and finally calls the IK callbacks. Setters,
 * Play and CrossFade only change the running values, which the next Advance acts on. A controller
 * given by name is loaded on first use, so those calls and Advance resolve it first.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllers.h"
#include "engine/anim/BlendSpace.h"
#include "engine/anim/StringHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Param takes the type as a plain int, so Animator.h needs no definition of the enum.
constexpr int kFloat = int(AnimatorParameterType::Float), kInt = int(AnimatorParameterType::Int),
              kBool = int(AnimatorParameterType::Bool), kTrigger = int(AnimatorParameterType::Trigger);

// Matches kKeepTime, which is negative infinity and so can't clash with a finite start time.
bool IsKeepTime(float t) {
    return std::isinf(t) && t < 0;
}

}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int hash = StringToHash(name);
    return hash == shortNameHash || hash == fullPathHash;
}

int Animator::StringToHash(std::string_view name) {
    return engine::StringToHash(name);
}

// The system stores a bare pointer to this animator, so the destructor has to take it out again.
Animator::Animator() : mSystem(&World::Current().Get<AnimationSystem>()) {
    mSystem->Register(*this);
}

Animator::~Animator() {
    mSystem->Unregister(*this);
}

// ----- controller -----

void Animator::runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    mController = std::move(controller);
    // Both names become equal, which tells ResolveController that nothing is waiting to be loaded.
    mControllerName = mLoadedName = mController ? mController->Name : std::string();
    Reset();
}

bool Animator::SetController(std::string_view assetName) {
    auto controller = GetWorld().Get<AnimatorControllers>().Find(assetName);
    if (!controller) {
        Log::Error("Animator: no animator controller named {0}", assetName);
        // A failed lookup leaves the previous controller and its layers running under the new
        // name.
        mLoadedName = mControllerName = std::string(assetName);  // not retried every frame
        return false;
    }
    runtimeAnimatorController(std::move(controller));
    return true;
}

// A template names its controller by field; the asset is looked up at the first use.
void Animator::ResolveController() {
    // Passes a copy, because SetController takes a view and assigns to mControllerName during the
    // call.
    if (mControllerName != mLoadedName) SetController(std::string(mControllerName));
}

// Rebuilds the running values in the order of the asset's lists, so one index serves both the
// definition and its value. Without a controller both lists stay empty, and the layer checks then
// refuse every index.
void Animator::Reset() {
    mLayers.clear();
    mParameters.clear();
    mWarned.clear();
    if (!mController) return;
    for (const AnimatorLayer& layer : mController->Layers) {
        LayerState state;
        state.current.state = layer.DefaultState;
        state.weight = layer.DefaultWeight;
        mLayers.push_back(state);
    }
    mLayers.front().weight = 1;  // the base layer always counts fully
    for (const AnimatorParameter& p : mController->Parameters)
        mParameters.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
}

// ----- parameters -----

Animator::ParameterValue* Animator::Param(int hash, int type, const char* call) {
    // Resolving may rebuild mParameters, so it comes before the lookup. The returned pointer is
    // good only until the next Reset.
    ResolveController();
    int index = mController ? mController->FindParameter(hash) : -1;
    // SetBool may also write a trigger, as both live in the bool; SetTrigger on a plain Bool is
    // refused.
    bool fits = index >= 0 &&
                (int(mController->Parameters[index].Type) == type ||
                 (type == kBool && mController->Parameters[index].Type == AnimatorParameterType::Trigger));
    if (fits) return &mParameters[index];
    // Reported once per name: the game sets its parameters every frame.
    if (mWarned.insert(hash).second)
        Log::Warning("Animator: {0} {1}: no parameter of that type in controller {2}", call, hash,
                     mController ? mController->Name : std::string("(none)"));
    return nullptr;
}

// The getters neither load a pending controller nor check the type or warn: an unknown name reads
// as 0 or false, and GetFloat on an Int parameter reads its separate float slot.
const Animator::ParameterValue* Animator::Param(int hash) const {
    int index = mController ? mController->FindParameter(hash) : -1;
    return index >= 0 ? &mParameters[index] : nullptr;
}

void Animator::SetFloat(int hash, float value) {
    if (auto* p = Param(hash, kFloat, "SetFloat")) p->f = value;
}
void Animator::SetInteger(int hash, int value) {
    if (auto* p = Param(hash, kInt, "SetInteger")) p->i = value;
}
void Animator::SetBool(int hash, bool value) {
    if (auto* p = Param(hash, kBool, "SetBool")) p->b = value;
}
// The trigger stays set until a transition that tests it starts, or until ResetTrigger or a
// controller change.
void Animator::SetTrigger(int hash) {
    if (auto* p = Param(hash, kTrigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(int hash) {
    if (auto* p = Param(hash, kTrigger, "ResetTrigger")) p->b = false;
}
float Animator::GetFloat(int hash) const {
    const ParameterValue* p = Param(hash);
    return p ? p->f : 0;
}
int Animator::GetInteger(int hash) const {
    const ParameterValue* p = Param(hash);
    return p ? p->i : 0;
}
bool Animator::GetBool(int hash) const {
    const ParameterValue* p = Param(hash);
    return p && p->b;
}

// ----- layers and states -----

int Animator::layerCount() const {
    return int(mLayers.size());
}

// Callers index mController->Layers right after this check. That works because mLayers is empty
// whenever there is no controller.
bool Animator::CheckLayer(int layer) const {
    if (layer >= 0 && layer < layerCount()) return true;
    Log::Error("Animator: layer {0} is out of range (the controller has {1})", layer, layerCount());
    return false;
}

std::string Animator::GetLayerName(int layer) const {
    return CheckLayer(layer) ? mController->Layers[layer].Name : "";
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (int i = 0; i < layerCount(); ++i)
        if (mController->Layers[i].Name == name) return i;
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    return CheckLayer(layer) ? mLayers[layer].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    // Layer 0 keeps the weight of 1 that Reset gave it; a valid call for it is ignored without a
    // log line.
    if (CheckLayer(layer) && layer > 0) mLayers[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

// Leaves out the animator's own mSpeed, which the callers bring in elsewhere. A state Speed of 2
// with a speed parameter at 0.5 gives 1.
float Animator::StateSpeed(int layer, int state) const {
    const AnimatorState& s = mController->Layers[layer].States[state];
    return s.Speed * (s.SpeedParameter >= 0 ? mParameters[s.SpeedParameter].f : 1.0f);
}

AnimatorStateInfo Animator::Info(int layer, const Playing& playing) const {
    AnimatorStateInfo info;
    // An empty slot reports the default info, whose hashes are 0.
    if (playing.state < 0) return info;
    const AnimatorState& s = mController->Layers[layer].States[playing.state];
    info.fullPathHash = s.FullPathHash;
    info.shortNameHash = s.ShortNameHash;
    info.normalizedTime = float(playing.time);
    info.length = s.Length;
    info.speed = s.Speed;
    info.speedMultiplier = s.SpeedParameter >= 0 ? mParameters[s.SpeedParameter].f : 1.0f;
    info.loop = s.Loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    return CheckLayer(layer) ? Info(layer, mLayers[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer) || !mLayers[layer].fading) return {};
    return Info(layer, mLayers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
    return CheckLayer(layer) && mLayers[layer].fading;
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    if (!CheckLayer(layer) || !mLayers[layer].fading) return {};
    const LayerState& l = mLayers[layer];
    // With 0.1 s elapsed of a 0.4 s fade the progress is 0.25.
    return {mController->Layers[layer].States[l.next.state].FullPathHash,
            std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f), l.fadeDuration};
}

// A given layer is searched alone; a negative one tries the layers from 0 upwards and takes the
// first that has the state. Returns -1 when none does.
int Animator::FindLayerOf(int stateHash, int layer, int& state) const {
    if (layer >= 0) {
        if (!CheckLayer(layer)) return -1;
        state = mController->FindState(layer, stateHash);
        return state >= 0 ? layer : -1;
    }
    for (int l = 0; l < layerCount(); ++l)
        if ((state = mController->FindState(l, stateHash)) >= 0) return l;
    return -1;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    ResolveController();
    int state = -1;
    int l = FindLayerOf(stateHash, layer, state);
    if (l < 0) {
        Log::Warning("Animator: Play: no state {0} in layer {1} of {2}", stateHash, layer, mControllerName);
        return;
    }
    LayerState& ls = mLayers[l];
    if (IsKeepTime(normalizedTime)) {
        // Returns before the fade flag is touched, so a fade already leaving this state goes on.
        // This lets a caller ask for the same state every frame without restarting it.
        if (ls.current.state == state) return;
        normalizedTime = 0;
    }
    ls.current = {state, normalizedTime};
    ls.fading = false;
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    ResolveController();
    int state = -1;
    int l = FindLayerOf(stateHash, layer, state);
    if (l < 0) {
        Log::Warning("Animator: CrossFade: no state {0} in layer {1} of {2}", stateHash, layer,
                     mControllerName);
        return;
    }
    LayerState& ls = mLayers[l];
    Playing destination{state, IsKeepTime(normalizedTimeOffset) ? 0.0 : double(normalizedTimeOffset)};
    const auto& states = mController->Layers[l].States;
    // The duration is a share of the current state's length: 0.25 of a 2 s state fades for 0.5 s.
    // The -1 marks a fade without a transition, which EvaluateTransitions doesn't interrupt. A
    // call during a fade replaces the destination and keeps the source.
    ls.StartFade(destination, normalizedDuration, ls.current.state >= 0 ? states[ls.current.state].Length : 0,
                 -1);
}

// ----- the update -----

void Animator::Advance(float dt) {
    ResolveController();
    if (!mController) return;
    // Layers get dt already scaled by mSpeed, while ApplyRootMotion gets the plain dt and applies
    // mSpeed itself. Root motion comes after the layers, so it follows any transition that started
    // in this update.
    for (int l = 0; l < layerCount(); ++l) AdvanceLayer(l, dt * mSpeed);
    ApplyRootMotion(dt);
    IKPass();
}

void Animator::AdvanceLayer(int layer, float dt) {
    LayerState& ls = mLayers[layer];
    const auto& states = mController->Layers[layer].States;
    // The times before the step are kept because exit times are tested as crossings between the
    // old and the new time.
    double previous = ls.current.time, previousNext = ls.next.time;
    // Time counts in plays of the state: 0.1 s at speed 2 in a 0.8 s state adds 0.25.
    ls.current.time += double(dt) * StateSpeed(layer, ls.current.state) / states[ls.current.state].Length;
    if (ls.fading) {
        ls.next.time += double(dt) * StateSpeed(layer, ls.next.state) / states[ls.next.state].Length;
        // The absolute value lets a fade finish even when the animator runs backwards.
        ls.fadeElapsed += std::fabs(dt);
        // The small margin keeps float rounding from holding a finished fade for one more update.
        if (ls.fadeElapsed >= ls.fadeDuration - 1e-6f) {
            ls.current = ls.next;
            ls.fading = false;
            // The current state is now the former destination, so its old time must be used as
            // well, or the exit test would compare times of two different states.
            previous = previousNext;
        }
    }
    EvaluateTransitions(layer, previous, previousNext);
}

// All conditions must hold, and then the exit time if there is one. A transition with neither is
// ready at once.
bool Animator::TransitionReady(int layer, int index, double previousTime, double now) const {
    const AnimatorTransition& t = mController->Layers[layer].Transitions[index];
    for (const AnimatorCondition& c : t.Conditions) {
        const ParameterValue& v = mParameters[c.Parameter];
        bool isInt = mController->Parameters[c.Parameter].Type == AnimatorParameterType::Int;
        float number = isInt ? float(v.i) : v.f;
        bool ok = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.Threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.Threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality compares the int slot with the threshold cut to an int, so 2.9 tests
                // for 2.
                ok = v.i == int(c.Threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != int(c.Threshold);
                break;
        }
        if (!ok) return false;
    }
    if (!t.HasExitTime) return true;
    // The exit time must be crossed in this update; below 1 it comes round again in every loop.
    if (t.ExitTime >= 1) return previousTime < t.ExitTime && now >= t.ExitTime;
    // k is the latest loop in which the exit time has been reached. With ExitTime 0.75 and a step
    // from 2.7 to 2.8, k is 2 and 2.75 lies inside the step, so it is ready; a step from 2.76 to
    // 2.8 is not. Before the first exit k is -1, which is refused.
    double k = std::floor(now - t.ExitTime);
    return k >= 0 && previousTime < k + t.ExitTime && now >= k + t.ExitTime;
}

void Animator::EvaluateTransitions(int layer, double previousTime, double previousNextTime) {
    const AnimatorLayer& def = mController->Layers[layer];
    LayerState& ls = mLayers[layer];
    if (ls.fading) {
        // A running fade is cut only by what its transition allows: the source state's transitions,
        // or the destination's (which then becomes the source of the new fade).
        AnimatorInterruption rule =
            ls.transition >= 0 ? def.Transitions[ls.transition].Interruption : AnimatorInterruption::None;
        // Fades begun by CrossFade have no transition and end here too, so they run to completion
        // unless another call replaces them.
        if (rule == AnimatorInterruption::None) return;
        bool fromNext = rule == AnimatorInterruption::Destination;
        const Playing& from = fromNext ? ls.next : ls.current;
        double before = fromNext ? previousNextTime : previousTime;
        for (int i = 0; i < int(def.Transitions.size()); ++i) {
            // Any-state transitions have a negative From and so don't match here: they can't cut a
            // running fade. The transition already fading is skipped so that it can't restart
            // itself.
            if (def.Transitions[i].From != from.state || i == ls.transition) continue;
            if (!TransitionReady(layer, i, before, from.time)) continue;
            if (fromNext) ls.current = ls.next;
            ls.fading = false;
            // The first ready transition in the asset's order wins, and the rest wait for a later
            // update.
            return StartTransition(layer, i);
        }
        return;
    }
    int source = ls.current.state;
    for (int pass = 0; pass < 2; ++pass) {  // any-state transitions first, then the current state's
        for (int i = 0; i < int(def.Transitions.size()); ++i) {
            const AnimatorTransition& t = def.Transitions[i];
            bool anyState = t.From < 0;
            if ((pass == 0) != anyState || (!anyState && t.From != source)) continue;
            // Without this an any-state transition whose conditions stay true would restart its
            // own target again and again.
            if (anyState && t.To == source && !t.CanTransitionToSelf) continue;
            if (TransitionReady(layer, i, previousTime, ls.current.time)) return StartTransition(layer, i);
        }
    }
}

void Animator::StartTransition(int layer, int index) {
    const AnimatorLayer& def = mController->Layers[layer];
    const AnimatorTransition& t = def.Transitions[index];
    // Only the triggers this transition tests are used up. Parameters are shared between layers,
    // so a trigger taken by layer 0 is already false when layer 1 is evaluated in the same update.
    for (const AnimatorCondition& c : t.Conditions)
        if (mController->Parameters[c.Parameter].Type == AnimatorParameterType::Trigger)
            mParameters[c.Parameter].b = false;
    LayerState& ls = mLayers[layer];
    Log::Debug("Animator: {0} layer {1}: {2} -> {3}", gameObject().name(), def.Name,
               def.States[ls.current.state].Name, def.States[t.To].Name);
    // Duration is a share of the length of the state being left, and the destination starts at
    // Offset. A duration of 0 switches at once.
    ls.StartFade(Playing{t.To, t.Offset}, t.Duration,
                 ls.current.state >= 0 ? def.States[ls.current.state].Length : 0, index);
}

// Gives the motion in the object's own space, per second, scaled by the state's speed but not by
// mSpeed.
void Animator::RootMotionOf(int layer, const Playing& playing, Vector3& velocity, float& yaw) const {
    const AnimatorState& s = mController->Layers[layer].States[playing.state];
    velocity = s.RootVelocity;
    yaw = s.RootYawSpeed;
    if (!s.Loop && playing.time >= 1) {  // a finished one-shot holds its last pose
        velocity = Vector3::Zero();
        yaw = 0;
        return;
    }
    // A blend space replaces the state's fixed motion with a sample taken at the two parameters'
    // current values.
    if (s.BlendX >= 0) {
        BlendSample sample = SampleBlend(s.Blend, {mParameters[s.BlendX].f, mParameters[s.BlendY].f});
        velocity = sample.velocity;
        yaw = sample.yawSpeed;
    }
    float speed = StateSpeed(layer, playing.state);
    velocity *= speed;
    yaw *= speed;
}

void Animator::ApplyRootMotion(float dt) {
    // Cleared first, so velocity() reads zero once root motion is switched off.
    mVelocity = Vector3::Zero();
    if (!mApplyRootMotion) return;
    const LayerState& base = mLayers.front();
    Vector3 local;
    float yaw;
    RootMotionOf(0, base.current, local, yaw);
    if (base.fading) {
        Vector3 nextLocal;
        float nextYaw;
        RootMotionOf(0, base.next, nextLocal, nextYaw);
        float w = std::clamp(base.fadeElapsed / base.fadeDuration, 0.0f, 1.0f);
        // Both states' motion is mixed by the fade progress: yaw rates of 10 and 30 at a quarter
        // of the fade give 15.
        local = Vector3::LerpUnclamped(local, nextLocal, w);
        yaw += (nextYaw - yaw) * w;
    }
    Transform& t = transform();
    // Only the object's yaw turns the motion, so a pitched or rolled object still moves level. The
    // result is a rate per second, so dt is applied only where a position is changed directly.
    mVelocity = Quaternion::Euler(0, t.eulerAngles().y, 0) * (local * mSpeed);
    Quaternion turn = Quaternion::AngleAxis(yaw * mSpeed * dt, Vector3::Up());
    Rigidbody* body = GetComponent<Rigidbody>();
    // A dynamic body gets a velocity and the physics step does the moving; adding dt here would
    // scale the motion twice.
    if (body && !body->isKinematic()) {
        Vector3 v = body->velocity();
        // Root motion without a vertical part leaves gravity its say.
        body->velocity({mVelocity.x, mVelocity.y != 0 ? mVelocity.y : v.y, mVelocity.z});
        if (yaw != 0) body->rotation(turn * body->rotation());
    } else if (body) {
        // A kinematic body is moved by a target position instead, so this branch multiplies by dt
        // itself.
        body->MovePosition(body->position() + mVelocity * dt);
        if (yaw != 0) body->MoveRotation(turn * body->rotation());
    } else {
        t.position(t.position() + mVelocity * dt);
        if (yaw != 0) t.rotation(turn * t.rotation());
    }
}

void Animator::IKPass() {
    for (int l = 0; l < layerCount(); ++l) {
        if (!mController->Layers[l].IKPass) continue;
        for (Behaviour* b : gameObject().GetComponents<Behaviour>()) {
            if (!b->isActiveAndEnabled()) continue;
            // The catch sits inside the loop, so one behaviour that throws a std::exception
            // doesn't keep the others from their callback.
            try {
                b->OnAnimatorIK(l);
            } catch (const std::exception& e) {
                Log::Error("{0}: {1}", TypeRegistry::NameOf(*b), e.what());
            }
        }
    }
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Goal(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

// The initialiser runs for its effect, and the comma operator leaves 0 as the value. Being a
// static member, it may name private fields. The controller field writes mControllerName directly,
// which makes it differ from mLoadedName until ResolveController loads the asset.
const int Animator::kRegistration = (Reflect<Animator>("Animator")
                                         .Base<Behaviour>()
                                         .Field("controller", &Animator::mControllerName)
                                         .Field("applyRootMotion", &Animator::mApplyRootMotion)
                                         .Field("speed", &Animator::mSpeed),
                                     0);

}  // namespace engine
