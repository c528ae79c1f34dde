#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvent.h"
#include "engine/storage/Resources.h"

// The state machine an Animator runs, built in code or read from a data asset. One layer: named
// states (length in seconds, loop, speed, animation events, state behaviours), parameters
// (trigger, bool, int, float), transitions from a state or from any state, each with conditions
// and an optional exit time. Shared by every animator that uses it; the animators keep their own
// parameter values and behaviour instances.
//
// Data form (data/<path>.json, loaded with Resources::Load<engine::anim::AnimatorController>):
//   {"defaultState": "Idle",
//    "parameters": [{"name": "open", "type": "Trigger"}, {"name": "speed", "type": "Float", "default": 1}],
//    "states": [{"name": "Idle", "length": 1, "loop": true, "speed": 1,
//                "events": [{"time": 0.5, "function": "OnStep", "int": 2}],
//                "behaviours": ["NavItemOpenLink"]}],
//    "transitions": [{"from": "Idle", "to": "Open", "hasExitTime": false, "exitTime": 1,
//                     "conditions": [{"parameter": "open", "mode": "If"}]},
//                    {"from": "Any", "to": "Closed", "canTransitionToSelf": false, "conditions": [...]}]}
// Parameter types: "Trigger", "Bool", "Int", "Float". Condition modes: "If", "IfNot",
// "Greater", "Less", "Equals", "NotEqual". An event argument is "int", "float" or "string".
namespace engine::anim {

class StateMachineBehaviour;

enum class AnimatorControllerParameterType : uint8_t { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode : uint8_t {
    If,        // bool true or trigger set
    IfNot,     // bool false
    Greater,   // int or float above the threshold
    Less,      // int or float below the threshold
    Equals,    // int equal to the threshold
    NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorStateTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    // With an exit time the transition waits until the state's normalised time reaches it (below
    // 1: at that point of every loop); without one it is taken as soon as its conditions hold.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of the state's motion; 0: over as soon as it starts
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimationEvent> events;  // by time (seconds within the motion)
    std::deque<AnimatorStateTransition> transitions;
    // Each animator makes its own behaviour instances from these.
    std::vector<std::function<std::unique_ptr<StateMachineBehaviour>()>> behaviours;
};

class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // ---- building (ArgumentException for an empty or repeated name, a missing state) ----
    // References answered stay valid while the controller lives.
    // The first state added is the default one unless SetDefaultState says otherwise.
    AnimatorState& AddState(std::string name, float length = 1.0f, bool loop = false);
    void SetDefaultState(std::string_view name);
    void AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorControllerParameter& AddParameter(AnimatorControllerParameter parameter);
    AnimatorStateTransition& AddTransition(std::string_view from, std::string to);
    AnimatorStateTransition& AddAnyStateTransition(std::string to);
    // An event that calls its handler at its time (seconds) of the state; events sharing a time
    // run in the order they were added.
    void AddEvent(std::string_view state, AnimationEvent event);
    void AddEvent(std::string_view state, float time, std::string function);
    template <class T>
    void AddStateBehaviour(std::string_view state) {
        RequireState(state).behaviours.push_back([] { return std::make_unique<T>(); });
    }

    // ---- reading ----
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorStateTransition>& anyStateTransitions() const { return anyState_; }
    int defaultStateIndex() const { return defaultState_; }
    // -1 when there is no such state or parameter.
    int FindState(std::string_view name) const;
    int FindStateByHash(int32_t hash) const;
    int FindParameter(std::string_view name) const;
    // After building: the target of every transition exists and every condition names a
    // parameter of a type its mode can test (ArgumentException otherwise).
    void Validate() const;

    // What an animator's step reads instead of looking names up: each transition's target state
    // and each condition's parameter as indices (-1 when missing), any-state transitions and each
    // state's own in order, and which states have a transition with an exit time to wait for.
    // Made at the first call after the controller last changed through the building calls above,
    // so a transition's target, conditions and exit time are set before an animator first steps
    // with the controller.
    struct Resolved {
        struct Transition {
            const AnimatorStateTransition* transition;
            int to;
            uint32_t firstCondition;  // its conditions' parameters start there in `parameters`
        };
        std::vector<int> parameters;
        std::vector<Transition> anyState;
        std::vector<std::vector<Transition>> own;
        std::vector<bool> exitTimed;  // by state
    };
    const Resolved& resolved() const {
        if (!resolved_.value) resolved_.value = Resolve();
        return *resolved_.value;
    }

    // Reads the data form above. ArgumentException, naming what is wrong, for a document that does
    // not describe a valid controller (unknown type or mode, missing state, repeated name, unknown
    // behaviour name).
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::ordered_json& document,
                                                        std::string name = {});

private:
    // Made again after any change; a copy of the controller makes its own. One made before a
    // change is kept until the controller goes: a step that changed it from a hook may still be
    // reading it.
    struct ResolvedCache {
        ResolvedCache() = default;
        ResolvedCache(const ResolvedCache&) {}
        ResolvedCache& operator=(const ResolvedCache&) {
            Drop();
            return *this;
        }
        void Drop() {
            if (value) retired.push_back(std::move(value));
        }
        std::unique_ptr<const Resolved> value;
        std::vector<std::unique_ptr<const Resolved>> retired;
    };

    AnimatorState& RequireState(std::string_view name);
    std::unique_ptr<const Resolved> Resolve() const;
    void Changed() { resolved_.Drop(); }

    std::string name_;
    std::deque<AnimatorState> states_;
    std::vector<int32_t> stateHashes_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::deque<AnimatorStateTransition> anyState_;
    int defaultState_ = -1;
    mutable ResolvedCache resolved_;
};

}  // namespace engine::anim

namespace engine {

// Resources::Load<anim::AnimatorController>("Animators/Popup") reads data/Animators/Popup.json;
// a document that is not a valid controller is logged with its path and answers null.
template <>
struct AssetLoader<anim::AnimatorController> {
    static std::vector<std::string> Extensions() { return {".json"}; }
    static std::shared_ptr<anim::AnimatorController> Load(const std::string& path);
};

}  // namespace engine
