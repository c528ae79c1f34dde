/*
 * Drives coroutines from one wait to the next. A new routine gets a shared state and runs at once;
 * when it suspends, its awaiter writes the kind of wait into that state through SuspendRoutine,
 * and the state is then filed in the list for that kind. The three resume passes take states from
 * these lists and run them again, until the outermost coroutine is done or a stop destroys it. A
 * stopped state may stay in a list for a while, so the passes skip finished ones.
 */
#include "engine/runtime/RoutineScheduler.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Debug.h"
#include "engine/runtime/AsyncOperation.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Time.h"

namespace engine {
namespace detail {

// Finish and Stop clear top once they have destroyed it, so this frees only a coroutine that
// neither of them ended.
RoutineState::~RoutineState() {
    if (top) top.destroy();
}

void SuspendRoutine(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, double amount,
                    std::function<bool()> ready) {
    if (state == nullptr) return;
    // This may be a nested coroutine, while top stays the outermost one: resuming goes to the
    // innermost, destroying starts from the outside.
    state->resume = h;
    state->kind = kind;
    // Ready compares against this frame number, so a wait of 0 seconds begun in frame 100 ends in
    // frame 101 at the earliest.
    state->frame = Time::frameCount();
    state->ready = std::move(ready);
    switch (kind) {
        case WaitKind::Seconds:
            // A deadline, not a countdown: 0.5 seconds asked at game time 10 gives 10.5, and the
            // first later frame at or past that resumes.
            state->until = Time::timeAsDouble() + amount;
            break;
        case WaitKind::Realtime:
            state->until = Time::realtimeSinceStartupAsDouble() + amount;
            break;
        default:
            state->until = 0;
            break;
    }
}

// An expired state counts as finished, and so does the empty one of a default handle.
bool RoutineFinished(const std::weak_ptr<RoutineState>& state) {
    auto s = state.lock();
    return !s || s->finished;
}

std::shared_ptr<AsyncOperation> SharedOperation(AsyncOperation& op) { return op.shared_from_this(); }

bool OperationDone(const AsyncOperation& op) { return op.isDone(); }

}  // namespace detail

namespace {

using StatePtr = std::shared_ptr<detail::RoutineState>;

struct Lists {
    std::vector<StatePtr> frame;  // next frame, seconds, conditions
    std::vector<StatePtr> fixed;
    std::vector<StatePtr> endOfFrame;
    std::vector<StatePtr> scratch;
};

Lists& L() {
    static Lists l;
    return l;
}

}  // namespace

void RoutineScheduler::RemoveFromOwner(detail::RoutineState* state) {
    // The owner is cleared first, so a second call for the same state does nothing.
    MonoBehaviour* owner = state->owner;
    state->owner = nullptr;
    if (owner == nullptr) return;
    auto& list = owner->routines_;
    auto it = std::find_if(list.begin(), list.end(), [state](const StatePtr& p) { return p.get() == state; });
    // The last entry fills the gap, which avoids shifting the rest; the order of an owner's
    // routines is not kept.
    if (it != list.end()) {
        *it = std::move(list.back());
        list.pop_back();
    }
}

void RoutineScheduler::Finish(detail::RoutineState* state) {
    state->finished = true;
    state->ready = nullptr;
    if (state->top) {
        // Taken before destroy, since the promise lives inside the coroutine frame. An exception
        // from a nested routine is rethrown in its parent, so one found here got past the whole
        // chain.
        auto exception = state->top.promise().exception;
        state->top.destroy();
        state->top = {};
        if (exception) {
            try {
                std::rethrow_exception(exception);
            } catch (const std::exception& e) {
                Debug::LogException(e);
            } catch (...) {
                Debug::LogError("Unknown exception in a routine");
            }
        }
    }
    RemoveFromOwner(state);
}

void RoutineScheduler::Resume(const StatePtr& state) {
    state->running = true;
    std::coroutine_handle<> h = state->resume;
    h.resume();  // exceptions of the body are kept by the promise, never thrown here
    state->running = false;
    if (state->finished) return;
    // Only top is asked: a nested routine that ends passes control straight to its parent within
    // the same resume. A stop asked for while the body ran takes effect here.
    if (state->top.done() || state->stopRequested) {
        Finish(state.get());
        return;
    }
    Enqueue(state);
}

void RoutineScheduler::Enqueue(StatePtr state) {
    switch (state->kind) {
        case detail::WaitKind::Fixed:
            L().fixed.push_back(std::move(state));
            break;
        case detail::WaitKind::EndOfFrame:
            L().endOfFrame.push_back(std::move(state));
            break;
        default:
            L().frame.push_back(std::move(state));
            break;
    }
}

RoutineHandle RoutineScheduler::Start(MonoBehaviour* owner, Routine routine) {
    RoutineHandle handle;
    if (!routine.valid()) return handle;
    auto state = std::make_shared<detail::RoutineState>();
    state->top = routine.Release();
    state->top.promise().state = state.get();
    // No awaiter has recorded a handle yet, and the coroutine starts suspended, so the first
    // Resume enters at its beginning.
    state->resume = state->top;
    state->owner = owner;
    // Listed before the first run, so that a StopAll called from inside the body already finds
    // this routine.
    if (owner != nullptr) owner->routines_.push_back(state);
    handle.state_ = state;
    handle.started_ = true;
    Resume(state);
    return handle;
}

void RoutineScheduler::Stop(detail::RoutineState* state) {
    if (state == nullptr || state->finished) return;
    if (state->running) {
        // It is executing right now (it stopped itself, or its object went inactive from
        // inside it): it ends at its next wait.
        state->stopRequested = true;
        return;
    }
    state->finished = true;
    // Dropped before the frame is destroyed, because the condition of a custom wait points into
    // that frame.
    state->ready = nullptr;
    if (state->top) {
        auto top = std::exchange(state->top, {});
        top.destroy();  // runs the destructors of its locals, and of any nested routine
    }
    RemoveFromOwner(state);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (auto state = handle.state_.lock()) Stop(state.get());
}

void RoutineScheduler::StopAll(MonoBehaviour* owner) {
    if (owner->routines_.empty()) return;
    // The list is taken away and each owner cleared, so the Stop calls don't search or change the
    // list being walked.
    auto list = std::move(owner->routines_);
    owner->routines_.clear();
    for (auto& state : list) {
        state->owner = nullptr;
        Stop(state.get());
    }
}

namespace {

bool Ready(detail::RoutineState& s, int frame) {
    if (frame <= s.frame) return false;  // never in the frame it began waiting
    switch (s.kind) {
        case detail::WaitKind::NextFrame:
            return true;
        case detail::WaitKind::Seconds:
            return Time::timeAsDouble() >= s.until;
        case detail::WaitKind::Realtime:
            return Time::realtimeSinceStartupAsDouble() >= s.until;
        case detail::WaitKind::Predicate:
            // A missing condition counts as met, so such a wait lasts until the next frame.
            return !s.ready || s.ready();
        default:
            return true;
    }
}

}  // namespace

void RoutineScheduler::ResumeFrameWaits() {
    Lists& l = L();
    // The two buffers trade places each frame, so waiting costs no allocation; routines that
    // wait again while this runs go to the fresh list.
    std::swap(l.frame, l.scratch);
    const int frame = Time::frameCount();
    // The size is read on each turn, so a Reset from inside a routine, which empties scratch, ends
    // the loop.
    for (size_t i = 0; i < l.scratch.size(); ++i) {
        StatePtr state = std::move(l.scratch[i]);
        if (state->finished) continue;
        bool ready = false;
        if (!Guard([&] { ready = Ready(*state, frame); })) {
            Stop(state.get());  // a condition that throws ends its routine
            continue;
        }
        if (ready) {
            Resume(state);
        } else {
            l.frame.push_back(std::move(state));
        }
    }
    l.scratch.clear();
}

void RoutineScheduler::ResumeFixedWaits() {
    // Taken out first: a routine that waits for another fixed step lands in the emptied list and
    // is not resumed twice in this pass.
    auto current = std::move(L().fixed);
    L().fixed.clear();
    for (auto& state : current)
        if (!state->finished) Resume(state);
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    auto current = std::move(L().endOfFrame);
    L().endOfFrame.clear();
    for (auto& state : current)
        if (!state->finished) Resume(state);
}

int RoutineScheduler::waitingCount() {
    int n = 0;
    for (auto* list : {&L().frame, &L().fixed, &L().endOfFrame})
        for (auto& s : *list) n += s->finished ? 0 : 1;
    return n;
}

void RoutineScheduler::Reset() {
    Lists& l = L();
    // All lists are emptied before the first Stop, since destructors of coroutine locals may run
    // code that starts routines and adds to them.
    std::vector<StatePtr> all;
    for (auto* list : {&l.frame, &l.fixed, &l.endOfFrame}) {
        for (auto& s : *list) all.push_back(std::move(s));
        list->clear();
    }
    for (auto& s : all) Stop(s.get());
    l.scratch.clear();
}

}  // namespace engine
