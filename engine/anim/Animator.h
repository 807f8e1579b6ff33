#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class AnimationSystem;
class AnimatorController;

// What a layer reports of a state. The normalised time is unbounded: its integer part counts the
// completed plays (loops); a non-looping state goes on counting past 1 while its pose and its root
// motion hold at the end.
struct AnimatorStateInfo {
    int fullPathHash = 0;   // hash of "Layer.State"
    int shortNameHash = 0;  // hash of "State"
    float normalizedTime = 0;
    float length = 0;
    float speed = 1;
    float speedMultiplier = 1;
    bool loop = false;

    int nameHash() const { return fullPathHash; }
    // True for the state's short name or its full path.
    bool IsName(std::string_view name) const;
};

struct AnimatorTransitionInfo {
    int fullPathHash = 0;      // of the destination state
    float normalizedTime = 0;  // progress of the fade, 0..1
    float duration = 0;        // seconds
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Plays a controller asset: per layer a state machine stepped each frame (step 7 of the frame) in
// scaled game time. While a cross-fade runs the layer's current state stays the source until the
// fade completes; the destination is the next state. With applyRootMotion the states of layer 0
// move the object: the object's Rigidbody gets the motion as its velocity (rotated by the object's
// yaw), or a kinematic body / a bare transform is moved by it.
class Animator final : public Behaviour {
public:
    Animator();
    ~Animator() override;

    static int StringToHash(std::string_view name);

    // The controller. Swapping it puts every layer back in its default state at time 0 and the
    // parameters at their defaults.
    void runtimeAnimatorController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* runtimeAnimatorController() const { return mController.get(); }
    // Swaps to the controller asset of that name (AnimatorControllers of the world); false, with
    // a log line, when there is none.
    bool SetController(std::string_view assetName);
    const std::string& controllerName() const { return mControllerName; }

    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int hash, float value);
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value);
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int hash) const;
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int hash) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int hash) const;

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;

    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    // Jumps to the state at once (no fade). Layer -1 takes the first layer that has the state. At
    // kKeepTime a state that is already the current one is left alone, another starts at 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime) {
        Play(StringToHash(stateName), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    // Fades to the state over normalizedDuration of the current state's length; the destination
    // starts at the offset (kKeepTime: 0).
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime) {
        CrossFade(StringToHash(stateName), normalizedDuration, layer, normalizedTimeOffset);
    }
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);

    float speed() const { return mSpeed; }
    void speed(float value) { mSpeed = value; }
    bool applyRootMotion() const { return mApplyRootMotion; }
    void applyRootMotion(bool value) { mApplyRootMotion = value; }
    // World-space root-motion velocity of the last update (zero when root motion is off).
    Vector3 velocity() const { return mVelocity; }

    // Inverse-kinematics goals, stored as given (there is no skeleton to bend headless).
    void SetIKPosition(AvatarIKGoal goal, Vector3 position) { Goal(goal).position = position; }
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation) { Goal(goal).rotation = rotation; }
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }

    // One update of dt seconds of game time: state times, transitions, root motion, IK pass.
    // Called by the AnimationSystem.
    void Advance(float dt);

private:
    struct Playing {
        int state = -1;
        double time = 0;
    };
    struct LayerState {
        Playing current, next;
        bool fading = false;
        float fadeDuration = 0;  // seconds of animator time
        float fadeElapsed = 0;
        int transition = -1;  // the transition fading, -1 for a CrossFade call
        float weight = 1;

        // Moves to the destination at once (no duration), or fades to it over the normalised
        // duration, measured in lengths of the state it leaves.
        void StartFade(Playing destination, float normalizedDuration, float sourceLength,
                       int fadingTransition) {
            if (!(normalizedDuration > 0)) {
                current = destination;
                fading = false;
                return;
            }
            next = destination;
            fading = true;
            fadeElapsed = 0;
            fadeDuration = normalizedDuration * sourceLength;
            transition = fadingTransition;
        }
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0, rotationWeight = 0;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    static const int kRegistration;
    IKGoal& Goal(AvatarIKGoal goal) { return mGoals[static_cast<int>(goal) & 3]; }
    const IKGoal& Goal(AvatarIKGoal goal) const { return mGoals[static_cast<int>(goal) & 3]; }
    void ResolveController();
    void Reset();
    bool CheckLayer(int layer) const;
    int FindLayerOf(int stateHash, int layer, int& state) const;
    ParameterValue* Param(int hash, int type, const char* call);
    const ParameterValue* Param(int hash) const;
    float StateSpeed(int layer, int state) const;
    void AdvanceLayer(int layer, float dt);
    void EvaluateTransitions(int layer, double previousTime, double previousNextTime);
    bool TransitionReady(int layer, int index, double previousTime, double now) const;
    void StartTransition(int layer, int index);
    AnimatorStateInfo Info(int layer, const Playing& playing) const;
    void RootMotionOf(int layer, const Playing& playing, Vector3& velocity, float& yaw) const;
    void ApplyRootMotion(float dt);
    void IKPass();

    AnimationSystem* mSystem;
    std::shared_ptr<const AnimatorController> mController;
    std::string mControllerName;  // as set (also by templates)
    std::string mLoadedName;      // the name the loaded controller came by
    std::vector<LayerState> mLayers;
    std::vector<ParameterValue> mParameters;
    std::unordered_set<int> mWarned;  // unknown parameters already reported
    IKGoal mGoals[4];
    Vector3 mVelocity;
    float mSpeed = 1;
    bool mApplyRootMotion = false;
};

}  // namespace engine
