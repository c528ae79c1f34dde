#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenPlugin.h"

// The tween layer's own state: every tween and sequence in one pool of records, the timing of
// each (delay, loops, ease, callbacks) and the sequences' timelines. Handles (Tween, Sequence)
// and TweenManager are thin fronts on it. Internal to engine/tween.
namespace engine::tween::detail {

inline constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

// How a move along a tween's time was asked for: a frame's update calls everything back; a Goto
// (Complete, Goto, Kill(true)) calls back only the tween it was asked of; a silent move (Restart,
// Rewind, a sequence rewinding its children) calls nothing.
enum class Mode : uint8_t { Update, Goto, Silent };

// A control asked of a tween while it is being moved (from one of its own callbacks); run as
// soon as that move is done.
enum class Pending : uint8_t { None, Complete, CompleteAndKill, Restart, RestartNoDelay, Rewind, Goto };

struct SequenceItem {
    float start = 0.0f;
    float length = 0.0f;
    uint32_t child = kNoIndex;  // kNoIndex: a callback
    TweenCallback callback;
};

// What a tween rarely needs: its id and callbacks, made when one is first set, so that the
// records the frame walks stay small.
struct TweenExtras {
    TweenId id;
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;
};

// A frame's step reads the first 64 bytes only, so they come first and each record starts on a
// cache line of its own.
struct alignas(64) TweenCore {
    // State and options every step reads.
    bool inUse = false;
    bool killed = false;
    bool isSequence = false;
    bool playing = true;
    bool started = false;     // start value read (sequences: timeline sorted)
    bool playedOnce = false;  // OnStart called
    bool complete = false;
    bool delayComplete = false;
    bool dead = false;  // inside a sequence: its target is gone, so it is skipped
    bool advancing = false;
    bool unscaled = false;
    bool watched = false;
    bool autoKill = true;
    bool customEase = false;  // a curve, an overshoot or a period: EaseValue reads them
    bool sequenced = false;   // parent is set
    bool hasExtras = false;   // extras is set
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    Pending pending = Pending::None;
    int completedLoops = 0;
    int loops = 1;          // -1: endless
    float duration = 0.0f;  // one loop; the speed until a speed-based tween has started
    double full = 0.0;      // seconds played over all loops, delay excluded
    std::unique_ptr<TweenPlugin> plugin;
    std::weak_ptr<void> life;

    uint32_t parent = kNoIndex;  // the sequence that owns it
    float overshoot = -1.0f;
    float period = 0.0f;
    std::shared_ptr<const AnimationCurve> curve;

    uint32_t index = 0;
    uint32_t generation = 1;
    float delay = 0.0f;
    float elapsedDelay = 0.0f;
    bool speedBased = false;
    bool relative = false;
    bool fromApplied = false;
    bool pendingPlay = false;
    float pendingTo = 0.0f;
    const void* target = nullptr;

    // Sequences.
    float lastInsert = 0.0f;
    float cursor = -1.0f;  // timeline position; -1 before the start
    int seqLoop = 0;
    std::vector<SequenceItem> items;

    std::unique_ptr<TweenExtras> extras;

    const TweenId& id() const {
        static const TweenId none;
        return extras ? extras->id : none;
    }
    TweenExtras& Extras() {
        if (!extras) {
            extras = std::make_unique<TweenExtras>();
            hasExtras = true;
        }
        return *extras;
    }
    // The callback of that member of the extras, or null when none was ever set.
    const TweenCallback* Callback(TweenCallback TweenExtras::*which) const {
        return hasExtras ? &((*extras).*which) : nullptr;
    }
};

// The records, in blocks that never move: a callback may make tweens while the caller further
// up holds a record, and each block keeps its records side by side for the frame's walk.
class TweenCores {
public:
    TweenCore& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const TweenCore& operator[](size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    size_t size() const { return size_; }
    // A fresh record at the end.
    TweenCore& emplace_back() {
        if (size_ % kBlock == 0) blocks_.push_back(std::make_unique<TweenCore[]>(kBlock));
        return (*this)[size_++];
    }
    void clear() {
        blocks_.clear();
        size_ = 0;
    }

private:
    static constexpr size_t kBlock = 256;
    std::vector<std::unique_ptr<TweenCore[]>> blocks_;
    size_t size_ = 0;
};

class TweenPool {
public:
    static TweenPool& Get();

