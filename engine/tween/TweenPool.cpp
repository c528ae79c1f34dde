/*
 * Advances tweens and sequences through time. Handles resolve to pooled records by index and
 * generation. Each frame, Update steps the root records: StepPlaying takes the common case, while
 * UpdateRoot deals with delay, startup and OnStart before Advance turns seconds into loops and
 * hands a value to the plugin, or moves a sequence's timeline, which in turn advances its
 * children. Controls go through the same Advance; one asked for in the middle of a move is parked
 * in the record and run by AfterMove. Killing only marks a record, and Purge recycles it once no
 * Busy guard is left, so references held further up the stack stay valid.
 */
#include "engine/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween::detail {
namespace {

// Loop counts are ints; an endless tween with a tiny loop would pass that after a long time.
// Positions are never below zero, so the whole loops are the quotient cut to an integer.
int WholeLoops(double loops) { return loops < 2.0e9 ? static_cast<int>(loops) : 2000000000; }
// Position 5 in loops of 2 seconds gives 2.5, so 2 whole loops. Callers rule out a zero duration
// first.
int LoopsIn(double position, double duration) { return WholeLoops(position / duration); }

}  // namespace

TweenPool& TweenPool::Get() {
    static TweenPool pool;
    // Installed on first use: the frame stage after LateUpdate, and the reset between tests.
    static const bool installed = [] {
        engine::ResetRegistry::Register(engine::QualifiedTypeName<engine::tween::TweenManager>(),
                                        [] { TweenManager::Reset(); });
        Engine::AddFrameStage(FrameStage::Tweens, QualifiedTypeName<TweenManager>(),
                              [] { TweenManager::Update(Time::deltaTime(), Time::unscaledDeltaTime()); });
        return true;
    }();
    (void)installed;
    return pool;
}

// ---- records ----

TweenCore& TweenPool::Allocate() {
    // With nothing running, killed records can be recycled now, so the new tween may reuse one of
    // them.
    if (depth_ == 0 && !dying_.empty()) Purge();
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(cores_.size());
        cores_.emplace_back().index = index;
    }
    TweenCore& c = cores_[index];
    c.inUse = true;
    c.ease = TweenManager::defaultEase;
    c.autoKill = TweenManager::defaultAutoKill;
    c.loopType = TweenManager::defaultLoopType;
    // A record starts out with this false, which would send its first step through the delay
    // branch; with no delay set there is nothing to wait for.
    c.delayComplete = true;
    // Added at the end, so roots keep the order they were made in.
    active_.push_back(index);
    return c;
}

// Both arguments are checked before Allocate, so a throw leaves no half-made record in the active
// list. A negative duration becomes zero, which completes on its first step.
Handle TweenPool::Create(std::unique_ptr<TweenPlugin> plugin, float duration, const void* target,
                         const std::shared_ptr<void>* life) {
    if (!std::isfinite(duration)) throw ArgumentException("A tween's duration must be a finite number");
    if (!plugin) throw ArgumentNullException("A tween needs a plugin");
    TweenCore& c = Allocate();
    c.duration = std::max(0.0f, duration);
    c.plugin = std::move(plugin);
    c.target = target;
    if (life != nullptr) {
        c.life = *life;
        // An empty weak pointer also reports itself expired, so this flag is what tells a tween
        // without a lifetime to watch from one whose target has gone.
        c.watched = true;
    }
    return {c.index, c.generation};
}

Handle TweenPool::CreateSequence() {
    TweenCore& c = Allocate();
    c.isSequence = true;
    // Replaces the default ease, so that the timeline runs at an even speed unless an ease is set
    // on the sequence itself. The plugin stays null, which is why isSequence is tested before the
    // plugin is used.
    c.ease = Ease::Linear;
    return {c.index, c.generation};
}

// A handle goes stale when its record is recycled, because Purge raises the generation. Generation
// 0 is never given to a record, so it always means no tween. A killed record is still found until
// then.
TweenCore* TweenPool::Find(Handle h) {
    if (h.generation == 0 || h.index >= cores_.size()) return nullptr;
    TweenCore& c = cores_[h.index];
    if (!c.inUse || c.generation != h.generation) return nullptr;
    return &c;
}

