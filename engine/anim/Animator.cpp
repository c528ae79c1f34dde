/*
 * Plays the states of a shared controller on one game object: a clock runs through the current
 * state, raises its event marks, calls its behaviours and follows transitions as parameters
 * change. UpdateAll hands each listed animator to Advance, which tries StepQuietly first and falls
 * back on Step when something may happen. Setters and Play just record values and wishes; the next
 * step acts on them. Behaviours and event handlers can change the animator in mid-step, so Step
 * carries a Guardian and returns as soon as a call reports it broken. Two memories, calm_ and
 * nextEvent_, let quiet steps skip the tests and scans, and Rebind clears both.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/anim/AnimationEvent.h"
#include "engine/base/Debug.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UpdateList.h"

namespace engine::anim {

namespace {

// Exit-time transitions within one step, so a chain of empty states cannot spin for ever.
constexpr int kMaxTransitionsPerStep = 8;
// Loops of a looping state whose events one step may raise (a tiny state in a long frame).
constexpr float kMaxEventLoopsPerStep = 16.0f;

// floor() of a clock's loops, which are never below zero: a cut to an integer below 2^23, where
// every float is whole already.
float WholeLoops(float x) { return x < 8388608.0f ? static_cast<float>(static_cast<int32_t>(x)) : x; }

// The first event mark of a state after `after` seconds into it (loops included), by the same
// sums as the events' scan; -infinity where stepping a few loops cannot tell (the scan runs then).
float FirstMarkAfter(const AnimatorState& s, float after) {
    // Infinity means no mark lies ahead. Minus infinity is below any time a step can reach, so
    // EventsQuiet cannot pass and the marks are scanned.
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const float length = s.length;
    // A state of no length raises its events only on the step that enters it, which always scans.
    if (length <= 0.0f) return kNever;
    float first = kNever;
    // Without looping each mark has one time, and one beyond the end counts at the end: with
    // length 2 and marks at 0.5 and 3, the answer after 0.5 is 2.
    if (!s.loop) {
        for (const auto& e : s.events)
            if (const float t = std::min(e.time, length); t > after) first = std::min(first, t);
        return first;
    }
    const float loop = WholeLoops(after / length);
    if (!(loop < 8388608.0f)) return -kNever;
    // With length 2, a mark at 0.5 and after = 5, the loop is 2: 0.5 + 4 = 4.5 is past already, so
    // the next try gives 6.5. Up to three loops are tried, because the rounded division may land
    // one loop off.
    for (const auto& e : s.events) {
        const float mark = std::min(e.time, length);
        float t = -kNever;
        for (float k = loop; k <= loop + 2.0f && !(t > after); k += 1.0f) t = mark + k * length;
        if (!(t > after)) return -kNever;
        first = std::min(first, t);
    }
    return first;
}

// Built at its first use, so it does not depend on the order in which files set up their statics.
UpdateList<Animator>& Active() {
    static UpdateList<Animator> list;
    return list;
}

const char* TypeName(AnimatorControllerParameterType type) {
    switch (type) {
        case AnimatorControllerParameterType::Float:
            return "Float";
        case AnimatorControllerParameterType::Int:
            return "Int";
        case AnimatorControllerParameterType::Bool:
            return "Bool";
        case AnimatorControllerParameterType::Trigger:
            return "Trigger";
    }
    // Reached just by a value that none of the cases names.
    return "?";
}

}  // namespace

// Makes UpdateAll the engine's work for the Animators stage; nothing else here calls it.
void Animator::RegisterFrameStage() {
    Engine::AddFrameStage(FrameStage::Animators, engine::QualifiedTypeName<engine::anim::Animator>(),
                          [] { Animator::UpdateAll(); });
}

// The list hands out plain pointers, so an animator destroyed while still listed would be stepped
// after its end.
Animator::~Animator() { Active().Remove(this); }

int32_t Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a: cheap, and the same in every run
    // Read as unsigned: a signed char of 0x80 or more would be sign-extended and change the upper
    // bits too, giving other hashes on other platforms.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hashes with the top bit set come out negative: the text "a" gives 0xE40C292C, which is
    // -468965076.
    return static_cast<int32_t>(h);
}

// State "Idle" answers to "Idle" and to "Base Layer.Idle". An info without a name matches nothing,
// not even an empty text. The sizes are compared first, which keeps both substr calls within the
// text.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    if (name.empty()) return false;
    if (stateName == name) return true;
    constexpr std::string_view kLayer = "Base Layer.";
    return stateName.size() == kLayer.size() + name.size() && stateName.substr(0, kLayer.size()) == kLayer &&
           stateName.substr(kLayer.size()) == name;
}

// Keeps behaviours_ in step with the controller's states and parameterHashes_ with its parameters,
// index by index. Rebind comes last because it reads the new controller; a null controller leaves
// all the lists empty.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    behaviours_.clear();
    receivers_.clear();
    parameterHashes_.clear();
    if (controller_) {
        for (const auto& state : controller_->states()) {
            // Added even for a state without behaviours, or the lists after it would belong to the
            // wrong states.
            auto& list = behaviours_.emplace_back();
            for (const auto& factory : state.behaviours)
                if (auto b = factory()) list.push_back(std::move(b));
        }
        for (const auto& p : controller_->parameters()) parameterHashes_.push_back(StringToHash(p.name));
    }
    Rebind();
}

// Goes back to a start that has not happened yet: current_ already names the default state, but
// the first Step enters it and runs its hooks. A Play still waiting is dropped, as its index may
// belong to another controller. The raised restarts_ differs from the count that a running Step
// gave its Guardian.
void Animator::Rebind() {
    ++restarts_;
    ResetParameters();
    current_ = controller_ ? controller_->defaultStateIndex() : -1;
    state_ = nullptr;
    time_ = 0.0f;
    fresh_ = false;
    started_ = false;
    pending_.reset();
    // Both memories hold addresses inside the controller's data. A new controller could lie at the
    // same addresses, so comparing them later would not be enough.
    calm_ = {};
    nextEvent_ = {};
}

// One value per parameter in the controller's order, so an index from FindParameter fits both
// lists. The new version makes calm_ stale, and conditions are tested again.
void Animator::ResetParameters() {
    ++valuesVersion_;
    values_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters())
        values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// Each enabling starts over: parameters return to their defaults, so what was set while the
// animator was disabled is lost.
void Animator::OnEnable() {
    running_ = true;
    Rebind();
    Active().Add(this);
}

void Animator::OnDisable() {
    running_ = false;
    Active().Remove(this);
}

std::vector<Animator*> Animator::ActiveAnimators() { return Active().Items(); }

void Animator::UpdateAll() {
    // Both times are read once before the pass, so a handler that changes the time scale does not
    // give later animators another step.
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    Active().ForEach([&](Animator* a) {
        if (!a->controller_) return;
        const float dt = a->updateMode_ == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled;
        // An exception from one animator ends its own step, and the others still get theirs.
        Guard([&] { a->Advance(dt); }, a);
    });
}

void Animator::SetSpeed(float speed) {
    // Playing backwards is not supported: a negative speed holds the animator still.
    speed_ = std::isfinite(speed) ? std::max(0.0f, speed) : 0.0f;
}

// ---- parameters ----

int Animator::ParameterIndex(std::string_view name, AnimatorControllerParameterType type,
                             const char* op) const {
    // Answers the index into values_, or -1 after a warning when there is no controller, no such
    // name or another type. The callers' check for a negative index is what keeps them off
    // values_.
    int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        Debug::LogWarning("Parameter '" + std::string(name) + "' does not exist.", this);
        return -1;
    }
    const auto actual = controller_->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        Debug::LogWarning(std::string(op) + ": parameter '" + std::string(name) + "' is a " +
                              TypeName(actual) + ", not a " + TypeName(type) + ".",
                          this);
        return -1;
    }
    return index;
}

int Animator::ParameterIndex(int32_t hash, AnimatorControllerParameterType type, const char* op) const {
    // If two names share a hash, the first parameter wins. The search ends in the lookup by name,
    // so type errors read the same either way. Without a controller the list is empty and
    // controller_ is not touched.
    for (size_t i = 0; i < parameterHashes_.size(); ++i)
        if (parameterHashes_[i] == hash) return ParameterIndex(controller_->parameters()[i].name, type, op);
    Debug::LogWarning("Parameter with hash " + std::to_string(hash) + " does not exist.", this);
    return -1;
}

// Each use writes two setters, by name and by hash, and #Name puts the setter's own name in the
// warning. A failed lookup changes nothing.
#define ENGINE_ANIM_SETTER(Name, Field, Type, ParamType, Arg)                            \
    void Animator::Name(std::string_view name, Arg value) {                              \
        int i = ParameterIndex(name, AnimatorControllerParameterType::ParamType, #Name); \
        if (i >= 0) Write(i).Field = value;                                              \
    }                                                                                    \
    void Animator::Name(int32_t hash, Arg value) {                                       \
        int i = ParameterIndex(hash, AnimatorControllerParameterType::ParamType, #Name); \
        if (i >= 0) Write(i).Field = value;                                              \
    }
// A failed lookup answers the type's zero: false, 0 or 0.0f.
#define ENGINE_ANIM_GETTER(Name, Field, Type, ParamType)                                 \
    Type Animator::Name(std::string_view name) const {                                   \
        int i = ParameterIndex(name, AnimatorControllerParameterType::ParamType, #Name); \
        return i >= 0 ? values_[static_cast<size_t>(i)].Field : Type{};                  \
    }                                                                                    \
    Type Animator::Name(int32_t hash) const {                                            \
        int i = ParameterIndex(hash, AnimatorControllerParameterType::ParamType, #Name); \
        return i >= 0 ? values_[static_cast<size_t>(i)].Field : Type{};                  \
    }

// The field i and the local index i do not clash: SetInteger becomes Write(i).i = value.
ENGINE_ANIM_SETTER(SetBool, b, bool, Bool, bool)
ENGINE_ANIM_GETTER(GetBool, b, bool, Bool)
ENGINE_ANIM_SETTER(SetInteger, i, int32_t, Int, int32_t)
ENGINE_ANIM_GETTER(GetInteger, i, int32_t, Int)
ENGINE_ANIM_SETTER(SetFloat, f, float, Float, float)
ENGINE_ANIM_GETTER(GetFloat, f, float, Float)

#undef ENGINE_ANIM_SETTER
#undef ENGINE_ANIM_GETTER

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that tests it is taken, or it or all the parameters
    // are reset. Setting it twice before that counts once.
    int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger, "SetTrigger");
    if (i >= 0) Write(i).b = true;
}
void Animator::SetTrigger(int32_t hash) {
    int i = ParameterIndex(hash, AnimatorControllerParameterType::Trigger, "SetTrigger");
    if (i >= 0) Write(i).b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger, "ResetTrigger");
    if (i >= 0) Write(i).b = false;
}
void Animator::ResetTrigger(int32_t hash) {
    int i = ParameterIndex(hash, AnimatorControllerParameterType::Trigger, "ResetTrigger");
    if (i >= 0) Write(i).b = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorControllerParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && values_[static_cast<size_t>(i)].b;
}

// Asks without a warning and whatever the type, so it suits a check before a setter.
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- states ----

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Enters nothing by itself: the next Step does, and of several calls before it the last wins.
    // Negative layers pass as the one layer there is; those above 0 are refused. normalizedTime
    // counts in lengths of the state, so 0.5 of a 2 second state starts at 1 second.
    int state = controller_ ? controller_->FindState(stateName) : -1;
    if (state < 0) {
        Debug::LogWarning("Animator.Play: state '" + std::string(stateName) + "' could not be found.", this);
        return;
    }
    if (layer > 0) {
        Debug::LogWarning("Animator.Play: there is no layer " + std::to_string(layer) + ".", this);
        return;
    }
    pending_ = Pending{state, normalizedTime};
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    int state = controller_ ? controller_->FindStateByHash(stateHash) : -1;
    if (state < 0) {
        Debug::LogWarning("Animator.Play: no state has the hash " + std::to_string(stateHash) + ".", this);
        return;
    }
    if (layer > 0) {
        Debug::LogWarning("Animator.Play: there is no layer " + std::to_string(layer) + ".", this);
        return;
    }
    pending_ = Pending{state, normalizedTime};
}

// Unlike Play, this accepts layer 0 alone, and it gives no warning.
bool Animator::HasState(int layer, int32_t stateHash) const {
    return layer == 0 && controller_ && controller_->FindStateByHash(stateHash) >= 0;
}

// Reads time_, the clock of the current state, so it is right for that state alone. Enter
// therefore sets current_ before its hooks, and Exit runs before current_ changes.
AnimatorStateInfo Animator::InfoOf(int state) const {
    AnimatorStateInfo info;
    if (!controller_ || state < 0) return info;
    const AnimatorState& s = controller_->states()[static_cast<size_t>(state)];
    info.name = s.name;
    info.shortNameHash = StringToHash(s.name);
    info.fullPathHash = StringToHash("Base Layer." + s.name);
    info.length = s.length;
    info.loop = s.loop;
    info.speed = s.speed;
    // Whole loops are counted in: 5 seconds into a 2 second state is 2.5. A state of no length
    // reads as finished.
    info.normalizedTime = s.length > 0.0f ? time_ / s.length : 1.0f;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer != 0) {
        Debug::LogWarning("GetCurrentAnimatorStateInfo: there is no layer " + std::to_string(layer) + ".",
                          this);
        return {};
    }
    // Before the first step this already tells of the default state, at time 0.
    return InfoOf(current_);
}

// ---- stepping ----

bool Animator::ConditionsHold(const Resolved& r, const Resolved::Transition& t) const {
    // All conditions must hold, and an empty list holds. That suits exit-time transitions, which
    // may wait for time alone; ImmediateTransition rules out empty lists itself.
    const auto& conditions = t.transition->conditions;
    for (size_t k = 0; k < conditions.size(); ++k) {
        const AnimatorCondition& c = conditions[k];
        // The parameter indices of all transitions lie in one list, and this transition's run
        // starts at firstCondition. A condition with a negative index fails, and the transition
        // with it.
        const int p = r.parameters[t.firstCondition + k];
        if (p < 0) return false;
        const Value& v = values_[static_cast<size_t>(p)];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
            case AnimatorConditionMode::Less: {
                const auto type = controller_->parameters()[static_cast<size_t>(p)].type;
                const float number =
                    type == AnimatorControllerParameterType::Int ? static_cast<float>(v.i) : v.f;
                ok = c.mode == AnimatorConditionMode::Greater ? number > c.threshold : number < c.threshold;
                break;
            }
            case AnimatorConditionMode::Equals:
                // The threshold is cut towards zero, so 2.9 tests for 2.
                ok = v.i == static_cast<int32_t>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int32_t>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears just the triggers that the taken transition tests; others keep waiting. It runs before
// the Exit and Enter hooks, so a trigger set inside a hook is kept for a later transition.
void Animator::ConsumeTriggers(const Resolved& r, const Resolved::Transition& t) {
    for (size_t k = 0; k < t.transition->conditions.size(); ++k) {
        const int p = r.parameters[t.firstCondition + k];
        if (p >= 0 && controller_->parameters()[static_cast<size_t>(p)].type ==
                          AnimatorControllerParameterType::Trigger)
            Write(p).b = false;
    }
}

const AnimatorController::Resolved::Transition* Animator::ImmediateTransition(const Resolved& r) const {
    // A transition with neither conditions nor exit time would fire every step: it is ignored.
    for (const auto& rt : r.anyState) {
        const AnimatorStateTransition& t = *rt.transition;
        if (t.hasExitTime || t.conditions.empty() || !ConditionsHold(r, rt)) continue;
        // Without this, an any-state transition on a bool that stays true would restart its own
        // target step after step.
        if (!t.canTransitionToSelf && rt.to == current_) continue;
        return &rt;
    }
    // The state's own transitions come after those from any state, and within each list the first
    // that holds wins.
    for (const auto& rt : r.own[static_cast<size_t>(current_)]) {
        const AnimatorStateTransition& t = *rt.transition;
        if (!t.hasExitTime && !t.conditions.empty() && ConditionsHold(r, rt)) return &rt;
    }
    return nullptr;
}

const AnimatorController::Resolved::Transition* Animator::NextExitTransition(const Resolved& r,
                                                                             const AnimatorState& s,
                                                                             float limit, float& at) const {
    // Looks for the earliest exit point from time_ up to and including limit. On a tie the one
    // considered first stays, so any-state transitions go before the state's own. The out value at
    // is written just when a transition is found.
    const float length = s.length;
    const Resolved::Transition* best = nullptr;
    auto consider = [&](const Resolved::Transition& rt, bool any) {
        const AnimatorStateTransition& t = *rt.transition;
        if (!t.hasExitTime || !ConditionsHold(r, rt)) return;
        if (any && !t.canTransitionToSelf && rt.to == current_) return;
        float point;
        if (length <= 0.0f) {
            point = time_;
        } else if (t.exitTime < 1.0f) {
            // The exit point of every loop: (k + exitTime) * length.
            const float x = time_ / length - t.exitTime;
            // With length 2, exitTime 0.75 and time 1.6, k is 0 and the point 1.5 has passed, so
            // the next is 3.5. At time 1.0, x is -0.25 and k is -1, which a cut towards zero would
            // miss; the step to the next loop then gives 1.5. A point exactly at time_ counts only
            // in a state just entered, since the last step already covered it.
            float k = std::floor(x);
            point = (k + t.exitTime) * length;
            if (point < time_ || (!fresh_ && point <= time_)) point = (k + 1.0f + t.exitTime) * length;
        } else {
            // Past an exit point of 1 or more the transition waits only for its conditions.
            point = std::max(t.exitTime * length, time_);
        }
        if (point > limit) return;
        if (best == nullptr || point < at) {
            best = &rt;
            at = point;
        }
    };
    for (const auto& rt : r.anyState) consider(rt, true);
    for (const auto& rt : r.own[static_cast<size_t>(current_)]) consider(rt, false);
    return best;
}

// Answers false once a behaviour's call has broken what g watches. The step must then end at once,
// because the state, the controller or the animator itself may no longer be what it was.
bool Animator::RunHooks(int state, Hook hook, const Guardian& g) {
    if (state < 0 || static_cast<size_t>(state) >= behaviours_.size() ||
        behaviours_[static_cast<size_t>(state)].empty())
        return true;
    // Armed before the first call that may run outside code, as ScanEvents does too.
    g.Arm();
    // Taken once, so all behaviours of the state get the same picture even if one of them changes
    // the animator.
    const AnimatorStateInfo info = InfoOf(state);
    auto& list = behaviours_[static_cast<size_t>(state)];
    for (size_t i = 0; i < list.size(); ++i) {
        StateMachineBehaviour* b = list[i].get();
        Guard(
            [&] {
                switch (hook) {
                    case Hook::Enter:
                        b->OnStateEnter(*this, info, 0);
                        break;
                    case Hook::Update:
                        b->OnStateUpdate(*this, info, 0);
                        break;
                    case Hook::Exit:
                        b->OnStateExit(*this, info, 0);
                        break;
                }
            },
            this);
        // Has to come before the loop looks at list again, which the call may have replaced.
        if (!g.ok()) return false;
    }
    return true;
}

// The new state is in place before its hooks run, so they see it as current. fresh_ makes marks
// and exit points lying exactly at atTime count, which would otherwise be taken as passed.
bool Animator::Enter(int state, float atTime, const Guardian& g) {
    current_ = state;
    state_ = &controller_->states()[static_cast<size_t>(state)];
    time_ = atTime;
    fresh_ = true;
    return RunHooks(state, Hook::Enter, g);
}

// Must run before Enter, while current_ and time_ still describe the state being left.
bool Animator::Exit(const Guardian& g) { return RunHooks(current_, Hook::Exit, g); }

// Tells without a scan that no mark lies in the step, and moves the remembered start along. If the
// last scan ended at 0.5 with the next mark at 1.2, a step to 0.9 is quiet; the one from 0.9 to
// 1.2 is not, as a mark at the step's end belongs to it.
inline bool Animator::EventsQuiet(const Resolved& r, const AnimatorState& s, float from, float to,
                                  bool includeFrom) {
    if (s.events.empty()) return true;
    NextEvent& n = nextEvent_;
    // The memory holds only if this step starts exactly where the last one ended, in the same
    // state with the same length, looping and event list. On false nothing has been changed.
    if (includeFrom || from != n.from || !(to < n.at) || n.resolved != &r || n.state != &s ||
        n.length != s.length || n.loop != s.loop || n.events != s.events.data() || n.count != s.events.size())
        return false;
    // No mark in (from, to]; the first one after `to` is still n.at.
    n.from = to;
    return true;
}

bool Animator::FireEvents(const Resolved& r, const AnimatorState& s, float from, float to, bool includeFrom,
                          const Guardian& g) {
    if (s.events.empty()) return true;
    NextEvent& n = nextEvent_;
    // Forgotten before the handlers run, so a scan that is cut short leaves no old mark behind.
    n.resolved = nullptr;
    if (!ScanEvents(s, from, to, includeFrom, g)) return false;
    n = {&r, &s, s.length, s.loop, s.events.data(), s.events.size(), to, FirstMarkAfter(s, to)};
    return true;
}

AnimationEvents::Receivers& Animator::ReceiversOf(const std::string& name) {
    for (auto& r : receivers_)
        if (r.name() == name) return r;
    // A new entry has found nothing yet, so the first Send through it looks up the receivers and
    // gives it its name.
    return receivers_.emplace_back();
}

bool Animator::ScanEvents(const AnimatorState& s, float from, float to, bool includeFrom, const Guardian& g) {
    const float length = s.length;
    auto fire = [&](const AnimationEvent& e) {
        g.Arm();
        AnimationEvents::Send(gameObject(), e, s.name, ReceiversOf(e.functionName));
        return g.ok();
    };
    // The start is left out and the end included, so a mark on the border of two steps fires once.
    // The step that enters a state also takes its start.
    auto inside = [&](float t) { return (t > from || (includeFrom && t == from)) && t <= to; };
    if (length <= 0.0f) {
        // With no length there is no time to pass, so the events fire together, once, on entering.
        if (!includeFrom) return true;
        for (const auto& e : s.events)
            if (!fire(e)) return false;
        return true;
    }
    if (!s.loop) {
        for (const auto& e : s.events)
            if (inside(std::min(e.time, length)) && !fire(e)) return false;
        return true;
    }
    const float lastLoop = WholeLoops(to / length);
    // After a very long step just the last loops are scanned: with length 0.125 and a step from 0
    // to 5, lastLoop is 40 and firstLoop 24, so marks of the loops before are dropped.
    const float firstLoop = std::max(WholeLoops(from / length), lastLoop - kMaxEventLoopsPerStep);
    // Counted as an integer: past 2^24 loops a float clock's loop + 1 is the same loop.
    const auto loops = static_cast<int>(lastLoop - firstLoop);
    for (int i = 0; i <= loops; ++i) {
        const float k = firstLoop + static_cast<float>(i);
        // Within a loop the events fire in the order of the list, which is not sorted here by
        // time.
        for (const auto& e : s.events) {
            if (inside(std::min(e.time, length) + k * length) && !fire(e)) return false;
        }
    }
    return true;
}

// Most steps of most animators: the state has begun, nothing asked for another, no transition on
// conditions held last time and nothing they test has changed since, the state has no exit-time
// transition nor behaviours, and no event mark lies ahead within the step. The same sums as
// Step's for that case.
inline bool Animator::StepQuietly(const Resolved& r, float deltaTime) {
    // Any doubt answers false before a member is changed, so Step can do the whole step from the
    // same start.
    if (!started_ || pending_ || !calm_.still || calm_.resolved != &r || calm_.state != current_ ||
        calm_.version != valuesVersion_)
        return false;
    const AnimatorState& s = *state_;
    const float rate = s.speed > 0.0f ? s.speed : 0.0f;
    const float limit = time_ + deltaTime * speed_ * rate;
    if (!EventsQuiet(r, s, time_, limit, fresh_)) return false;
    fresh_ = false;
    time_ = limit;
    return true;
}

void Animator::Advance(float deltaTime) {
    // Between OnEnable and OnDisable it is active and enabled, without a look at its objects.
    if (!controller_ || controller_->states().empty() || !(running_ || isActiveAndEnabled())) return;
    // A time that is negative or not finite would spoil the clock for all later steps, so such a
    // step is skipped.
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) return;
    const Resolved& resolved = controller_->resolved();
    if (!StepQuietly(resolved, deltaTime)) Step(resolved, deltaTime);
}

void Animator::Step(const Resolved& resolved, float deltaTime) {
    // Made before any hook can run, so it holds the controller and restart count that this step
    // began with.
    const Guardian g{this, controller_.get(), restarts_, false, nullptr, {}};

    if (!started_) {
        started_ = true;
        int first = controller_->defaultStateIndex();
        float at = 0.0f;
        // A Play before the first step replaces the default state, which is then never entered.
        // kKeepTime has no time to keep here and starts at 0.
        if (pending_) {
            first = pending_->state;
            if (pending_->normalizedTime != kKeepTime)
                at = std::max(0.0f, pending_->normalizedTime) *
                     controller_->states()[static_cast<size_t>(first)].length;
            pending_.reset();
        }
        if (!Enter(first, at, g)) return;
    }
    // Also catches a Play made by the Enter hooks just above, within the same step.
    if (pending_) {
        const Pending p = *pending_;
        // Cleared before the hooks, so a Play made inside them is kept for the next step.
        pending_.reset();
        // Asking for the current state with kKeepTime lets it run on; with a time it leaves and
        // enters again. Another state with kKeepTime starts at 0.
        if (p.state != current_ || p.normalizedTime != kKeepTime) {
            const float nt = p.normalizedTime == kKeepTime ? 0.0f : std::max(0.0f, p.normalizedTime);
            if (!Exit(g)) return;
            if (!Enter(p.state, nt * controller_->states()[static_cast<size_t>(p.state)].length, g)) return;
        }
    }

    float real = deltaTime * speed_;  // seconds left to play this step, before the state's speed
    bool tookImmediate = false;
    for (int transitions = 0;;) {
        const bool calm =
            calm_.resolved == &resolved && calm_.state == current_ && calm_.version == valuesVersion_;
        if (!tookImmediate && !calm) {
            // One transition on conditions alone per step, as the phone's animator takes.
            if (const Resolved::Transition* t = ImmediateTransition(resolved)) {
                tookImmediate = true;
                const int to = t->to;
                ConsumeTriggers(resolved, *t);
                // The time left is not reduced, so the new state plays the full remainder of this
                // step.
                if (!Exit(g) || !Enter(to, 0.0f, g)) return;
                continue;
            }
            const auto at = static_cast<size_t>(current_);
            // Noted once no transition on conditions was found. The last member lets StepQuietly
            // take over, which it may not do where exit times or behaviours need a look at each
            // step.
            calm_ = {&resolved, current_, valuesVersion_,
                     !resolved.exitTimed[at] && (at >= behaviours_.size() || behaviours_[at].empty())};
        }
        const AnimatorState& s = *state_;
        const float rate = s.speed > 0.0f ? s.speed : 0.0f;
        const float limit = time_ + real * rate;
        float at = 0.0f;
        // After the eighth exit-time transition the state reached plays out the rest of the step,
        // even past its own exit points.
        const Resolved::Transition* t = transitions < kMaxTransitionsPerStep && resolved.exitTimed[current_]
                                            ? NextExitTransition(resolved, s, limit, at)
                                            : nullptr;
        if (t != nullptr) {
            ++transitions;
            // Marks up to the exit point, including one exactly on it, fire before the state is
            // left.
            if (!EventsQuiet(resolved, s, time_, at, fresh_) &&
                !FireEvents(resolved, s, time_, at, fresh_, g))
                return;
            // Turns the state's time back into seconds of the step: with 0.8 left, rate 2 and the
            // exit 1 second ahead, 0.5 is used and 0.3 goes to the next state. The max catches a
            // rounding below zero.
            if (rate > 0.0f) real = std::max(0.0f, real - (at - time_) / rate);
            time_ = at;
            const int to = t->to;
            ConsumeTriggers(resolved, *t);
            if (!Exit(g) || !Enter(to, 0.0f, g)) return;
            continue;
        }
        // Remembered for the scan, which still has to take marks at the entry time, and cleared so
        // the next step does not count them again.
        const bool wasFresh = fresh_;
        fresh_ = false;
        if (!EventsQuiet(resolved, s, time_, limit, wasFresh) &&
            !FireEvents(resolved, s, time_, limit, wasFresh, g))
            return;
        // Set after the events, so a handler that asks for the state info reads the clock from
        // before this stretch.
        time_ = limit;
        break;
    }
    // Update runs once a step, for the state the step ends in; states passed through on the way
    // get just Enter and Exit. Its answer is not needed, as nothing follows.
    if (static_cast<size_t>(current_) < behaviours_.size() &&
        !behaviours_[static_cast<size_t>(current_)].empty())
        RunHooks(current_, Hook::Update, g);
}

}  // namespace engine::anim
