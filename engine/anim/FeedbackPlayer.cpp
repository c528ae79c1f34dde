#include "engine/anim/FeedbackPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Exceptions.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/UpdateList.h"

namespace engine::anim {

namespace {

UpdateList<FeedbackPlayer>& Active() {
    static UpdateList<FeedbackPlayer> list;
    return list;
}

const bool kStageRegistered = [] {
    Engine::AddFrameStage(FrameStage::Feedback, "engine::anim::FeedbackPlayer",
                          [] { FeedbackPlayer::UpdateAll(); });
    return true;
}();

}  // namespace

FeedbackPlayer::~FeedbackPlayer() { Active().Remove(this); }

Feedback* FeedbackPlayer::AddFeedback(std::unique_ptr<Feedback> step) {
    if (!step) throw ArgumentNullException("FeedbackPlayer::AddFeedback: the step is null");
    step->player_ = this;
    steps_.push_back(std::move(step));
    Feedback* raw = steps_.back().get();
    // A step added after initialisation still gets its owner.
    if (initialized_) Guard([&] { raw->Initialization(gameObject()); }, this);
    return raw;
}

void FeedbackPlayer::Start() {
    if (!initialized_) Initialization();
}

void FeedbackPlayer::OnEnable() { Active().Add(this); }
void FeedbackPlayer::OnDisable() { Active().Remove(this); }

void FeedbackPlayer::Initialization() {
    initialized_ = true;
    const std::weak_ptr<void> life = LifeToken();
    const size_t count = steps_.size();
    for (size_t i = 0; i < count && i < steps_.size(); ++i) {
        Feedback* step = steps_[i].get();
        step->player_ = this;
        Guard([&] { step->Initialization(gameObject()); }, this);
        if (life.expired()) return;
    }
}

float FeedbackPlayer::TotalDuration() const {
    float total = 0.0f;
    for (const auto& s : steps_)
        if (s->active)
            total = std::max(total, std::max(0.0f, s->delay) + std::max(0.0f, s->FeedbackDuration()));
    return total;
}

void FeedbackPlayer::PlayFeedbacks() { PlayFeedbacks(transform()->position(), 1.0f); }

void FeedbackPlayer::PlayFeedbacks(Vector3 position, float intensity) {
    if (!isActiveAndEnabled()) return;
    if (!initialized_) Initialization();
    const std::weak_ptr<void> life = LifeToken();
    if (life.expired()) return;
    playing_ = true;
    ++run_;
    elapsed_ = 0.0f;
    position_ = position;
    intensity_ = intensity;
    startFrame_ = Engine::InFrame() ? Time::frameCount() : -1;
    for (auto& s : steps_) {
        s->played_ = false;
        s->finished_ = false;
    }
    const unsigned run = run_;
    Started.InvokeSafely();
    if (life.expired() || run != run_ || !playing_) return;
    // Steps without a delay play at once; the run completes at the frame's feedback stage at the
    // earliest, so the caller never sees its effect finish (and return to a pool) inside this call.
    Tick(false);
}

void FeedbackPlayer::StopFeedbacks() {
    playing_ = false;
    ++run_;
    const std::weak_ptr<void> life = LifeToken();
    const size_t count = steps_.size();
    for (size_t i = 0; i < count && i < steps_.size(); ++i) {
        Feedback* step = steps_[i].get();
        if (!step->active) continue;
        Guard([&] { step->Stop(position_, intensity_); }, this);
        if (life.expired()) return;
    }
}

void FeedbackPlayer::ResetFeedbacks() {
    const std::weak_ptr<void> life = LifeToken();
    const size_t count = steps_.size();
    for (size_t i = 0; i < count && i < steps_.size(); ++i) {
        Feedback* step = steps_[i].get();
        if (!step->active) continue;
        Guard([&] { step->Reset(); }, this);
        if (life.expired()) return;
    }
}

bool FeedbackPlayer::Tick(bool mayComplete) {
    const std::weak_ptr<void> life = LifeToken();
    const unsigned run = run_;
    auto still = [&] { return !life.expired() && playing_ && run == run_; };
    bool allDone = true;
    const size_t count = steps_.size();
    for (size_t i = 0; i < count && i < steps_.size(); ++i) {
        Feedback* step = steps_[i].get();
        if (!step->active || step->finished_) continue;
        const float delay = std::max(0.0f, step->delay);
        if (!step->played_) {
            if (elapsed_ < delay) {
                allDone = false;
                continue;
            }
            step->played_ = true;
            Guard([&] { step->Play(position_, intensity_); }, this);
            if (!still()) return false;
        }
        const float length = step->FeedbackDuration();
        const float t = length > 0.0f ? std::clamp((elapsed_ - delay) / length, 0.0f, 1.0f) : 1.0f;
        if (t >= 1.0f) step->finished_ = true;
        Guard([&] { step->Progress(t); }, this);
        if (!still()) return false;
        if (!step->finished_) allDone = false;
    }
    if (allDone && mayComplete) {
        playing_ = false;
        Completed.InvokeSafely();
    }
    return true;
}

void FeedbackPlayer::Advance(float deltaTime) {
    if (!playing_ || !std::isfinite(deltaTime) || deltaTime < 0.0f) return;
    elapsed_ += deltaTime;
    Tick(true);
}

void FeedbackPlayer::UpdateAll() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    const int frame = Time::frameCount();
    Active().ForEach([&](FeedbackPlayer* p) {
        if (!p->playing_) return;
        const float dt = p->startFrame_ == frame ? 0.0f : (p->useUnscaledTime ? unscaled : scaled);
        Guard([&] { p->Advance(dt); }, p);
    });
}

}  // namespace engine::anim
