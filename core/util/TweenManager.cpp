/*
 * Holds the framework's tweens in one static table and moves them on from the manager component's
 * Update. The Create overloads and Delay all end in the first Create, which makes sure a manager
 * object exists and files the tween both by key and in creation order. Stop, Pause and Resume only
 * change the state of matching tweens and leave the table alone. Step clears out stopped tweens at
 * the start of a frame and then advances the rest, so the two containers must be changed together.
 */
#include "core/util/TweenManager.h"

#include <algorithm>
#include <utility>

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"

namespace QTR_Framework {

namespace {

// The table, root and frame number are statics and do not go away with the manager object, so
// Reset is handed to the engine's reset hook.
const engine::AutoReset kReset{engine::QualifiedTypeName<QTR_Framework::TweenManager>(),
                               [] { TweenManager::Reset(); }};

}  // namespace

std::shared_ptr<Tween> TweenManager::Create(Tween::Config config, Tween::EaseFunc easeFunction,
                                            Tween::Callback updateCallback, Tween::Callback finishCallback) {
    EnsureManager();
    if (!tweens_) tweens_ = std::make_unique<Table>();

    // Built before the table is touched: an empty ease throws here, and a tween already filed
    // under the key carries on.
    auto tween = std::make_shared<Tween>(std::move(config), std::move(easeFunction),
                                         std::move(updateCallback), std::move(finishCallback));
    // Refers to the string inside the new tween's own config, which the local pointer keeps alive
    // for the rest of the function.
    const std::string& key = tween->CurrentConfig().UniqueId();
    if (auto it = tweens_->byKey.find(key); it != tweens_->byKey.end()) {
        // The newer tween wins; the older one ends quietly, as if it had never been asked to finish.
        std::shared_ptr<Tween> old = it->second;
        old->Stop(Tween::StopAction::DoNothing);
        // The pointer in `old` is a copy, so it still identifies the tween in the order list once
        // the map entry is gone.
        tweens_->byKey.erase(it);
        std::erase(tweens_->order, old);
    }
    tweens_->byKey.emplace(key, tween);
    // A replacement goes to the back of the stepping order and does not inherit the place of the
    // tween it replaced.
    tweens_->order.push_back(tween);
    return tween;
}

std::shared_ptr<Tween> TweenManager::Create(Tween::Config config, Easings::All easeType,
                                            Tween::Callback updateCallback, Tween::Callback finishCallback) {
    const auto& functions = Easings::Functions();
    auto it = functions.find(easeType);
    if (it == functions.end()) {
        // Thrown before the main Create runs, so no manager is made and a tween under the same key
        // is not replaced.
        throw engine::KeyNotFoundException("The given ease " +
                                           std::to_string(static_cast<int32_t>(easeType)) +
                                           " was not present in the easing table.");
    }
    return Create(std::move(config), Tween::EaseFunc(it->second), std::move(updateCallback),
                  std::move(finishCallback));
}

std::shared_ptr<Tween> TweenManager::Create(Tween::Config config,
                                            const engine::AnimationCurve& animationCurve,
                                            Tween::Callback updateCallback, Tween::Callback finishCallback) {
    // The tween may outlive the caller's curve, so the lambda owns its own.
    Tween::EaseFunc ease([curve = animationCurve](float t) { return curve.Evaluate(t); });
    return Create(std::move(config), std::move(ease), std::move(updateCallback), std::move(finishCallback));
}

std::shared_ptr<Tween> TweenManager::Delay(engine::GameObject* reference, std::string id, float time,
                                           bool useUnscaledTime, Tween::Callback finishCallback) {
    // A second Delay with the same object and id restarts the timer, and the first one's callback
    // is never called. A time of 0 finishes on the tween's first step, not inside this call.
    return Create(Tween::Config(reference, std::move(id), 0.0f, 1.0f, time, useUnscaledTime),
                  Easings::All::Linear, nullptr, std::move(finishCallback));
}

void TweenManager::StopTween(std::string_view id, Tween::StopAction stopAction) {
    // Finish callbacks may run inside this loop. A tween they create under the same id is not in
    // the list being walked and so is not stopped.
    for (auto& tween : Matching(id)) tween->Stop(stopAction);
}

void TweenManager::StopTween(const engine::GameObject* reference, Tween::StopAction stopAction) {
    for (auto& tween : Matching(reference)) tween->Stop(stopAction);
}

void TweenManager::PauseTween(std::string_view id) {
    // Paused tweens stay in the table and keep their key; Step still visits them, but Advance
    // returns at once.
    for (auto& tween : Matching(id)) tween->Pause();
}

void TweenManager::PauseTween(const engine::GameObject* reference) {
    for (auto& tween : Matching(reference)) tween->Pause();
}

void TweenManager::ResumeTween(std::string_view id) {
    for (auto& tween : Matching(id)) tween->Resume();
}

void TweenManager::ResumeTween(const engine::GameObject* reference) {
    for (auto& tween : Matching(reference)) tween->Resume();
}

engine::GameObject* TweenManager::root() { return root_.get(); }

// The result may already be stopped, since stopped tweens remain until the next Step; check
// CurrentState before relying on it.
std::shared_ptr<Tween> TweenManager::Find(std::string_view uniqueId) {
    if (!tweens_) return nullptr;
    auto it = tweens_->byKey.find(std::string(uniqueId));
    return it == tweens_->byKey.end() ? nullptr : it->second;
}

// Includes paused tweens and stopped ones not yet cleared out.
int TweenManager::Count() { return tweens_ ? static_cast<int>(tweens_->order.size()) : 0; }

// Tweens are dropped without Stop, so no callback is called and a caller still holding one sees
// its last state. The frame number goes back to -1 so that even frame 0 counts as new.
void TweenManager::Reset() {
    root_.reset();
    tweens_.reset();
    lastFrame_ = -1;
}

void TweenManager::Update() { Step(); }

void TweenManager::EnsureManager() {
    // The reference reads as null once the object is gone, so a later Create finds or makes
    // another manager.
    if (root_) return;
    if (engine::GameObject* existing = [] {
            auto* manager = engine::FindObjectOfType<TweenManager>(true);
            return manager != nullptr ? manager->gameObject() : nullptr;
        }()) {
        // A manager already present is adopted as it is; only one made below is marked to survive
        // scene loads.
        root_ = existing;
        return;
    }
    engine::GameObject* go = engine::GameObject::Create("TweenManager");
    go->AddComponent<TweenManager>();
    engine::Object::DontDestroyOnLoad(go);
    root_ = go;
}

// Callbacks may create, stop or replace tweens, so every walk goes over a snapshot.
std::vector<std::shared_ptr<Tween>> TweenManager::Matching(std::string_view id) {
    std::vector<std::shared_ptr<Tween>> out;
    if (!tweens_) return out;
    for (const auto& tween : tweens_->order)
        if (tween->CurrentConfig().Id() == id) out.push_back(tween);
    return out;
}

std::vector<std::shared_ptr<Tween>> TweenManager::Matching(const engine::GameObject* reference) {
    std::vector<std::shared_ptr<Tween>> out;
    // OwnerObject is null for tweens without an owner and for those whose owner is gone, so a null
    // reference would otherwise match all of these.
    if (!tweens_ || reference == nullptr) return out;
    for (const auto& tween : tweens_->order)
        if (tween->CurrentConfig().OwnerObject() == reference) out.push_back(tween);
    return out;
}

void TweenManager::Step() {
    // Several manager objects may exist; the tweens move once per frame whichever runs first.
    const int frame = engine::Time::frameCount();
    if (frame == lastFrame_) return;
    // Recorded even when there is no table yet, so tweens first created later in this frame wait
    // for the next one.
    lastFrame_ = frame;
    if (!tweens_) return;

    // Cleared before stepping, not after, so a tween that finishes in this frame can still be
    // found until the next Step. Both containers are filtered by the same test, which keeps Find
    // and Count in agreement.
    std::erase_if(tweens_->order,
                  [](const std::shared_ptr<Tween>& t) { return t->CurrentState() == Tween::State::Stopped; });
    std::erase_if(tweens_->byKey,
                  [](const auto& entry) { return entry.second->CurrentState() == Tween::State::Stopped; });

    // The copied pointers keep each tween alive even if a callback replaces it or resets the
    // manager. Tweens created during the walk get their first step next frame, and those stopped
    // during it are passed over by Advance.
    const std::vector<std::shared_ptr<Tween>> snapshot = tweens_->order;
    const float scaled = engine::Time::deltaTime();
    const float unscaled = engine::Time::unscaledDeltaTime();
    for (const auto& tween : snapshot) {
        const float elapsed = tween->CurrentConfig().UseUnscaledTime() ? unscaled : scaled;
        // One tween's failing callback must not hold up the others.
        engine::Guard([&] { tween->Advance(elapsed); }, root_.get());
    }
}

}  // namespace QTR_Framework