TweenCore* TweenPool::FindRoot(Handle h) {
    TweenCore* c = Find(h);
    return c != nullptr && !c->killed && c->parent == kNoIndex ? c : nullptr;
}

// Both tests are needed: Goto moves a tween without marking it as played, and a tween can have
// played its OnStart while still at position zero.
TweenCore* TweenPool::FindUnlocked(Handle h) {
    TweenCore* c = FindRoot(h);
    return c != nullptr && !c->playedOnce && c->full == 0.0 ? c : nullptr;
}

void TweenPool::Purge() {
    if (depth_ != 0) return;
    if (activeDirty_) {
        // The list is cleaned before any index goes back to the free list; a stale entry left
        // behind would list a reused record twice and step it twice a frame. Children of sequences
        // leave too, as their parent drives them. The order of the rest is kept.
        std::erase_if(active_, [this](uint32_t i) {
            const TweenCore& c = cores_[i];
            return !c.inUse || c.killed || c.parent != kNoIndex;
        });
        activeDirty_ = false;
    }
    for (uint32_t i : dying_) {
        TweenCore& c = cores_[i];
        // The generation after 0xFFFFFFFF is 1, skipping the 0 that Find rejects.
        const uint32_t next = c.generation + 1 == 0 ? 1 : c.generation + 1;
        // Assigning a fresh record also frees the plugin, callbacks and items of the old one;
        // index and generation must then be put back.
        c = TweenCore{};
        c.index = i;
        c.generation = next;
        free_.push_back(i);
    }
    dying_.clear();
}

// Only ever grows the pool; zero, a negative count or one already reached adds no records.
void TweenPool::SetCapacity(int tweens) {
    if (tweens <= 0) return;
    const auto n = static_cast<size_t>(tweens);
    active_.reserve(n);
    dying_.reserve(n);
    free_.reserve(n);
    if (cores_.size() >= n) return;
    // The new records go under the free ones, in reverse, so that the free ones are reused
    // first and the new ones in the order they were made: one insert for them all.
    const auto first = static_cast<uint32_t>(cores_.size());
    while (cores_.size() < n) {
        const auto index = static_cast<uint32_t>(cores_.size());
        cores_.emplace_back().index = index;
    }
    // With 3 records and a capacity of 6, the front of the list becomes 5, 4, 3. Allocate takes
    // from the back, so it uses up the older free ones and then 3, 4 and 5.
    free_.insert(free_.begin(), n - first, 0u);
    for (size_t i = 0; i < n - first; ++i) free_[i] = static_cast<uint32_t>(n - 1 - i);
}

void TweenPool::Reset() {
    if (depth_ > 0) {
        // Called from a callback: the records in use stay until the update is over.
        for (size_t i = 0; i < cores_.size(); ++i)
            if (cores_[i].inUse) MarkKilled(cores_[i], false);
        return;
    }
    cores_.clear();
    free_.clear();
    active_.clear();
    dying_.clear();
    activeDirty_ = false;
}

// ---- callbacks ----

void TweenPool::Call(const TweenCallback& callback) {
    // A copy: the callback may replace itself on its tween, or kill it.
    TweenCallback call = callback;
    // An exception is logged and goes no further, so one failing callback does not stop the rest
    // of the frame or leave a record marked as advancing.
    try {
        call();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Unknown exception in a tween callback");
    }
}

// Safe to repeat: a second call returns at once, so a record enters the dying list once and OnKill
// is called once at most. A sequence takes its children with it, without their OnKill. The
// callback comes last, when the record is already marked, so a Kill from inside it does nothing.
void TweenPool::MarkKilled(TweenCore& c, bool callBack) {
    if (c.killed) return;
    c.killed = true;
    c.playing = false;
    c.pending = Pending::None;
    dying_.push_back(c.index);
    activeDirty_ = true;
    if (c.isSequence) {
        for (auto& item : c.items)
            if (item.child != kNoIndex) MarkKilled(cores_[item.child], false);
    }
    if (callBack) Fire(c.Callback(&TweenExtras::onKill));
}

// ---- timing ----

