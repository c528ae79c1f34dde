/*
 * Implements the light handles through which tweens are controlled, queried and configured; the
 * state itself sits in TweenCore objects held by the shared TweenPool. Control, query and option
 * calls look the handle up anew and do nothing, or return a neutral value, when the lookup gives
 * null. The choice of lookup sets the rule: playback controls use FindRoot, timing and start-value
 * options use FindUnlocked, and queries and the remaining options use Alive, which also accepts
 * nested tweens. Sequence building hands its handles straight to the pool.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/base/Exceptions.h"
#include "engine/runtime/Object.h"
#include "engine/tween/TweenPool.h"

namespace engine::tween {

using detail::TweenCore;
using detail::TweenPool;

namespace {

TweenPool& Pool() { return TweenPool::Get(); }

// Alive, inside a sequence or not: takes eases, ids, targets and callbacks.
TweenCore* Alive(detail::Handle h) {
    // The killed flag is tested on top of the lookup, so callers treat a killed tween and a
    // missing one alike.
    TweenCore* c = Pool().Find(h);
    return c != nullptr && !c->killed ? c : nullptr;
}

// The sequence at the top, whose play state a nested tween shares.
const TweenCore* RootOf(const TweenCore* c) {
    while (c != nullptr && c->parent != detail::kNoIndex) c = Pool().ParentOf(*c);
    return c;
}

}  // namespace

const std::string& TweenId::AsText() const {
    // The function returns a reference, so the fallback must outlive the call; a local string
    // would dangle.
    static const std::string empty;
    return IsText() ? std::get<std::string>(value_) : empty;
}

// ---- controls ----

void TweenRef::Kill(bool complete) const {
    if (TweenCore* c = Pool().FindRoot(handle_)) Pool().Kill(*c, complete);
}

void TweenRef::Complete() const {
    if (TweenCore* c = Pool().FindRoot(handle_)) Pool().Complete(*c);
}

void TweenRef::Pause() const {
    if (TweenCore* c = Pool().FindRoot(handle_)) c->playing = false;
}

void TweenRef::Play() const {
    if (TweenCore* c = Pool().FindRoot(handle_)) {
        // A completed tween is not set playing again by this call; Restart is the separate route,
        // through the pool.
        if (!c->complete) c->playing = true;
    }
}

void TweenRef::TogglePause() const {
    if (TweenCore* c = Pool().FindRoot(handle_)) {
        // Pausing needs no check for completion; only the way back to playing does.
        if (c->playing) {
            c->playing = false;
        } else if (!c->complete) {
            c->playing = true;
        }
    }
}

void TweenRef::Restart(bool includeDelay) const {
    if (TweenCore* c = Pool().FindRoot(handle_)) Pool().Restart(*c, includeDelay);
}

void TweenRef::Rewind() const {
    if (TweenCore* c = Pool().FindRoot(handle_)) Pool().Rewind(*c);
}

void TweenRef::Goto(float to, bool andPlay) const {
    if (TweenCore* c = Pool().FindRoot(handle_)) Pool().Goto(*c, to, andPlay);
}

// ---- queries ----

bool TweenRef::IsActive() const { return Alive(handle_) != nullptr; }

// A nested tween's own playing flag is not consulted, only its root's. It therefore counts as
// playing while the sequence runs, even if its turn has not come, until it is complete itself.
bool TweenRef::IsPlaying() const {
    const TweenCore* c = Alive(handle_);
    if (c == nullptr || c->complete) return false;
    const TweenCore* root = RootOf(c);
    return root != nullptr && root->playing && !root->complete;
}

bool TweenRef::IsComplete() const {
    const TweenCore* c = Alive(handle_);
    return c != nullptr && c->complete;
}

bool TweenRef::IsSequenced() const {
    const TweenCore* c = Alive(handle_);
    return c != nullptr && c->parent != detail::kNoIndex;
}

float TweenRef::Elapsed(bool includeLoops) const {
    const TweenCore* c = Alive(handle_);
    if (c == nullptr) return 0.0f;
    // full runs on across loops, so no folding is needed here.
    if (includeLoops) return static_cast<float>(c->full);
    // Completion is settled before the remainder below: with duration 2, a full of 5 folds to 1,
    // but at the end of three loops a full of 6 would fold to 0 instead of 2.
    if (c->complete || c->duration <= 0.0f) return c->complete ? c->duration : 0.0f;
    const double d = c->duration;
    return static_cast<float>(c->full - std::floor(c->full / d) * d);
}

float TweenRef::ElapsedPercentage(bool includeLoops) const {
    const TweenCore* c = Alive(handle_);
    if (c == nullptr) return 0.0f;
    // A negative loop count has no total to divide by, so such tweens report the fraction of the
    // current loop even when loops are asked for.
    if (includeLoops && c->loops >= 0) {
        const double total = TweenPool::FullDuration(*c);
        // A zero total cannot be divided by; the answer is then all or nothing, depending on
        // completion.
        return total > 0.0 ? static_cast<float>(c->full / total) : (c->complete ? 1.0f : 0.0f);
    }
    if (c->duration <= 0.0f) return c->complete ? 1.0f : 0.0f;
    return Elapsed(false) / c->duration;
}

float TweenRef::Duration(bool includeLoops) const {
    const TweenCore* c = Alive(handle_);
    if (c == nullptr) return 0.0f;
    return includeLoops ? static_cast<float>(TweenPool::FullDuration(*c)) : c->duration;
}

float TweenRef::Delay() const {
    const TweenCore* c = Alive(handle_);
    return c != nullptr ? c->delay : 0.0f;
}

int TweenRef::Loops() const {
    const TweenCore* c = Alive(handle_);
    return c != nullptr ? c->loops : 0;
}

int TweenRef::CompletedLoops() const {
    const TweenCore* c = Alive(handle_);
    return c != nullptr ? c->completedLoops : 0;
}

TweenId TweenRef::id() const {
    const TweenCore* c = Alive(handle_);
    return c != nullptr ? c->id() : TweenId{};
}

const void* TweenRef::target() const {
    const TweenCore* c = Alive(handle_);
    return c != nullptr ? c->target : nullptr;
}

// ---- options ----

void TweenRef::DoSetEase(Ease ease, float overshootOrAmplitude, float period) const {
    if (TweenCore* c = Alive(handle_)) {
        c->ease = ease;
        // Stored as given, markers included: EvaluateEase itself replaces a negative overshoot and
        // a period of 0 with defaults.
        c->overshoot = overshootOrAmplitude;
        c->period = period;
        // Drops a curve set earlier, so that only the latest choice of ease remains.
        c->curve.reset();
        // True when either parameter differs from EvaluateEase's defaults; the two literals must
        // stay equal to those defaults.
        c->customEase = overshootOrAmplitude != -1.0f || period != 0.0f;
    }
}

// Writes the default parameters too, so values left by an earlier call are cleared and customEase
// ends up false.
void TweenRef::DoSetEaseDefaultParams(Ease ease) const { DoSetEase(ease, -1.0f, 0.0f); }

void TweenRef::DoSetEase(const AnimationCurve& curve) const {
    if (TweenCore* c = Alive(handle_)) {
        if (curve.length() == 0) {
            // A curve without keys would hold the tween at its start; read it as linear.
            c->curve.reset();
            c->ease = Ease::Linear;
            // Overshoot and period survive from an earlier call here, so the flag is worked out
            // from them again.
            c->customEase = c->overshoot != -1.0f || c->period != 0.0f;
        } else {
            // The tween gets its own copy, so the caller may change or destroy the curve
            // afterwards.
            c->curve = std::make_shared<const AnimationCurve>(curve);
            c->customEase = true;
        }
    }
}

void TweenRef::DoSetDelay(float seconds) const {
    // NaN would otherwise slip through the comparison below as 0, and an infinite delay would
    // never run out. The check precedes the lookup, so a bad number throws even for a dead handle.
    if (!std::isfinite(seconds)) throw ArgumentException("SetDelay: the delay must be a finite number");
    if (TweenCore* c = Pool().FindUnlocked(handle_)) {
        c->delay = seconds > 0.0f ? seconds : 0.0f;
        // Judged again against the time already waited: after 0.7 seconds, a new delay of 0.5
        // counts as over, while 1.0 does not.
        c->delayComplete = c->elapsedDelay >= c->delay;
    }
}

void TweenRef::DoSetLoops(int loops, LoopType type) const {
    if (TweenCore* c = Pool().FindUnlocked(handle_)) {
        // Negative counts collapse into the one marker -1, which ElapsedPercentage treats as
        // having no total; 0 is raised to a single run.
        c->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        c->loopType = type;
    }
}

void TweenRef::DoSetUpdate(bool unscaled) const {
    if (TweenCore* c = Alive(handle_)) c->unscaled = unscaled;
}

void TweenRef::DoSetId(TweenId id) const {
    if (TweenCore* c = Alive(handle_)) c->Extras().id = std::move(id);
}

void TweenRef::DoSetTarget(const Object* target) const {
    if (TweenCore* c = Alive(handle_)) {
        c->target = target;
        if (target != nullptr) {
            // Token and watched flag change together. The null branch clears both, or the tween
            // would stay tied to the life of its former target.
            c->life = target->LifeToken();
            c->watched = true;
        } else {
            c->life.reset();
            c->watched = false;
        }
    }
}

// A bare pointer offers no life token, so watching is turned off and a token from an earlier
// Object target is released.
void TweenRef::DoSetRawTarget(const void* target) const {
    if (TweenCore* c = Alive(handle_)) {
        c->target = target;
        c->life.reset();
        c->watched = false;
    }
}

void TweenRef::DoSetRelative(bool relative) const {
    if (TweenCore* c = Pool().FindUnlocked(handle_)) c->relative = relative;
}

void TweenRef::DoSetSpeedBased(bool speedBased) const {
    if (TweenCore* c = Pool().FindUnlocked(handle_)) {
        // Ignored for sequences and for tweens that have started; the earlier setting then stands.
        if (!c->isSequence && !c->started) c->speedBased = speedBased;
    }
}

void TweenRef::DoSetAutoKill(bool autoKill) const {
    if (TweenCore* c = Alive(handle_)) c->autoKill = autoKill;
}

void TweenRef::DoFrom(bool relative) const {
    // The null pointer means that no start value was given; the DoFromValue overloads pass one.
    if (TweenCore* c = Pool().FindUnlocked(handle_)) Pool().From(*c, relative, nullptr);
}

void TweenRef::DoFromValue(float value, bool relative) const {
    detail::FromValue v = value;
    // v is a local passed by address, so From must use or copy the value before it returns. The
    // same holds for the overloads below.
    if (TweenCore* c = Pool().FindUnlocked(handle_)) Pool().From(*c, relative, &v);
}

void TweenRef::DoFromValue(Vector2 value, bool relative) const {
    detail::FromValue v = value;
    if (TweenCore* c = Pool().FindUnlocked(handle_)) Pool().From(*c, relative, &v);
}

void TweenRef::DoFromValue(Vector3 value, bool relative) const {
    detail::FromValue v = value;
    if (TweenCore* c = Pool().FindUnlocked(handle_)) Pool().From(*c, relative, &v);
}

void TweenRef::DoFromValue(Color value, bool relative) const {
    detail::FromValue v = value;
    if (TweenCore* c = Pool().FindUnlocked(handle_)) Pool().From(*c, relative, &v);
}

// There is one slot per kind: setting a callback again replaces the earlier one rather than adding
// to it.
void TweenRef::DoSetCallback(CallbackKind kind, TweenCallback callback) const {
    TweenCore* c = Alive(handle_);
    if (c == nullptr) return;
    switch (kind) {
        case CallbackKind::Start:
            c->Extras().onStart = std::move(callback);
            break;
        case CallbackKind::Update:
            c->Extras().onUpdate = std::move(callback);
            break;
        case CallbackKind::StepComplete:
            c->Extras().onStepComplete = std::move(callback);
            break;
        case CallbackKind::Complete:
            c->Extras().onComplete = std::move(callback);
            break;
        case CallbackKind::Kill:
            c->Extras().onKill = std::move(callback);
            break;
    }
}

// ---- sequences ----

Sequence& Sequence::Append(const Tween& tween) {
    // Neither handle is looked up here; both reach the pool as they are. Where selects the
    // placement, and only Insert supplies a position of its own, the others passing 0.
    Pool().AddToSequence(handle_, tween.handle(), TweenPool::Where::Append, 0.0f);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    Pool().AddToSequence(handle_, tween.handle(), TweenPool::Where::Join, 0.0f);
    return *this;
}

Sequence& Sequence::Insert(float atPosition, const Tween& tween) {
    Pool().AddToSequence(handle_, tween.handle(), TweenPool::Where::Insert, atPosition);
    return *this;
}

Sequence& Sequence::Prepend(const Tween& tween) {
    Pool().AddToSequence(handle_, tween.handle(), TweenPool::Where::Prepend, 0.0f);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // The last argument tells the two intervals apart: false for the end, true for the front.
    Pool().AddInterval(handle_, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Pool().AddInterval(handle_, seconds, true);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    // The two flags stand for front and end, in that order. InsertCallback sets neither, which
    // leaves atPosition to decide.
    Pool().AddCallback(handle_, std::move(callback), 0.0f, false, true);
    return *this;
}

Sequence& Sequence::InsertCallback(float atPosition, TweenCallback callback) {
    Pool().AddCallback(handle_, std::move(callback), atPosition, false, false);
    return *this;
}

Sequence& Sequence::PrependCallback(TweenCallback callback) {
    Pool().AddCallback(handle_, std::move(callback), 0.0f, true, false);
    return *this;
}

Sequence NewSequence() { return Sequence(Pool().CreateSequence()); }

namespace detail {

// Ownership of the plugin moves through to the pool and the caller keeps only a handle. Target and
// life are passed on without a check.
Handle CreateTween(std::unique_ptr<TweenPlugin> plugin, float duration, const void* target,
                   const std::shared_ptr<void>* life) {
    return TweenPool::Get().Create(std::move(plugin), duration, target, life);
}

}  // namespace detail

}  // namespace engine::tween
