#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string Name;
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0;
    int DefaultInt = 0;
    bool DefaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int Parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0;
};

// One point of a 2D blend: the root motion at that position of the two blend parameters.
struct AnimatorBlendMotion {
    Vector2 Position;
    Vector3 Velocity;
    float YawSpeed = 0;
};

struct AnimatorState {
    std::string Name;
    int ShortNameHash = 0;
    int FullPathHash = 0;  // hash of "Layer.State"
    float Length = 1;      // seconds of one play at speed 1
    bool Loop = false;
    float Speed = 1;
    int SpeedParameter = -1;       // float parameter multiplying Speed, or -1
    Vector3 RootVelocity;          // root motion in the object's local space, metres per second
    float RootYawSpeed = 0;        // degrees per second
    int BlendX = -1, BlendY = -1;  // float parameters of the 2D blend, or -1
    std::vector<AnimatorBlendMotion> Blend;
};

// Which transitions may cut into a running cross-fade.
enum class AnimatorInterruption { None, Source, Destination };

struct AnimatorTransition {
    int From = -1;  // state index, or -1 for any state
    int To = 0;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 0;  // normalised time of the source state
    float Duration = 0;  // of the fade, in normalised time of the source state
    float Offset = 0;    // normalised time at which the destination starts
    AnimatorInterruption Interruption = AnimatorInterruption::None;
    bool CanTransitionToSelf = false;  // for any-state transitions
};

struct AnimatorLayer {
    std::string Name;
    float DefaultWeight = 1;
    bool IKPass = false;
    int DefaultState = 0;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;  // in priority order
};

// A controller asset ("*.controller.json"), checked and resolved to indices. Immutable once parsed
// and shared by every animator that plays it.
class AnimatorController {
public:
    std::string Name;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorLayer> Layers;

    // Reads a controller document; none, with the reason in `error`, for a document that does not
    // hold together (unknown states or parameters, lengths not above 0, ...).
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string name,
                                                           std::string& error);

    int FindParameter(int hash) const;
    // State of the layer by short-name or full-path hash, or -1.
    int FindState(int layer, int hash) const;

private:
    std::unordered_map<int, int> mParameterIndex;
};

}  // namespace engine
