/*
 * Turns the JSON text of an animator controller into a checked AnimatorController whose references
 * between parts are indices. Parse hands the document to a Reader, which appends to the controller
 * it is given: parameters first, then layers, and within a layer the states before the default
 * state and the transitions, because each later step looks up names among what the earlier ones
 * stored. A failed check throws Refused, which Parse turns into a null result and an error text.
 * On the finished controller, FindParameter and FindState answer lookups by hash.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "engine/anim/StringHash.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Every reason a document is refused travels as this, with the place it was found.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns a reference into the document, not a copy, so it holds only while the Json parsed in
// Parse is alive.
const Json& Member(const Json& object, const char* key, const std::string& where) {
    if (!object.is_object() || !object.contains(key)) throw Refused(where + ": missing \"" + key + "\"");
    return object.at(key);
}

// Refuses an empty string as well as a wrong type, so a stored name has at least one character.
std::string Text(const Json& object, const char* key, const std::string& where) {
    const Json& v = Member(object, key, where);
    if (!v.is_string() || v.get<std::string>().empty())
        throw Refused(where + ": \"" + key + "\" is not a name");
    return v.get<std::string>();
}

// Only an absent key yields the fallback. A key that is present with another type, null included,
// is refused rather than quietly defaulted.
float Number(const Json& object, const char* key, float fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    const Json& v = object.at(key);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw Refused(where + ": \"" + key + "\" is not a number");
    return v.get<float>();
}

bool Flag(const Json& object, const char* key, bool fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    if (!object.at(key).is_boolean()) throw Refused(where + ": \"" + key + "\" is not true or false");
    return object.at(key).get<bool>();
}

const Json& List(const Json& object, const char* key, const std::string& where) {
    // Being static, it outlives the call, so an absent list can be returned by reference like a
    // present one and the caller's loop simply runs zero times.
    static const Json kEmpty = Json::array();  // immutable
    if (!object.contains(key)) return kEmpty;
    if (!object.at(key).is_array()) throw Refused(where + ": \"" + key + "\" is not a list");
    return object.at(key);
}

// Optional, unlike Vec2: an absent key gives a default Vector3, while a blend motion must state
// its position.
Vector3 Vec3(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) return {};
    const Json& v = object.at(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        throw Refused(where + ": \"" + key + "\" is not [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

Vector2 Vec2(const Json& object, const char* key, const std::string& where) {
    const Json& v = Member(object, key, where);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        throw Refused(where + ": \"" + key + "\" is not [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

// The match is exact and case-sensitive, so "Float" is refused.
AnimatorParameterType TypeOf(const std::string& name, const std::string& where) {
    if (name == "float") return AnimatorParameterType::Float;
    if (name == "int") return AnimatorParameterType::Int;
    if (name == "bool") return AnimatorParameterType::Bool;
    if (name == "trigger") return AnimatorParameterType::Trigger;
    throw Refused(where + ": unknown parameter type \"" + name + "\"");
}

// Fills one controller during a single Read. It writes into mOut as it goes, so a throw leaves
// that controller half filled, and Parse then drops it.
class Reader {
public:
    explicit Reader(AnimatorController& out) : mOut(out) {}

    void Read(const Json& doc) {
        if (!doc.is_object()) throw Refused("the document is not an object");
        // Parameters have to be complete before any layer is read, since states and conditions
        // resolve parameter names against mOut.Parameters.
        for (const Json& p : List(doc, "parameters", "controller")) ReadParameter(p);
        const Json& layers = List(doc, "layers", "controller");
        // An absent list and an empty one both end here, so a parsed controller has at least one
        // layer.
        if (layers.empty()) throw Refused("controller: no layers");
        for (const Json& l : layers) ReadLayer(l);
    }

private:
    // Resolves a name to its index by a linear search, because the hash index is filled only after
    // Read has succeeded. Speed and blend parameters pass mustBeFloat; conditions accept any type
    // here and check it against their mode afterwards.
    int Parameter(const std::string& name, const std::string& where, bool mustBeFloat) {
        for (size_t i = 0; i < mOut.Parameters.size(); ++i) {
            if (mOut.Parameters[i].Name != name) continue;
            if (mustBeFloat && mOut.Parameters[i].Type != AnimatorParameterType::Float)
                throw Refused(where + ": parameter \"" + name + "\" is not a float");
            return int(i);
        }
        throw Refused(where + ": unknown parameter \"" + name + "\"");
    }

    void ReadParameter(const Json& p) {
        AnimatorParameter out;
        out.Name = Text(p, "name", "parameter");
        std::string where = "parameter " + out.Name;
        out.Hash = StringToHash(out.Name);
        out.Type = TypeOf(Text(p, "type", where), where);
        // Comparing hashes catches a repeated name and also two different names with the same
        // hash, which FindParameter could not tell apart.
        for (const AnimatorParameter& other : mOut.Parameters)
            if (other.Hash == out.Hash) throw Refused(where + ": defined twice");
        // The JSON value must suit the declared type: a float parameter accepts 2, but an int
        // parameter refuses 1.5. A trigger matches none of the branches, so giving it a default is
        // refused.
        if (p.contains("default")) {
            const Json& d = p.at("default");
            if (out.Type == AnimatorParameterType::Float && d.is_number())
                out.DefaultFloat = d.get<float>();
            else if (out.Type == AnimatorParameterType::Int && d.is_number_integer())
                out.DefaultInt = d.get<int>();
            else if (out.Type == AnimatorParameterType::Bool && d.is_boolean())
                out.DefaultBool = d.get<bool>();
            else
                throw Refused(where + ": default does not fit the type");
        }
        mOut.Parameters.push_back(out);
    }

    void ReadLayer(const Json& l) {
        AnimatorLayer layer;
        layer.Name = Text(l, "name", "layer");
        std::string where = "layer " + layer.Name;
        for (const AnimatorLayer& other : mOut.Layers)
            if (other.Name == layer.Name) throw Refused(where + ": defined twice");
        // Without a "weight" the first layer gets 1 and later ones 0. This works because a layer
        // joins mOut.Layers only at the end of this method, so the list is still empty while the
        // first is read.
        layer.DefaultWeight = Number(l, "weight", mOut.Layers.empty() ? 1.0f : 0.0f, where);
        layer.IKPass = Flag(l, "ikPass", false, where);
        const Json& states = List(l, "states", where);
        if (states.empty()) throw Refused(where + ": no states");
        // Each state is stored before the next is read, which lets ReadState compare a new state
        // with those before it.
        for (const Json& s : states) layer.States.push_back(ReadState(s, layer));
        // Resolved after all states are stored, so it may name any of them; without the key the
        // first state is the default.
        layer.DefaultState =
            l.contains("defaultState") ? State(layer, Text(l, "defaultState", where), where) : 0;
        for (const Json& t : List(l, "transitions", where))
            layer.Transitions.push_back(ReadTransition(t, layer));
        mOut.Layers.push_back(std::move(layer));
    }

    AnimatorState ReadState(const Json& s, const AnimatorLayer& layer) {
        AnimatorState state;
        state.Name = Text(s, "name", "state");
        std::string where = "state " + layer.Name + "." + state.Name;
        state.ShortNameHash = StringToHash(state.Name);
        state.FullPathHash = StringToHash(layer.Name + "." + state.Name);
        // Only states of the same layer are compared. Two layers may both have an "Idle", which
        // their full-path hashes are built to distinguish.
        for (const AnimatorState& other : layer.States)
            if (other.ShortNameHash == state.ShortNameHash) throw Refused(where + ": defined twice");
        state.Length = Number(s, "length", 1, where);
        // Tested after the conversion to float, so a positive number too small for a float, such
        // as 1e-60, becomes 0 and is refused too.
        if (!(state.Length > 0)) throw Refused(where + ": length must be above 0");
        state.Loop = Flag(s, "loop", false, where);
        state.Speed = Number(s, "speed", 1, where);
        // Without this key SpeedParameter keeps its -1.
        if (s.contains("speedParameter"))
            state.SpeedParameter = Parameter(Text(s, "speedParameter", where), where, true);
        if (s.contains("rootMotion")) {
            const Json& root = s.at("rootMotion");
            state.RootVelocity = Vec3(root, "velocity", where);
            state.RootYawSpeed = Number(root, "yawSpeed", 0, where);
        }
        if (s.contains("blend")) {
            const Json& blend = s.at("blend");
            // Both axes are required once "blend" is present, so BlendX and BlendY are either both
            // set or both -1.
            state.BlendX = Parameter(Text(blend, "x", where), where, true);
            state.BlendY = Parameter(Text(blend, "y", where), where, true);
            for (const Json& m : List(blend, "motions", where))
                state.Blend.push_back({Vec2(m, "position", where), Vec3(m, "velocity", where),
                                       Number(m, "yawSpeed", 0, where)});
            // List gives an empty array for a missing "motions" too, so this one check covers both
            // cases.
            if (state.Blend.empty()) throw Refused(where + ": a blend needs motions");
        }
        return state;
    }

    // Takes the layer as an argument because it is not yet in mOut while its transitions are being
    // read.
    static int State(const AnimatorLayer& layer, const std::string& name, const std::string& where) {
        for (size_t i = 0; i < layer.States.size(); ++i)
            if (layer.States[i].Name == name) return int(i);
        throw Refused(where + ": unknown state \"" + name + "\"");
    }

    AnimatorTransition ReadTransition(const Json& t, const AnimatorLayer& layer) {
        AnimatorTransition out;
        std::string where = "transition in layer " + layer.Name;
        // Leaving out "from" keeps From at -1, the any-state transition; "to" has no such default
        // and must be given.
        if (t.contains("from")) out.From = State(layer, Text(t, "from", where), where);
        out.To = State(layer, Text(t, "to", where), where);
        where += " to " + layer.States[out.To].Name;
        // The presence of the key decides, not its value: an "exitTime" of 0 still counts as an
        // exit time and satisfies the check on conditions below.
        out.HasExitTime = t.contains("exitTime");
        out.ExitTime = Number(t, "exitTime", 0, where);
        out.Duration = Number(t, "duration", 0, where);
        out.Offset = Number(t, "offset", 0, where);
        // Zero is allowed for both: a Duration of 0 is what an absent "duration" gives.
        if (out.Duration < 0 || out.ExitTime < 0) throw Refused(where + ": negative time");
        out.CanTransitionToSelf = Flag(t, "canTransitionToSelf", false, where);
        std::string interruption = t.contains("interruption") ? Text(t, "interruption", where) : "none";
        if (interruption == "none")
            out.Interruption = AnimatorInterruption::None;
        else if (interruption == "source")
            out.Interruption = AnimatorInterruption::Source;
        else if (interruption == "destination")
            out.Interruption = AnimatorInterruption::Destination;
        else
            throw Refused(where + ": unknown interruption \"" + interruption + "\"");
        for (const Json& c : List(t, "conditions", where)) out.Conditions.push_back(ReadCondition(c, where));
        // Without either it would fire on every update.
        if (out.Conditions.empty() && !out.HasExitTime)
            throw Refused(where + ": needs a condition or an exit time");
        return out;
    }

    AnimatorCondition ReadCondition(const Json& c, const std::string& where) {
        AnimatorCondition out;
        out.Parameter = Parameter(Text(c, "parameter", where), where, false);
        std::string mode = Text(c, "mode", where);
        AnimatorParameterType type = mOut.Parameters[out.Parameter].Type;
        bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
        // Each mode is tied to the parameter types it can test. "if" takes a bool or a trigger and
        // "ifNot" only a bool; "greater" and "less" take a float or an int, while "equals" and
        // "notEqual" take only an int. So "equals" on a float parameter falls through to the
        // refusal.
        if (mode == "if" && !numeric)
            out.Mode = AnimatorConditionMode::If;
        else if (mode == "ifNot" && type == AnimatorParameterType::Bool)
            out.Mode = AnimatorConditionMode::IfNot;
        else if (mode == "greater" && numeric)
            out.Mode = AnimatorConditionMode::Greater;
        else if (mode == "less" && numeric)
            out.Mode = AnimatorConditionMode::Less;
        else if (mode == "equals" && type == AnimatorParameterType::Int)
            out.Mode = AnimatorConditionMode::Equals;
        else if (mode == "notEqual" && type == AnimatorParameterType::Int)
            out.Mode = AnimatorConditionMode::NotEqual;
        else
            throw Refused(where + ": condition \"" + mode + "\" does not fit parameter " +
                          mOut.Parameters[out.Parameter].Name);
        // Optional in every mode; "greater" without it gets a threshold of 0.
        out.Threshold = Number(c, "threshold", 0, where);
        return out;
    }

    // Not owned: the controller has to outlive the Reader, which Parse ensures by using the Reader
    // as a temporary.
    AnimatorController& mOut;
};

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string name,
                                                                    std::string& error) {
    // Mutable only inside this function; the conversion to a pointer to const on return is what
    // keeps callers from changing it.
    auto controller = std::make_shared<AnimatorController>();
    controller->Name = std::move(name);
    try {
        Json doc = Json::parse(text.begin(), text.end());
        Reader(*controller).Read(doc);
    } catch (const Json::exception& e) {
        // Covers syntax errors and also the exceptions the JSON library itself throws while Read
        // converts values.
        error = "not JSON: " + std::string(e.what());
        return nullptr;
    } catch (const Refused& e) {
        error = e.what();
        return nullptr;
    }
    // Filled only after a successful Read, when indices are final. ReadParameter has refused equal
    // hashes, so no emplace here is dropped as a duplicate.
    for (size_t i = 0; i < controller->Parameters.size(); ++i)
        controller->mParameterIndex.emplace(controller->Parameters[i].Hash, int(i));
    return controller;
}

int AnimatorController::FindParameter(int hash) const {
    auto it = mParameterIndex.find(hash);
    return it == mParameterIndex.end() ? -1 : it->second;
}

int AnimatorController::FindState(int layer, int hash) const {
    // Checked first so that an out-of-range layer gives -1 like an unknown state, instead of
    // indexing past the end.
    if (layer < 0 || layer >= int(Layers.size())) return -1;
    const auto& states = Layers[layer].States;
    // Tests both hashes in one pass, so the hash of "Walk" and that of "Base.Walk" find the same
    // state in layer "Base". The first match wins.
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].ShortNameHash == hash || states[i].FullPathHash == hash) return int(i);
    return -1;
}

}  // namespace engine