double TweenPool::FullDuration(const TweenCore& c) {
    // Three loops of 2 seconds give 6; an endless tween has no end to move to, so callers must
    // test loops before using this as a position.
    if (c.loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(c.duration) * c.loops;
}

float TweenPool::EaseValue(const TweenCore& c, float t) {
    if (!c.customEase) return EvaluateEase(c.ease, t);
    if (c.curve) {
        const float start = c.curve->StartTime();
        const float end = c.curve->EndTime();
        // Stretches 0 to 1 over the curve's own time range: for a curve from 1 to 3, t = 0.25
        // reads it at 1.5.
        return c.curve->Evaluate(start + (end - start) * t);
    }
    return EvaluateEase(c.ease, t, c.overshoot, c.period);
}

// Runs once, when the tween is first moved, so start values are those of that moment. False means
// the target is gone or the plugin failed; the caller then kills the tween, or marks it dead
// inside a sequence.
bool TweenPool::Startup(TweenCore& c) {
    if (c.watched && c.life.expired()) return false;
    if (c.isSequence) {
        // Items are stored in the order they were added, whatever their time. MoveTimeline relies
        // on time order, and the stable sort keeps items with equal starts in the order they were
        // added.
        std::stable_sort(c.items.begin(), c.items.end(),
                         [](const SequenceItem& a, const SequenceItem& b) { return a.start < b.start; });
        c.started = true;
        return true;
    }
    try {
        if (!c.fromApplied) c.plugin->Startup(c.relative);
        // Until here duration holds a speed: a distance of 10 at speed 4 becomes 2.5 seconds. It
        // has to follow the plugin's startup, and clearing the flag keeps it from being converted
        // twice.
        if (c.speedBased) {
            const float speed = c.duration;
            c.duration = speed > 0.0f ? c.plugin->Distance() / speed : 0.0f;
            c.speedBased = false;
        }
    } catch (const std::exception& e) {
        Debug::LogException(e);
        return false;
    }
    c.started = true;
    return true;
}

void TweenPool::Update(float deltaTime, float unscaledDeltaTime) {
    // Holds off Purge for the whole walk, so neither the active list is compacted nor a record
    // recycled under the loop; the purge comes when the guard is released.
    Busy busy(*this);
    // Tweens made during this update (by callbacks) wait for the next one.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        // Looked up by index each time, because a callback that makes a tween can reallocate the
        // active list. The records themselves do not move.
        TweenCore& c = cores_[active_[i]];
        if (!c.inUse || c.killed || c.sequenced) continue;
        const float dt = c.unscaled ? unscaledDeltaTime : deltaTime;
        if (!StepPlaying(c, dt)) UpdateRoot(c, dt);
    }
}

// Most steps are of a started tween in the middle of its loops with no callback set: the sums of
// UpdateRoot, Advance and ApplyTweener for that case alone. False, having changed nothing, for
// every other case.
[[gnu::always_inline]] inline bool TweenPool::StepPlaying(TweenCore& c, float dt) {
    if (c.isSequence || !c.playing || c.complete || !c.delayComplete || !c.started || !c.playedOnce ||
        c.hasExtras)
        return false;
    // Left to UpdateRoot, which kills the tween.
    if (c.watched && c.life.expired()) return false;
    const double duration = c.duration;
    if (!(duration > 0.0)) return false;
    double to = c.full + dt;
    if (!(to > 0.0)) to = 0.0;
    // The step that reaches the end needs the completion work in Advance. With 3 loops of 1
    // second, every position below 3 stays here.
    if (c.loops >= 0 && to >= duration * c.loops) return false;
    const int before = c.completedLoops;
    const double loops = to / duration;
    const int loop = WholeLoops(loops);
    c.completedLoops = loop;
    // Position 5 with loops of 2 seconds is loop 2 at t = 0.5. The clamp matters once the loop
    // count is capped, as the difference can then pass 1.
    float t = static_cast<float>(std::clamp(loops - loop, 0.0, 1.0));
    if (c.loopType == LoopType::Yoyo && (loop & 1) != 0) t = 1.0f - t;
    const float eased = c.customEase ? EaseValue(c, t) : EvaluateEase(c.ease, t);
    c.advancing = true;
    try {
        c.plugin->Apply(eased, loop, c.loopType == LoopType::Incremental);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Unknown exception in a tween's setter");
    }
    c.full = to;
    // The setter may have set a callback on it, or killed it.
    if (!c.killed && c.hasExtras) {
        Fire(c.Callback(&TweenExtras::onUpdate));
        for (int k = before; k < loop && !c.killed; ++k) Fire(c.Callback(&TweenExtras::onStepComplete));
    }
    // Must be cleared before AfterMove: a pending control run while it is set would only park
    // itself again, and RunPending would never end.
    c.advancing = false;
    AfterMove(c);
    return true;
}

