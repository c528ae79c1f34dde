/*
 * Builds the state graph that an Animator runs, either through the Add calls or from a JSON
 * document, and refuses bad input with an ArgumentException that names the controller. States and
 * parameters are checked as they are added, while transition targets and conditions stay plain
 * names until Validate looks them up, so they may refer to things added later. Resolve then turns
 * those names into indexes, so that a step need not compare strings. FromJson drives the Add calls
 * in the order they depend on and ends with Validate. The asset loader at the end turns a refusal
 * into a logged message and a null result.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Exceptions.h"

namespace engine::anim {

namespace {

using Json = nlohmann::ordered_json;

// Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "'" + std::string(s) when optimising.
std::string Quoted(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out += '\'';
    out += s;
    out += '\'';
    return out;
}

// Whether a condition mode makes sense for a parameter type; Validate refuses a transition where
// it does not. Float has no Equals or NotEqual, and a Trigger can only be tested for being set.
bool ModeFits(AnimatorControllerParameterType type, AnimatorConditionMode mode) {
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    switch (type) {
        case T::Trigger:
            return mode == M::If;
        case T::Bool:
            return mode == M::If || mode == M::IfNot;
        case T::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
        case T::Float:
            return mode == M::Greater || mode == M::Less;
    }
    // Reached only when `type` holds a value outside the four enumerators, which then fits no
    // mode.
    return false;
}

// ---- reading the data form; every miss names where it is ----

class Reader {
public:
    // Keeps a copy of the controller's name purely for the messages Fail builds.
    explicit Reader(std::string controller) : controller_(std::move(controller)) {}

    // Never returns, which lets the parse functions below end in a call to it without a return
    // value. For a controller Door whose first state has no name, the text reads:
    // AnimatorController 'Door': state 0: "name" is missing.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
        throw ArgumentException("AnimatorController " + Quoted(controller_) + ": " + where + ": " + what);
    }

    const Json& Member(const Json& object, const char* key, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) Fail(where, std::string("\"") + key + "\" is missing");
        return *it;
    }

    // With `required` false a missing key gives an empty string, so the caller cannot tell it from
    // a key that holds an empty text. A value of another kind, null included, fails either way.
    std::string Text(const Json& object, const char* key, const std::string& where,
                     bool required = true) const {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(where, std::string("\"") + key + "\" is missing");
            return {};
        }
        if (!it->is_string()) Fail(where, std::string("\"") + key + "\" is not a text");
        return it->get<std::string>();
    }

    // The fallback stands in only for an absent key; a key that is present with null or a text is
    // an error, not a default. Whole numbers are accepted as well as fractions.
    float Number(const Json& object, const char* key, float fallback, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) Fail(where, std::string("\"") + key + "\" is not a number");
        double v = it->get<double>();
        if (!std::isfinite(v)) Fail(where, std::string("\"") + key + "\" is not finite");
        return static_cast<float>(v);
    }

    bool Flag(const Json& object, const char* key, bool fallback, const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) Fail(where, std::string("\"") + key + "\" is not true or false");
        return it->get<bool>();
    }

    const Json& Array(const Json& object, const char* key, const std::string& where) const {
        // The result is a reference, so the empty list for a missing key has to outlive the call;
        // a local one would leave the caller with a dangling reference.
        static const Json kEmpty = Json::array();
        auto it = object.find(key);
        if (it == object.end()) return kEmpty;
        if (!it->is_array()) Fail(where, std::string("\"") + key + "\" is not a list");
        return *it;
    }

private:
    std::string controller_;
};

// The spelling must match exactly, case included: "bool" is refused where "Bool" is taken.
AnimatorControllerParameterType ParseType(const Reader& r, const std::string& text,
                                          const std::string& where) {
    using T = AnimatorControllerParameterType;
    if (text == "Trigger") return T::Trigger;
    if (text == "Bool") return T::Bool;
    if (text == "Int") return T::Int;
    if (text == "Float") return T::Float;
    r.Fail(where, "unknown parameter type " + Quoted(text));
}

AnimatorConditionMode ParseMode(const Reader& r, const std::string& text, const std::string& where) {
    using M = AnimatorConditionMode;
    if (text == "If") return M::If;
    if (text == "IfNot") return M::IfNot;
    if (text == "Greater") return M::Greater;
    if (text == "Less") return M::Less;
    if (text == "Equals") return M::Equals;
    if (text == "NotEqual") return M::NotEqual;
    r.Fail(where, "unknown condition mode " + Quoted(text));
}

}  // namespace

// Adds a state after checking everything that can be refused, so a throw from these checks leaves
// the controller as it was. A length of zero is allowed. The caller sets the speed, behaviours and
// the rest through the returned reference.
AnimatorState& AnimatorController::AddState(std::string name, float length, bool loop) {
    if (name.empty())
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": a state needs a name");
    // Names must be unique because transitions, events and the default state all find their state
    // by name, and FindState would only ever reach the first of two.
    if (FindState(name) >= 0)
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": state " + Quoted(name) +
                                " is defined twice");
    if (!std::isfinite(length) || length < 0.0f)
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": state " + Quoted(name) +
                                " needs a length of zero or more seconds");
    // Announces the change before the lists are touched, since a form made earlier by Resolve has
    // one entry per state and would no longer match.
    Changed();
    // stateHashes_ runs parallel to states_: FindStateByHash returns a position in it as a state
    // index, so both must grow together and in the same order.
    stateHashes_.push_back(Animator::StringToHash(name));
    AnimatorState& state = states_.emplace_back();
    state.name = std::move(name);
    state.length = length;
    state.loop = loop;
    // The first state added becomes the default until SetDefaultState picks another, so a
    // controller with any state has a default. Before that the index is negative.
    if (defaultState_ < 0) defaultState_ = 0;
    return state;
}

void AnimatorController::SetDefaultState(std::string_view name) {
    int index = FindState(name);
    if (index < 0)
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": no state " + Quoted(name));
    // Resolve takes nothing from the default state, so its result still fits after this and
    // Changed is not called.
    defaultState_ = index;
}

void AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    // Goes through the full overload, so the name checks apply here too; the default values stay
    // as AnimatorControllerParameter initialises them.
    AddParameter(std::move(p));
}

AnimatorControllerParameter& AnimatorController::AddParameter(AnimatorControllerParameter parameter) {
    if (parameter.name.empty())
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": a parameter needs a name");
    if (FindParameter(parameter.name) >= 0)
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": parameter " +
                                Quoted(parameter.name) + " is defined twice");
    // Resolved conditions hold parameter indexes, with -1 for a name not found, so a new parameter
    // can make an earlier resolved form wrong.
    Changed();
    parameters_.push_back(std::move(parameter));
    return parameters_.back();
}

// The source state must already exist, but `to` is stored unchecked until Validate, so two states
// can lead to each other whichever is added first. Exit time and conditions are filled in by the
// caller through the returned reference.
AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string to) {
    // Looked up before Changed, so an unknown source state throws with nothing altered.
    AnimatorState& state = RequireState(from);
    Changed();
    AnimatorStateTransition& t = state.transitions.emplace_back();
    t.to = std::move(to);
    return t;
}

// Order of adding matters: any-state transitions are tried in the order they are stored, and
// before the state's own.
AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    Changed();
    AnimatorStateTransition& t = anyState_.emplace_back();
    t.to = std::move(to);
    return t;
}

void AnimatorController::AddEvent(std::string_view state, AnimationEvent event) {
    if (!std::isfinite(event.time) || event.time < 0.0f)
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": an event of state " +
                                Quoted(state) + " needs a time of zero or more seconds");
    if (event.functionName.empty())
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": an event of state " +
                                Quoted(state) + " names no function");
    auto& events = RequireState(state).events;
    // Keeps the events sorted by time, with equal times in the order they were added, because
    // upper_bound finds the first event strictly later. With events at 0.2, 0.5 and 0.9, a new one
    // at 0.5 goes in at position 2, behind the existing 0.5.
    auto at = std::upper_bound(events.begin(), events.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, std::move(event));
}

void AnimatorController::AddEvent(std::string_view state, float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(function);
    AddEvent(state, std::move(e));
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Compares hashes only, so if two state names shared a hash the one added first would be found.
int AnimatorController::FindStateByHash(int32_t hash) const {
    for (size_t i = 0; i < stateHashes_.size(); ++i)
        if (stateHashes_[i] == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Makes the index form of the transitions. Each entry points at the AnimatorStateTransition inside
// this controller, so the result is usable only while the controller lives and its transitions
// stay in place. Unknown names become -1 here instead of an error; Validate is what rules them
// out.
std::unique_ptr<const AnimatorController::Resolved> AnimatorController::Resolve() const {
    auto r = std::make_unique<Resolved>();
    auto add = [&](std::vector<Resolved::Transition>& list, const AnimatorStateTransition& t) {
        // The last field is where this transition's condition parameters begin in the one shared
        // `parameters` list; their number is that of t.conditions. It must be read before the loop
        // below appends them. If the first transition has two conditions and the second one, they
        // start at 0 and 2, and the list ends with three entries.
        list.push_back({&t, FindState(t.to), static_cast<uint32_t>(r->parameters.size())});
        for (const auto& c : t.conditions) r->parameters.push_back(FindParameter(c.parameter));
    };
    for (const auto& t : anyState_) add(r->anyState, t);
    // One list for each state, even an empty one, so `own` can be indexed directly by state index.
    r->own.resize(states_.size());
    for (size_t i = 0; i < states_.size(); ++i)
        for (const auto& t : states_[i].transitions) add(r->own[i], t);
    // An any-state transition can leave whichever state is current, so a single one with an exit
    // time marks every state as exit-timed.
    const bool anyExitTimed =
        std::any_of(anyState_.begin(), anyState_.end(), [](const auto& t) { return t.hasExitTime; });
    for (const auto& state : states_)
        r->exitTimed.push_back(anyExitTimed || std::any_of(state.transitions.begin(), state.transitions.end(),
                                                           [](const auto& t) { return t.hasExitTime; }));
    return r;
}

// FindState for callers that need the state to exist: it throws instead of answering -1, and gives
// write access to the record.
AnimatorState& AnimatorController::RequireState(std::string_view name) {
    int index = FindState(name);
    if (index < 0)
        throw ArgumentException("AnimatorController " + Quoted(name_) + ": no state " + Quoted(name));
    return states_[static_cast<size_t>(index)];
}

// Checks what could not be checked while building, when targets and parameters might still be
// missing. It stops at the first problem. The exit time is only looked at when hasExitTime is set,
// and zero is accepted.
void AnimatorController::Validate() const {
    auto check = [&](const AnimatorStateTransition& t, const std::string& from) {
        if (FindState(t.to) < 0)
            throw ArgumentException("AnimatorController " + Quoted(name_) + ": the transition from " + from +
                                    " leads to no state " + Quoted(t.to));
        if (t.hasExitTime && (!std::isfinite(t.exitTime) || t.exitTime < 0.0f))
            throw ArgumentException("AnimatorController " + Quoted(name_) + ": the transition from " + from +
                                    " has an exit time below zero");
        for (const auto& c : t.conditions) {
            int p = FindParameter(c.parameter);
            if (p < 0)
                throw ArgumentException("AnimatorController " + Quoted(name_) + ": the transition from " +
                                        from + " tests no parameter " + Quoted(c.parameter));
            if (!ModeFits(parameters_[static_cast<size_t>(p)].type, c.mode))
                throw ArgumentException("AnimatorController " + Quoted(name_) + ": the transition from " +
                                        from + " tests parameter " + Quoted(c.parameter) +
                                        " with a mode its type has not");
        }
    };
    for (const auto& s : states_)
        for (const auto& t : s.transitions) check(t, "state " + Quoted(s.name));
    for (const auto& t : anyState_) check(t, "any state");
}

// Reads parameters, then states with their events and behaviours, then the default state, then
// transitions. The states must come before the last two, since SetDefaultState and AddTransition
// throw for a state not yet added. Any problem throws, so a half-built controller is never
// returned.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& document, std::string name) {
    Reader r(name);
    if (!document.is_object()) r.Fail("the document", "is not an object");
    auto controller = std::make_shared<AnimatorController>(name);

    const Json& parameters = r.Array(document, "parameters", "the document");
    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string where = "parameter " + std::to_string(i);
        const Json& pj = parameters[i];
        if (!pj.is_object()) r.Fail(where, "is not an object");
        AnimatorControllerParameter p;
        p.name = r.Text(pj, "name", where);
        p.type = ParseType(r, r.Text(pj, "type", where), where);
        const float d = r.Number(pj, "default", 0.0f, where);
        p.defaultFloat = d;
        // Converting a float outside the int32 range is undefined, so it is limited first. The
        // upper bound is the largest float below 2^31, as 2147483647 itself would round up to
        // 2147483648 and not fit. A default of 3e9 gives 2147483520, and 2.7 is cut to 2.
        p.defaultInt = static_cast<int32_t>(std::clamp(d, -2147483648.0f, 2147483520.0f));
        if (pj.contains("default") && p.type == AnimatorControllerParameterType::Bool) {
            p.defaultBool = pj["default"].is_boolean() ? pj["default"].get<bool>() : d != 0.0f;
        }
        controller->AddParameter(std::move(p));
    }

    const Json& states = r.Array(document, "states", "the document");
    // Array gives an empty list for a missing key, so this refuses both a document without
    // "states" and one with an empty list.
    if (states.empty()) r.Fail("the document", "has no states");
    for (size_t i = 0; i < states.size(); ++i) {
        const Json& sj = states[i];
        // The position names the state until its name has been read; after that messages use the
        // name.
        std::string where = "state " + std::to_string(i);
        if (!sj.is_object()) r.Fail(where, "is not an object");
        std::string stateName = r.Text(sj, "name", where);
        where = "state " + Quoted(stateName);
        // A state without a length gets one second and does not loop.
        AnimatorState& state = controller->AddState(stateName, r.Number(sj, "length", 1.0f, where),
                                                    r.Flag(sj, "loop", false, where));
        state.speed = r.Number(sj, "speed", 1.0f, where);
        const Json& events = r.Array(sj, "events", where);
        for (size_t k = 0; k < events.size(); ++k) {
            const Json& ej = events[k];
            const std::string ewhere = where + ", event " + std::to_string(k);
            if (!ej.is_object()) r.Fail(ewhere, "is not an object");
            AnimationEvent e;
            e.time = r.Number(ej, "time", 0.0f, ewhere);
            e.functionName = r.Text(ej, "function", ewhere);
            e.intParameter = static_cast<int32_t>(r.Number(ej, "int", 0.0f, ewhere));
            e.floatParameter = r.Number(ej, "float", 0.0f, ewhere);
            e.stringParameter = r.Text(ej, "string", ewhere, false);
            // The events may stand in any order in the document, as AddEvent sorts them in and
            // checks their time and function name.
            controller->AddEvent(stateName, std::move(e));
        }
        const Json& behaviours = r.Array(sj, "behaviours", where);
        for (const Json& bj : behaviours) {
            if (!bj.is_string()) r.Fail(where, "a behaviour is not a text");
            // The controller keeps factories, not behaviour objects: it is shared between
            // animators, and each animator makes its own instances. An unregistered name makes the
            // whole document fail.
            auto factory = StateMachineBehaviour::FindFactory(bj.get<std::string>());
            if (!factory)
                r.Fail(where, "no state behaviour is registered as " + Quoted(bj.get<std::string>()));
            controller->states_[static_cast<size_t>(controller->FindState(stateName))].behaviours.push_back(
                std::move(factory));
        }
    }
    // Optional: without it the first state in the list stays the default.
    if (document.contains("defaultState"))
        controller->SetDefaultState(r.Text(document, "defaultState", "the document"));

    const Json& transitions = r.Array(document, "transitions", "the document");
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Json& tj = transitions[i];
        const std::string where = "transition " + std::to_string(i);
        if (!tj.is_object()) r.Fail(where, "is not an object");
        const std::string from = r.Text(tj, "from", where);
        // "Any" as the source selects the any-state list, so a state that is itself called Any
        // cannot be given transitions of its own through this form.
        AnimatorStateTransition& t = (from == "Any")
                                         ? controller->AddAnyStateTransition(r.Text(tj, "to", where))
                                         : controller->AddTransition(from, r.Text(tj, "to", where));
        t.hasExitTime = r.Flag(tj, "hasExitTime", false, where);
        t.exitTime = r.Number(tj, "exitTime", 1.0f, where);
        t.canTransitionToSelf = r.Flag(tj, "canTransitionToSelf", true, where);
        const Json& conditions = r.Array(tj, "conditions", where);
        for (size_t k = 0; k < conditions.size(); ++k) {
            const Json& cj = conditions[k];
            const std::string cwhere = where + ", condition " + std::to_string(k);
            if (!cj.is_object()) r.Fail(cwhere, "is not an object");
            AnimatorCondition c;
            c.parameter = r.Text(cj, "parameter", cwhere);
            // A missing or empty mode means "If", the natural test for triggers and bools. For an
            // Int or Float parameter that default is then refused by Validate, so those must state
            // their mode.
            c.mode = ParseMode(
                r, r.Text(cj, "mode", cwhere, false).empty() ? "If" : r.Text(cj, "mode", cwhere), cwhere);
            c.threshold = r.Number(cj, "threshold", 0.0f, cwhere);
            t.conditions.push_back(std::move(c));
        }
    }
    // Has to come last, once every name a transition could refer to has been added.
    controller->Validate();
    return controller;
}

}  // namespace engine::anim

namespace engine {

// Null means either that no document could be read or that its content was refused; the second
// case is logged here with the reason. Only ArgumentException, the type the checks above throw, is
// turned into null, and other exceptions pass on to the caller.
std::shared_ptr<anim::AnimatorController> AssetLoader<anim::AnimatorController>::Load(
    const std::string& path) {
    auto document = Resources::ReadDocument(path);
    if (!document) return nullptr;
    try {
        return anim::AnimatorController::FromJson(*document, Resources::AssetName(path));
    } catch (const ArgumentException& e) {
        Resources::LogDamaged(path, e.what());
        return nullptr;
    }
}

}  // namespace engine
