#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/runtime/MonoBehaviour.h"

// Runs an AnimatorController on its object. The engine steps every enabled animator once per
// frame after LateUpdate (with the tweens): its state's time advances by the frame time (game time,
// or unscaled time in UnscaledTime mode) times `speed` and the state's own speed; animation events
// passed on the way call their handlers; transitions are taken as their conditions and exit times
// allow (any-state transitions first, then the state's own, in order; a trigger is used up by the
// transition that tests it). Transitions are immediate: there is no blending between states.
//
// As on the phone, Play takes effect at the animator's next step, and enabling an animator (or
// activating its object) starts it again from the default state with default parameters. Hook and
// handler exceptions are logged and the animator goes on.
namespace engine::anim {

enum class AnimatorUpdateMode : uint8_t { Normal, UnscaledTime };

class Animator : public MonoBehaviour {
public:
    ~Animator() override;

    // The hash the game keeps for state and parameter names (stable across runs).
    static int32_t StringToHash(std::string_view name);

    // The controller to run (shared: data assets are). Behaviour instances are made for this
    // animator, parameters take their defaults and the default state starts at the next step.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }

    // ---- parameters (a name the controller lacks, or of another type, is a logged warning) ----
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t hash);
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int32_t hash) const;
    void SetInteger(std::string_view name, int32_t value);
    void SetInteger(int32_t hash, int32_t value);
    int32_t GetInteger(std::string_view name) const;
    int32_t GetInteger(int32_t hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t hash) const;
    // Whether a trigger is set and not yet used up.
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // ---- states ----
    // Goes to the state at the next step, at `normalizedTime` (no value: from the start, or going
    // on undisturbed when the state is already playing). Only layer 0 (or -1) exists. A name the
    // controller lacks is a logged warning.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool HasState(int layer, int32_t stateHash) const;
    bool IsInTransition(int layer) const { return (void)layer, false; }
    int layerCount() const { return 1; }

    float speed() const { return speed_; }
    void SetSpeed(float speed);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // The first (or every) behaviour instance of this type, over all states.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& list : behaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& list : behaviours_)
            for (const auto& b : list)
                if (auto* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    // Steps this animator now by `deltaTime` seconds (times its speed), as a frame does.
    void Advance(float deltaTime);
    // Back to the default state (entered at the next step) and default parameters.
    void Rebind();

    // Enabled animators, stepped by the frame.
    static std::vector<Animator*> ActiveAnimators();
    // Steps every enabled animator by the frame's time; the engine calls it once per frame.
    static void UpdateAll();
    // Puts UpdateAll in the frame's animator stage (engine::RegisterModules does, once).
    static void RegisterFrameStage();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Value {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    struct Pending {
        int state = -1;
        float normalizedTime = kKeepTime;
    };

    enum class Hook : uint8_t { Enter, Update, Exit };
    // A hook or handler may destroy this animator, switch it off, restart it or give it another
    // controller; after each call a step goes on only while none of that happened. Armed before
    // the step's first call out (most steps make none): from then on it keeps the controller the
    // step reads alive and watches the animator's life.
    struct Guardian {
        const Animator* self;
        const AnimatorController* controller;
        unsigned restarts;
        mutable bool armed = false;
        mutable std::shared_ptr<const AnimatorController> keep;
        mutable std::weak_ptr<void> life;
        void Arm() const {
            if (armed) return;
            armed = true;
            keep = self->controller_;
            life = self->LifeToken();
        }
        bool ok() const {
            return !life.expired() && self->controller_.get() == controller && self->restarts_ == restarts &&
                   self->isActiveAndEnabled();
        }
    };
    using Resolved = AnimatorController::Resolved;

    int ParameterIndex(std::string_view name, AnimatorControllerParameterType type, const char* op) const;
    int ParameterIndex(int32_t hash, AnimatorControllerParameterType type, const char* op) const;
    bool ConditionsHold(const Resolved& r, const Resolved::Transition& t) const;
    void ConsumeTriggers(const Resolved& r, const Resolved::Transition& t);
    AnimatorStateInfo InfoOf(int state) const;
    void ResetParameters();
    // A step that only moves the clock, when nothing else can happen in it (see Advance); false,
    // having changed nothing, otherwise.
    bool StepQuietly(const Resolved& r, float deltaTime);
    // The rest of a step (Advance).
    void Step(const Resolved& r, float deltaTime);
    // What the events of that name were last sent to on this object (see AnimationEvents).
    AnimationEvents::Receivers& ReceiversOf(const std::string& name);
    // Each answers false when the step must stop (see Guardian).
    bool RunHooks(int state, Hook hook, const Guardian& g);
    bool Enter(int state, float atTime, const Guardian& g);
    bool Exit(const Guardian& g);
    // No event mark lies in the step's span, by what the last step found (and then that span
    // counts as scanned); FireEvents scans otherwise.
    bool EventsQuiet(const Resolved& r, const AnimatorState& s, float from, float to, bool includeFrom);
    bool FireEvents(const Resolved& r, const AnimatorState& s, float from, float to, bool includeFrom,
                    const Guardian& g);
    bool ScanEvents(const AnimatorState& s, float from, float to, bool includeFrom, const Guardian& g);
    // The earliest exit-time transition of the current state whose conditions hold, at a state
    // time within [time_, limit] (the start counts only when the state has just begun).
    const Resolved::Transition* NextExitTransition(const Resolved& r, const AnimatorState& s, float limit,
                                                   float& at) const;
    const Resolved::Transition* ImmediateTransition(const Resolved& r) const;

    // A parameter's value, for writing: each write counts as a change (see calm_).
    Value& Write(int index) {
        ++valuesVersion_;
        return values_[static_cast<size_t>(index)];
    }

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    uint64_t valuesVersion_ = 0;  // counts writes of values_
    std::vector<int32_t> parameterHashes_;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;
    std::vector<AnimationEvents::Receivers> receivers_;  // one for each event name sent
    int current_ = -1;
    const AnimatorState* state_ = nullptr;  // the current state's record (set as it is entered)
    float time_ = 0.0f;                     // seconds into the current state (loops included)
    bool fresh_ = false;                    // the current state began at time_ and nothing has played since
    bool started_ = false;                  // the default state has been entered since the last (re)start
    bool running_ = false;                  // between OnEnable and OnDisable: active and enabled
    unsigned restarts_ = 0;                 // Rebind count
    std::optional<Pending> pending_;
    // What the last steps found, so that a step where nothing it depends on changed does not
    // work it out again. Each holds only while its key matches (the controller's resolved form
    // included, which building calls replace).
    struct Calm {  // no transition on conditions alone holds in this state with these values
        const Resolved* resolved = nullptr;
        int state = -1;
        uint64_t version = 0;
        bool still = false;  // and the state has neither an exit-time transition nor behaviours
    } calm_;
    struct NextEvent {  // the state's first event mark after `from` is at `at`
        const Resolved* resolved = nullptr;
        const AnimatorState* state = nullptr;
        float length = 0.0f;
        bool loop = false;
        const AnimationEvent* events = nullptr;
        size_t count = 0;
        float from = 0.0f;
        float at = 0.0f;
    } nextEvent_;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
};

}  // namespace engine::anim