void TweenPool::UpdateRoot(TweenCore& c, float dt) {
    // Tested before the paused check, so a paused tween whose target has gone is released too.
    if (c.watched && c.life.expired()) {
        MarkKilled(c, false);
        return;
    }
    if (!c.playing || c.complete) return;
    if (!c.delayComplete) {
        c.elapsedDelay += dt;
        if (c.elapsedDelay < c.delay) return;
        // Time beyond the delay is played in the same frame: a delay of 0.5 with 0.4 elapsed and a
        // step of 0.2 leaves 0.1 to play.
        dt = c.elapsedDelay - c.delay;
        c.elapsedDelay = c.delay;
        c.delayComplete = true;
    }
    // Nothing can have destroyed the target since the check above unless the tween starts now.
    const bool alive = c.started && c.playedOnce;
    if (!c.started && !Startup(c)) {
        MarkKilled(c, false);
        return;
    }
    if (!c.playedOnce) {
        c.playedOnce = true;
        Fire(c.Callback(&TweenExtras::onStart));
        // OnStart runs before the tween is marked as advancing, so a Kill, Rewind or Complete made
        // there has taken effect already and this step must not move it again.
        if (c.killed || !c.playing || c.complete) return;
    }
    c.advancing = true;
    Advance(c, c.full + dt, Mode::Update, alive);
    c.advancing = false;
    AfterMove(c);
}

void TweenPool::RunPending(TweenCore& c) {
    // The request is cleared before it runs, so one made by the callbacks of that control is kept
    // and run on the next turn.
    while (c.pending != Pending::None && !c.killed) {
        const Pending p = c.pending;
        c.pending = Pending::None;
        switch (p) {
            case Pending::Complete:
                Complete(c);
                break;
            case Pending::CompleteAndKill:
                Kill(c, true);
                break;
            case Pending::Restart:
                Restart(c, true);
                break;
            case Pending::RestartNoDelay:
                Restart(c, false);
                break;
            case Pending::Rewind:
                Rewind(c);
                break;
            case Pending::Goto:
                Goto(c, c.pendingTo, c.pendingPlay);
                break;
            case Pending::None:
                break;
        }
    }
}

// Inlined into Advance: it is the step of every plain tween.
[[gnu::always_inline]] inline void TweenPool::ApplyTweener(TweenCore& c, bool complete, int loopsDone,
                                                           double loops, bool alive) {
    if (!alive && c.watched && c.life.expired()) return;
    const double duration = c.duration;
    int loop;
    float t;
    // There is no fraction to take of a zero length, so the value is the end of the last loop.
    // Advance has already stored the new count, hence the minus one for an endless tween.
    if (duration <= 0.0) {
        loop = c.loops > 0 ? c.loops - 1 : std::max(0, c.completedLoops - 1);
        t = 1.0f;
    } else if (complete) {
        // Three loops end as loop 2 at t = 1. Dividing would give loop 3 at t = 0, which puts a
        // restarting tween back at its start value.
        loop = c.loops - 1;
        t = 1.0f;
    } else {
        // Where in its loop, from the loops Advance counted: the fraction of the quotient, which
        // the subtraction keeps exact.
        loop = loopsDone;
        t = static_cast<float>(std::clamp(loops - loop, 0.0, 1.0));
    }
    if (c.loopType == LoopType::Yoyo && (loop & 1) != 0) t = 1.0f - t;
    try {
        c.plugin->Apply(EaseValue(c, t), loop, c.loopType == LoopType::Incremental);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError("Unknown exception in a tween's setter");
    }
}

