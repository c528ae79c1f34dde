/*
 * Applies one operation to many tweens at once by pairing a filter (everything, a target, an id)
 * with a small operation and running both over the shared pool. Bulk controls go through ForEach,
 * which returns how many tweens it reached, while queries go through Collect, which returns
 * handles. Both walk only roots, so a tween inside a sequence is reached through its sequence.
 * Frame updates, capacity and reset are handed to the pool.
 */
#include "engine/tween/TweenManager.h"

#include <functional>
#include <vector>

#include "engine/tween/TweenPool.h"

namespace engine::tween {

using detail::TweenCore;
using detail::TweenPool;

namespace {

TweenPool& Pool() { return TweenPool::Get(); }

// Runs `op` on every root the filter picks; the roots are gathered first, so an operation whose
// callbacks make or kill tweens does not disturb the walk.
template <class Filter, class Op>
int ForEach(Filter&& filter, Op&& op) {
    std::vector<detail::Handle> picked;
    Pool().ForEachRoot([&](TweenCore& c) {
        if (filter(c)) picked.push_back({c.index, c.generation});
    });
    int count = 0;
    // Each handle is looked up again because an earlier op may have run callbacks that ended a
    // later pick. Such a pick is skipped and not counted: with three picked, if the first one's
    // callback kills the third, the result is 2.
    for (const auto& h : picked) {
        if (TweenCore* c = Pool().FindRoot(h)) {
            op(*c);
            ++count;
        }
    }
    return count;
}

auto All() {
    return [](const TweenCore&) { return true; };
}
auto ByTarget(const void* target) {
    return [target](const TweenCore& c) { return Pool().TweensTarget(c, target); };
}
// Holds the id by reference, so the filter must be used up before the caller's id goes away;
// ForEach and Collect both finish with it before returning.
auto ById(const TweenId& id) {
    return [&id](const TweenCore& c) { return c.id() == id; };
}

auto KillOp(bool complete) {
    return [complete](TweenCore& c) { Pool().Kill(c, complete); };
}
void CompleteOp(TweenCore& c) { Pool().Complete(c); }
void PauseOp(TweenCore& c) { c.playing = false; }
// A tween resting at its end stays there, since only a restart gives it something left to play.
// ForEach still counts it, so the Play totals are tweens matched, not tweens resumed.
void PlayOp(TweenCore& c) {
    if (!c.complete) c.playing = true;
}
void RestartOp(TweenCore& c) { Pool().Restart(c, true); }

std::vector<Tween> Collect(const std::function<bool(const TweenCore&)>& filter, bool playingOnly) {
    std::vector<Tween> out;
    Pool().ForEachRoot([&](TweenCore& c) {
        // The playing flag alone is not trusted to exclude a finished tween, so completion is
        // tested as well.
        if (filter(c) && (!playingOnly || (c.playing && !c.complete)))
            out.emplace_back(detail::Handle{c.index, c.generation});
    });
    return out;
}

}  // namespace

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Pool().Update(deltaTime, unscaledDeltaTime);
}

int TweenManager::KillAll(bool complete) { return ForEach(All(), KillOp(complete)); }
int TweenManager::Kill(const void* target, bool complete) {
    return ForEach(ByTarget(target), KillOp(complete));
}
int TweenManager::KillById(const TweenId& id, bool complete) { return ForEach(ById(id), KillOp(complete)); }
int TweenManager::CompleteAll() { return ForEach(All(), CompleteOp); }
int TweenManager::Complete(const void* target) { return ForEach(ByTarget(target), CompleteOp); }
int TweenManager::CompleteById(const TweenId& id) { return ForEach(ById(id), CompleteOp); }
int TweenManager::PauseAll() { return ForEach(All(), PauseOp); }
int TweenManager::Pause(const void* target) { return ForEach(ByTarget(target), PauseOp); }
int TweenManager::PauseById(const TweenId& id) { return ForEach(ById(id), PauseOp); }
int TweenManager::PlayAll() { return ForEach(All(), PlayOp); }
int TweenManager::Play(const void* target) { return ForEach(ByTarget(target), PlayOp); }
int TweenManager::PlayById(const TweenId& id) { return ForEach(ById(id), PlayOp); }
int TweenManager::Restart(const void* target) { return ForEach(ByTarget(target), RestartOp); }
int TweenManager::RestartById(const TweenId& id) { return ForEach(ById(id), RestartOp); }

std::vector<Tween> TweenManager::TweensById(const TweenId& id, bool playingOnly) {
    return Collect(ById(id), playingOnly);
}

std::vector<Tween> TweenManager::TweensByTarget(const void* target, bool playingOnly) {
    return Collect(ByTarget(target), playingOnly);
}

std::vector<Tween> TweenManager::PlayingTweens() { return Collect(All(), true); }

// Builds the whole list of matches just to test it for emptiness, so each call costs a full walk
// of the roots.
bool TweenManager::IsTweening(const void* target, bool alsoCheckIfIsPlaying) {
    return !TweensByTarget(target, alsoCheckIfIsPlaying).empty();
}

int TweenManager::TotalActiveTweens() { return static_cast<int>(Collect(All(), false).size()); }
int TweenManager::TotalPlayingTweens() { return static_cast<int>(Collect(All(), true).size()); }

void TweenManager::SetCapacity(int tweens) { Pool().SetCapacity(tweens); }

// These values repeat the initializers in the class, so a changed default has to be changed in
// both places.
void TweenManager::Reset() {
    Pool().Reset();
    defaultEase = Ease::OutQuad;
    defaultAutoKill = true;
    defaultLoopType = LoopType::Restart;
}

}  // namespace engine::tween