    Handle Create(std::unique_ptr<TweenPlugin> plugin, float duration, const void* target,
                  const std::shared_ptr<void>* life);
    Handle CreateSequence();

    // The live record of a handle (killed ones too, until they are recycled), else null.
    TweenCore* Find(Handle h);
    TweenCore* ParentOf(const TweenCore& c) {
        return c.parent != kNoIndex && c.parent < cores_.size() && cores_[c.parent].inUse ? &cores_[c.parent]
                                                                                          : nullptr;
    }
    // A record that takes options and controls: alive and not inside a sequence.
    TweenCore* FindRoot(Handle h);
    // A record that still takes options: alive and not yet playing (or moved by a sequence).
    TweenCore* FindUnlocked(Handle h);

    void Update(float deltaTime, float unscaledDeltaTime);

    void Kill(TweenCore& c, bool complete);
    void Complete(TweenCore& c);
    void Restart(TweenCore& c, bool includeDelay);
    void Rewind(TweenCore& c);
    void Goto(TweenCore& c, float to, bool andPlay);
    void From(TweenCore& c, bool relative, const FromValue* value);

    enum class Where : uint8_t { Append, Join, Insert, Prepend };
    void AddToSequence(Handle seq, Handle child, Where where, float at);
    void AddInterval(Handle seq, float seconds, bool prepend);
    void AddCallback(Handle seq, TweenCallback callback, float at, bool prepend, bool append);

    // Roots (tweens outside sequences) that are alive, in the order they were made.
    template <class F>
    void ForEachRoot(F&& f) {
        Busy busy(*this);
        const size_t n = active_.size();
        for (size_t i = 0; i < n; ++i) {
            TweenCore& c = cores_[active_[i]];
            if (c.inUse && !c.killed && !c.sequenced) f(c);
        }
    }
    bool TweensTarget(const TweenCore& c, const void* target) const;

    static float EaseValue(const TweenCore& c, float t);
    static double FullDuration(const TweenCore& c);

    void SetCapacity(int tweens);
    void Reset();

private:
    // Records are recycled only when nothing is running: a callback may kill any tween, its own
    // included, and the caller further up still holds the record.
    struct Busy {
        explicit Busy(TweenPool& p) : pool(p) { ++pool.depth_; }
        ~Busy() {
            if (--pool.depth_ == 0) pool.Purge();
        }
        TweenPool& pool;
    };

    void Fire(const TweenCallback* callback) {
        if (callback != nullptr && *callback) Call(*callback);
    }
    void Call(const TweenCallback& callback);
    void MarkKilled(TweenCore& c, bool callBack);
    bool Startup(TweenCore& c);
    bool StepPlaying(TweenCore& c, float dt);
    void UpdateRoot(TweenCore& c, float dt);
    // alive: the target's life was checked with nothing called since.
    void Advance(TweenCore& c, double to, Mode mode, bool alive = false);
    void ApplyTweener(TweenCore& c, bool complete, int loopsDone, double loops, bool alive);
    void MoveSequence(TweenCore& c, double to, bool complete, Mode mode);
    void MoveLoopTo(TweenCore& c, int loop, double local, Mode mode);
    void MoveTimeline(TweenCore& c, float to, Mode mode);
    void DriveChild(TweenCore& child, float local, float length, bool forward, Mode mode);
    void RewindState(TweenCore& c);
    void RunPending(TweenCore& c);
    void AfterMove(TweenCore& c) {
        if (c.pending != Pending::None) RunPending(c);
        if (!c.killed && c.complete && c.autoKill && !c.sequenced) MarkKilled(c, true);
    }
    void Purge();
    TweenCore& Allocate();

    TweenCores cores_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;
    std::vector<uint32_t> dying_;
    bool activeDirty_ = false;
    int depth_ = 0;
};

}  // namespace engine::tween::detail