// Works out the loops, stores the new state, applies the value and then calls back, in that order.
// Any target position is accepted: below zero or not a number becomes zero, and beyond the end
// becomes the end. Callers set advancing around it for a root, so that controls called from
// setters and callbacks wait.
void TweenPool::Advance(TweenCore& c, double to, Mode mode, bool alive) {
    const bool fire = mode == Mode::Update || (mode == Mode::Goto && c.parent == kNoIndex);
    const double duration = c.duration;
    if (!(to > 0.0)) to = 0.0;
    const bool wasComplete = c.complete;
    const int before = c.completedLoops;
    bool complete = false;
    int completed = 0;
    double loops = 0.0;  // to / duration, when it is counted
    if (c.loops >= 0) {
        const double total = duration * c.loops;
        // A zero duration with a finite loop count always lands here, as its total is zero too, so
        // the divisions below never see it.
        if (to >= total) {
            to = total;
            complete = true;
            completed = c.loops;
        } else {
            loops = to / duration;
            completed = WholeLoops(loops);
        }
    } else if (duration > 0.0) {
        loops = to / duration;
        completed = WholeLoops(loops);
    } else {
        // Endless and of no length: one loop per update.
        completed = before + (mode == Mode::Update ? 1 : 0);
    }
    c.completedLoops = completed;
    c.complete = complete;
    if (c.isSequence) {
        MoveSequence(c, to, complete, mode);
    } else {
        ApplyTweener(c, complete, completed, loops, alive);
    }
    c.full = to;
    if (c.killed || !fire || !c.hasExtras) return;
    Fire(c.Callback(&TweenExtras::onUpdate));
    // A long step may finish several loops: going from 1 to 4 calls back three times. Moving
    // backwards calls nothing.
    for (int k = before; k < completed && !c.killed; ++k) Fire(c.Callback(&TweenExtras::onStepComplete));
    if (!c.killed && complete && !wasComplete) Fire(c.Callback(&TweenExtras::onComplete));
}

// ---- sequences ----

void TweenPool::MoveSequence(TweenCore& c, double to, bool complete, Mode mode) {
    const double duration = c.duration;
    int targetLoop;
    double local;
    if (duration <= 0.0) {
        targetLoop = complete ? c.loops - 1 : std::max(0, c.completedLoops - 1);
        local = 0.0;
    } else if (complete) {
        targetLoop = c.loops - 1;
        local = duration;
    } else {
        targetLoop = LoopsIn(to, duration);
        // With a duration of 2, position 5 is loop 2 at 1 second into it.
        local = to - targetLoop * duration;
    }
    // The timeline cannot step back over a loop boundary, so it is silently rewound to before its
    // start and played forward again from loop 0.
    if (targetLoop < c.seqLoop) {
        MoveTimeline(c, -1.0f, Mode::Silent);
        c.seqLoop = 0;
        if (c.killed) return;
    }
    // Each loop passed is played to its end rather than skipped, so that a long frame still drives
    // the children and callbacks in it.
    while (c.seqLoop < targetLoop) {
        MoveLoopTo(c, c.seqLoop, duration, mode);
        if (c.killed) return;
        ++c.seqLoop;
        // Restart (and incremental) loops play the timeline again from its start; yoyo loops
        // turn round where they are.
        if (c.loopType != LoopType::Yoyo) MoveTimeline(c, -1.0f, Mode::Silent);
        if (c.killed) return;
    }
    MoveLoopTo(c, c.seqLoop, local, mode);
}

void TweenPool::MoveLoopTo(TweenCore& c, int loop, double local, Mode mode) {
    const double duration = c.duration;
    float t = duration > 0.0 ? static_cast<float>(std::clamp(local / duration, 0.0, 1.0)) : 1.0f;
    // In a yoyo loop 1 of 4 seconds, 1 second in is t = 0.25, turned to 0.75, so with a linear
    // ease the play head stands at 3 and moves backwards.
    if (c.loopType == LoopType::Yoyo && (loop & 1) != 0) t = 1.0f - t;
    float timeline;
    if (duration <= 0.0) {
        // Position 0 lies past the initial cursor of -1, which is enough to reach the items at the
        // very start.
        timeline = 0.0f;
    } else if (c.ease == Ease::Linear && !c.curve) {
        timeline = static_cast<float>(t * duration);
    } else {
        timeline = static_cast<float>(EaseValue(c, t) * duration);
    }
    MoveTimeline(c, timeline, mode);
}

