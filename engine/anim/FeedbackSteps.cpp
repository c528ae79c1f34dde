#include "engine/anim/FeedbackSteps.h"

#include <algorithm>
#include <utility>

#include "engine/base/Debug.h"

namespace engine::anim {

namespace {

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

}  // namespace

float FeedbackShape::Evaluate(float t) const {
    if (curve.length() > 0) return curve.Evaluate(t);
    return tween::EvaluateEase(ease, t);
}

// ---- scale ----

void ScaleFeedback::Initialization(GameObject* owner) {
    Feedback::Initialization(owner);
    if (Transform* t = target.get()) {
        initial_ = t->localScale();
        captured_ = true;
    }
}

void ScaleFeedback::Play(Vector3, float) {
    Transform* t = target.get();
    if (t == nullptr) return;
    if (!captured_) {
        initial_ = t->localScale();
        captured_ = true;
    }
    start_ = useFrom ? from : t->localScale();
}

void ScaleFeedback::Progress(float normalizedTime) {
    if (Transform* t = target.get()) t->SetLocalScale(Lerp(start_, to, shape.Evaluate(normalizedTime)));
}

void ScaleFeedback::Reset() {
    if (Transform* t = target.get(); t != nullptr && captured_) t->SetLocalScale(initial_);
}

// ---- position ----

Vector3 PositionFeedback::Read() const {
    Transform* t = target.get();
    return local ? t->localPosition() : t->position();
}

void PositionFeedback::Write(Vector3 v) const {
    Transform* t = target.get();
    if (local) {
        t->SetLocalPosition(v);
    } else {
        t->SetPosition(v);
    }
}

void PositionFeedback::Initialization(GameObject* owner) {
    Feedback::Initialization(owner);
    if (target) {
        initial_ = Read();
        captured_ = true;
    }
}

void PositionFeedback::Play(Vector3, float) {
    if (!target) return;
    if (!captured_) {
        initial_ = Read();
        captured_ = true;
    }
    start_ = useFrom ? from : Read();
    end_ = relative ? start_ + to : to;
}

void PositionFeedback::Progress(float normalizedTime) {
    if (target) Write(Lerp(start_, end_, shape.Evaluate(normalizedTime)));
}

void PositionFeedback::Reset() {
    if (target && captured_) Write(initial_);
}

// ---- fade ----

void FadeFeedback::Bind(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                        const Object* owner) {
    get_ = std::move(getAlpha);
    set_ = std::move(setAlpha);
    watched_ = owner != nullptr;
    owner_ = owner != nullptr ? std::weak_ptr<void>(owner->LifeToken()) : std::weak_ptr<void>();
    captured_ = false;
}

bool FadeFeedback::Usable() const {
    if (!get_ || !set_) return false;
    // An owner that was given and is gone: its alpha is gone with it.
    return !watched_ || !owner_.expired();
}

void FadeFeedback::Initialization(GameObject* owner) {
    Feedback::Initialization(owner);
    if (Usable()) {
        initial_ = get_();
        captured_ = true;
    }
}

void FadeFeedback::Play(Vector3, float) {
    if (!Usable()) return;
    if (!captured_) {
        initial_ = get_();
        captured_ = true;
    }
    start_ = useFrom ? from : get_();
}

void FadeFeedback::Progress(float normalizedTime) {
    if (Usable()) set_(start_ + (to - start_) * shape.Evaluate(normalizedTime));
}

void FadeFeedback::Reset() {
    if (Usable() && captured_) set_(initial_);
}

// ---- set active ----

void SetActiveFeedback::Apply(Change change) const {
    GameObject* go = target.get();
    if (go == nullptr) return;
    switch (change) {
        case Change::Unchanged:
            break;
        case Change::Active:
            go->SetActive(true);
            break;
        case Change::Inactive:
            go->SetActive(false);
            break;
        case Change::Toggle:
            go->SetActive(!go->activeSelf());
            break;
    }
}

void SetActiveFeedback::Play(Vector3, float) { Apply(onPlay); }
void SetActiveFeedback::Stop(Vector3, float) { Apply(onStop); }
void SetActiveFeedback::Reset() { Apply(onReset); }

// ---- sound ----

float SoundFeedback::FeedbackDuration() const {
    if (duration > 0.0f || !clip) return duration;
    return clip->length();
}

void SoundFeedback::Play(Vector3, float intensity) {
    audio::AudioSource* s = source.get();
    if (s == nullptr || !clip) return;
    s->PlayOneShot(clip, volume * std::max(0.0f, intensity));
}

void SoundFeedback::Stop(Vector3, float) {
    if (!stopOnStop) return;
    if (audio::AudioSource* s = source.get()) s->Stop();
}

}  // namespace engine::anim
