#include "engine/anim/FeedbackPlayer.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/Exceptions.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Guard.h"
#include "engine/runtime/Time.h"

namespace engine::anim {

namespace {

// The playing players, keyed by when each was last enabled: the frame steps them in that order,
// as if every enabled player were listed, while an idle one costs nothing. A player is listed
// when it starts playing or is enabled while playing, and leaves when it is disabled or
// destroyed, or at the first frame that finds its run over. Each player keeps when it was last
// enabled itself (0 while disabled), so enabling one files nothing.
struct Playing {
    std::map<uint64_t, FeedbackPlayer*> players;
    uint64_t nextSequence = 1;
};

Playing& Listed() {
    static Playing playing;
    return playing;
}

}  // namespace

void FeedbackPlayer::List(FeedbackPlayer* player) {
    if (player->enabledAt_ != 0) Listed().players.emplace(player->enabledAt_, player);
}

// Forgets the player altogether: unlisted and no longer counted as enabled.
void FeedbackPlayer::Forget(FeedbackPlayer* player) {
    if (player->enabledAt_ == 0) return;
    Listed().players.erase(player->enabledAt_);
    player->enabledAt_ = 0;
}

void FeedbackPlayer::RegisterFrameStage() {
    Engine::AddFrameStage(FrameStage::Feedback, engine::QualifiedTypeName<engine::anim::FeedbackPlayer>(),
                          [] { FeedbackPlayer::UpdateAll(); });
}

FeedbackPlayer::~FeedbackPlayer() { Forget(this); }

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

void FeedbackPlayer::OnEnable() {
    Forget(this);
    enabledAt_ = Listed().nextSequence++;
    if (playing_) List(this);
}

void FeedbackPlayer::OnDisable() { Forget(this); }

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
    List(this);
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
    Playing& listed = Listed();
    // Players enabled during the walk wait for the next frame; one that starts playing during
    // it is stepped in this walk when its place is still ahead. The walk looks its next player
    // up afresh after each step, since a step may list, unlist or destroy players.
    const uint64_t enabledBefore = listed.nextSequence;
    for (auto it = listed.players.begin(); it != listed.players.end() && it->first < enabledBefore;) {
        const uint64_t sequence = it->first;
        FeedbackPlayer* p = it->second;
        if (!p->playing_) {
            it = listed.players.erase(it);
            continue;
        }
        const float dt = p->startFrame_ == frame ? 0.0f : (p->useUnscaledTime ? unscaled : scaled);
        Guard([&] { p->Advance(dt); }, p);
        it = listed.players.upper_bound(sequence);
    }
}

}  // namespace engine::anim