// Moves the play head from the cursor to `to`, driving every child whose span it crosses and
// calling the callbacks it arrives at (in the direction of travel), in timeline order.
void TweenPool::MoveTimeline(TweenCore& c, float to, Mode mode) {
    const float from = c.cursor;
    if (to == from) return;
    c.cursor = to;
    const bool callBack = mode == Mode::Update;
    if (to > from) {
        for (size_t i = 0; i < c.items.size(); ++i) {
            // This reference holds across callbacks because the sequence has started, and
            // Buildable refuses to add items from then on.
            const SequenceItem& item = c.items[i];
            const float s = item.start;
            if (item.child == kNoIndex) {
                if (callBack && from < s && s <= to) Fire(&item.callback);
            } else {
                // For a child at 1 lasting 2, a move from 0.5 to 1.5 drives it to 0.5, and one
                // from 2.5 to 5 drives it to its end at 2. From 3 onwards it is left alone, so it
                // does not overwrite later tweens of the same value.
                const bool crosses =
                    item.length > 0.0f ? (to >= s && from < s + item.length) : (from < s && s <= to);
                if (crosses)
                    DriveChild(cores_[item.child], std::clamp(to - s, 0.0f, item.length), item.length, true,
                               mode);
            }
            if (c.killed) return;
        }
    } else {
        // Later items are undone first, so where children overlap on one value the earliest one
        // has the last word.
        for (size_t i = c.items.size(); i-- > 0;) {
            const SequenceItem& item = c.items[i];
            const float s = item.start;
            if (item.child == kNoIndex) {
                // The span includes where the head arrives and excludes where it leaves: a
                // callback at 2 fires on the way from 1 to 2, but not again when a yoyo turns back
                // from 2.
                if (callBack && to <= s && s < from) Fire(&item.callback);
            } else {
                const bool crosses =
                    item.length > 0.0f ? (from > s && to < s + item.length) : (to <= s && s < from);
                if (crosses)
                    DriveChild(cores_[item.child], std::clamp(to - s, 0.0f, item.length), item.length, false,
                               mode);
            }
            if (c.killed) return;
        }
    }
}

void TweenPool::DriveChild(TweenCore& child, float local, float length, bool forward, Mode mode) {
    if (child.killed || child.dead) return;
    if (child.watched && child.life.expired()) {
        // Its object is gone: the rest of the sequence plays on without it.
        child.dead = true;
        return;
    }
    const bool alive = child.started && (child.playedOnce || mode != Mode::Update);
    // Started only when the head reaches it, so its start value includes what earlier children
    // have done. A failure costs this child alone, not the sequence.
    if (!child.started && !Startup(child)) {
        child.dead = true;
        return;
    }
    if (!child.playedOnce && mode == Mode::Update) {
        child.playedOnce = true;
        Fire(child.Callback(&TweenExtras::onStart));
        if (child.killed) return;
    }
    // Advance would see a zero-length child as complete and apply its end value, so travelling
    // backwards puts its start value back instead.
    if (length <= 0.0f && !forward) {
        RewindState(child);
        return;
    }
    Advance(child, local, mode, alive);
}

