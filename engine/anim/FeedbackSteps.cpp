/*
 * Gives the built-in feedback steps their effect on transforms, alphas, objects and sound sources.
 * For the moving steps, the template in the header checks Usable before it calls Read or Write, so
 * those use the target without a null test. The other steps look their target up again at each
 * hook and do nothing when it is gone.
 */
#include "engine/anim/FeedbackSteps.h"

#include <algorithm>
#include <utility>

#include "engine/base/Debug.h"

namespace engine::anim {

float FeedbackShape::Evaluate(float t) const {
    if (curve.length() > 0) return curve.Evaluate(t);
    return tween::EvaluateEase(ease, t);
}

Vector3 ScaleFeedback::Read() const { return target.get()->localScale(); }

void ScaleFeedback::Write(Vector3 value) const { target.get()->SetLocalScale(value); }

Vector3 PositionFeedback::Read() const {
    Transform* t = target.get();
    return local ? t->localPosition() : t->position();
}

void PositionFeedback::Write(Vector3 value) const {
    Transform* t = target.get();
    if (local) {
        t->SetLocalPosition(value);
    } else {
        t->SetPosition(value);
    }
}

void PositionFeedback::Play(Vector3 position, float intensity) {
    // The base call comes first because it sets the start value the relative end is built on: from
    // x = 2 with `to` x = 3, the run ends at 5.
    MovingFeedback::Play(position, intensity);
    // A relative move's end is fixed when the run starts.
    if (Usable()) end_ = relative ? start() + to : to;
}

void FadeFeedback::Bind(std::function<float()> getAlpha, std::function<void(float)> setAlpha,
                        const Object* owner) {
    get_ = std::move(getAlpha);
    set_ = std::move(setAlpha);
    watched_ = owner != nullptr;
    // An empty weak pointer also counts as expired, so watched_ tells "no owner given" from "owner
    // destroyed".
    owner_ = owner != nullptr ? std::weak_ptr<void>(owner->LifeToken()) : std::weak_ptr<void>();
    Forget();
}

bool FadeFeedback::Usable() const {
    if (!get_ || !set_) return false;
    // An owner that was given and is gone: its alpha is gone with it.
    return !watched_ || !owner_.expired();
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
    // Without a clip this answers a duration of zero or less, which the player treats as finished
    // at once.
    if (duration > 0.0f || !clip) return duration;
    return clip->length();
}

void SoundFeedback::Play(Vector3, float intensity) {
    audio::AudioSource* s = source.get();
    if (s == nullptr || !clip) return;
    // A negative intensity plays at volume 0, while one above 1 is not capped here.
    s->PlayOneShot(clip, volume * std::max(0.0f, intensity));
}

void SoundFeedback::Stop(Vector3, float) {
    if (!stopOnStop) return;
    if (audio::AudioSource* s = source.get()) s->Stop();
}

}  // namespace engine::anim