// Puts the start value back and clears the progress, but leaves started set, so a replay uses the
// start values read the first time. A tween that never started has changed nothing, and only its
// counters are reset.
void TweenPool::RewindState(TweenCore& c) {
    if (c.isSequence) {
        if (c.started) MoveTimeline(c, -1.0f, Mode::Silent);
        c.seqLoop = 0;
    } else if (c.started && !(c.watched && c.life.expired())) {
        try {
            c.plugin->Apply(EaseValue(c, 0.0f), 0, false);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    c.full = 0.0;
    c.completedLoops = 0;
    c.complete = false;
}

// ---- controls ----

void TweenPool::Kill(TweenCore& c, bool complete) {
    Busy busy(*this);
    if (c.killed) return;
    if (c.watched && c.life.expired()) {
        MarkKilled(c, false);
        return;
    }
    if (complete && c.loops >= 0 && !c.complete) {
        if (c.advancing) {
            c.pending = Pending::CompleteAndKill;
            return;
        }
        if (c.started || Startup(c)) {
            c.delayComplete = true;
            c.advancing = true;
            Advance(c, FullDuration(c), Mode::Goto);
            c.advancing = false;
        }
    }
    MarkKilled(c, true);
}

void TweenPool::Complete(TweenCore& c) {
    Busy busy(*this);
    if (c.killed || c.loops < 0 || c.complete) return;
    if (c.advancing) {
        // Does not replace a control already waiting, whereas the other controls overwrite this
        // slot, so the last of those wins.
        if (c.pending == Pending::None) c.pending = Pending::Complete;
        return;
    }
    if (!c.started && !Startup(c)) {
        MarkKilled(c, false);
        return;
    }
    c.delayComplete = true;
    c.advancing = true;
    Advance(c, FullDuration(c), Mode::Goto);
    c.advancing = false;
    AfterMove(c);
}

void TweenPool::Restart(TweenCore& c, bool includeDelay) {
    Busy busy(*this);
    if (c.killed) return;
    if (c.advancing) {
        c.pending = includeDelay ? Pending::Restart : Pending::RestartNoDelay;
        return;
    }
    RewindState(c);
    // Lets OnStart be called again on the replay.
    c.playedOnce = false;
    c.elapsedDelay = 0.0f;
    // With a delay of 0.5 the wait is served again, unless the caller asked to skip it.
    c.delayComplete = !includeDelay || c.delay <= 0.0f;
    c.playing = true;
}

void TweenPool::Rewind(TweenCore& c) {
    Busy busy(*this);
    if (c.killed) return;
    if (c.advancing) {
        c.pending = Pending::Rewind;
        return;
    }
    RewindState(c);
    c.playedOnce = false;
    c.elapsedDelay = 0.0f;
    c.delayComplete = c.delay <= 0.0f;
    c.playing = false;
}

void TweenPool::Goto(TweenCore& c, float to, bool andPlay) {
    Busy busy(*this);
    if (c.killed) return;
    // Checked before the request is parked, so the exception reaches the caller of Goto and not
    // the later RunPending.
    if (!std::isfinite(to)) throw ArgumentException("Goto: the position must be a finite number");
    if (c.advancing) {
        c.pending = Pending::Goto;
        c.pendingTo = to;
        c.pendingPlay = andPlay;
        return;
    }
    if (!c.started && !Startup(c)) {
        MarkKilled(c, false);
        return;
    }
    c.delayComplete = true;
    c.advancing = true;
    Advance(c, to, Mode::Goto);
    c.advancing = false;
    // Set before AfterMove, so that a Restart or Rewind asked for during the move has the final
    // say on whether it plays.
    if (!c.killed) c.playing = andPlay;
    AfterMove(c);
}

// Works once and only before the start, since Startup skips the plugin's own startup afterwards. A
// value of the wrong type throws before fromApplied is set.
void TweenPool::From(TweenCore& c, bool relative, const FromValue* value) {
    if (c.isSequence || c.fromApplied || c.started) return;
    if (c.watched && c.life.expired()) return;
    if (value != nullptr) {
        if (!c.plugin->MakeFromValue(*value, relative)) {
            throw ArgumentException("From: the value's type does not fit this tween");
        }
    } else {
        c.plugin->MakeFrom(relative);
    }
    c.fromApplied = true;
}

bool TweenPool::TweensTarget(const TweenCore& c, const void* target) const {
    // A destroyed target's tween (stopped at its next update) never answers for an object
    // made since at the same address.
    if (c.target == target) return !(c.watched && c.life.expired());
    // Nested sequences are searched down to their children; items holding callbacks have no
    // target.
    if (!c.isSequence) return false;
    return std::any_of(c.items.begin(), c.items.end(), [&](const SequenceItem& item) {
        return item.child != kNoIndex && TweensTarget(cores_[item.child], target);
    });
}

// ---- building sequences ----

namespace {

// Refused after the start because the items are sorted once and may be under a walk. A missing or
// killed sequence is refused without a warning.
bool Buildable(const TweenCore* s) {
    if (s == nullptr || s->killed || !s->isSequence) return false;
    if (s->parent != kNoIndex || s->started || s->playedOnce || s->full > 0.0) {
        Debug::LogWarning("A sequence that has started, or sits in another sequence, takes no more steps");
        return false;
    }
    return true;
}

void RequireTime(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        throw ArgumentException(std::string(what) + ": the time must be a finite number of zero or more");
    }
}

// Shifting by 1.5 moves items at 0 and 2 to 1.5 and 3.5, and a length of 3 to 4.5. The last insert
// point moves too, so a later Join still lines up with the same item.
void Shift(TweenCore& s, float by) {
    for (auto& item : s.items) item.start += by;
    s.duration += by;
    s.lastInsert += by;
}

}  // namespace

void TweenPool::AddToSequence(Handle seq, Handle child, Where where, float at) {
    Busy busy(*this);
    if (where == Where::Insert) RequireTime(at, "Sequence::Insert");
    TweenCore* s = Find(seq);
    if (!Buildable(s)) return;
    TweenCore* ch = Find(child);
    if (ch == nullptr || ch->killed) {
        Debug::LogWarning("A killed tween cannot be added to a sequence");
        return;
    }
    // Both are roots at this point and differ from each other, so the child cannot contain the
    // sequence and no cycle can form.
    if (ch == s || ch->parent != kNoIndex) {
        Debug::LogWarning("A tween can be in one sequence only, and a sequence not in itself");
        return;
    }
    if (ch->playedOnce || ch->full > 0.0) {
        Debug::LogWarning("A tween that has already played cannot be added to a sequence");
        return;
    }
    if (ch->loops < 0) {
        Debug::LogWarning("An endless tween inside a sequence plays once");
        // An infinite length would push everything appended later out of reach.
        ch->loops = 1;
    }
    if (ch->speedBased) {
        // Its start value is read when the sequence reaches it; its length is needed now.
        const float speed = ch->duration;
        float distance = 0.0f;
        try {
            distance = ch->fromApplied ? ch->plugin->Distance() : ch->plugin->EstimateDistance(ch->relative);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        ch->duration = speed > 0.0f ? distance / speed : 0.0f;
        ch->speedBased = false;
    }
    // The delay becomes a gap in the timeline instead of a wait in the child. Appending a child
    // with delay 0.5 and length 2 to a sequence of 3 seconds places it at 3.5 and makes the
    // sequence 5.5 long. The insert point stays at 3, so a joined tween does not inherit this
    // delay.
    const float delay = ch->delay;
    ch->delay = 0.0f;
    ch->elapsedDelay = 0.0f;
    ch->delayComplete = true;
    const auto length = static_cast<float>(FullDuration(*ch));
    float start = 0.0f;
    switch (where) {
        case Where::Append:
            start = s->duration;
            s->lastInsert = start;
            break;
        case Where::Join:
            start = s->lastInsert;
            break;
        case Where::Insert:
            start = at;
            s->lastInsert = at;
            break;
        case Where::Prepend:
            Shift(*s, delay + length);
            start = 0.0f;
            // Overrides what Shift did, so that a following Join runs beside the prepended child.
            s->lastInsert = 0.0f;
            break;
    }
    start += delay;
    s->items.push_back({start, length, ch->index, {}});
    // A joined or inserted child may end before the sequence does, which must not shorten it.
    s->duration = std::max(s->duration, start + length);
    ch->parent = s->index;
    ch->sequenced = true;
    ch->playing = false;
    // Has the next Purge drop the child from the active list; until then the sequenced flag keeps
    // Update from stepping it as a root.
    activeDirty_ = true;
}

void TweenPool::AddInterval(Handle seq, float seconds, bool prepend) {
    RequireTime(seconds, prepend ? "Sequence::PrependInterval" : "Sequence::AppendInterval");
    TweenCore* s = Find(seq);
    if (!Buildable(s)) return;
    if (prepend) {
        Shift(*s, seconds);
    } else {
        // Only the end moves: the next Append starts after the gap, while a Join still goes with
        // the last child.
        s->duration += seconds;
    }
}

void TweenPool::AddCallback(Handle seq, TweenCallback callback, float at, bool prepend, bool append) {
    if (!prepend && !append) RequireTime(at, "Sequence::InsertCallback");
    TweenCore* s = Find(seq);
    if (!Buildable(s)) return;
    if (prepend) at = 0.0f;
    if (append) at = s->duration;
    s->items.push_back({at, 0.0f, kNoIndex, std::move(callback)});
    // A callback inserted past the end lengthens the sequence, as the play head would otherwise
    // stop before reaching it. The insert point for Join is left as it was.
    s->duration = std::max(s->duration, at);
}

}  // namespace engine::tween::detail
