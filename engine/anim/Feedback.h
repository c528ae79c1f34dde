#pragma once

#include <string>

#include "engine/base/Vector3.h"

// One step of a feedback sequence (FeedbackPlayer). A step has an active flag, a delay and a
// duration, and four hooks the player calls: Initialization (with the player's object), Play (at
// a position, with an intensity), Stop and Reset; steps that change something over their duration
// also get Progress. The player calls Play, Progress, Stop and Reset only on active steps.
//
// The game adds its own kinds by deriving and overriding the hooks (calling the base's first where
// it does something):
//
//     class PoolSpawnFeedback : public engine::anim::Feedback {
//         void Play(engine::Vector3 position, float intensity) override { ... }
//     };
namespace engine {
class GameObject;
}

namespace engine::anim {

class FeedbackPlayer;

class Feedback {
public:
    virtual ~Feedback() = default;

    std::string label;  // names the step in logs
    bool active = true;
    float delay = 0.0f;     // seconds from PlayFeedbacks to this step's Play
    float duration = 0.0f;  // seconds the step runs after its Play

    // The seconds the player waits for this step after its delay; steps with a length of their
    // own (a sound's clip) answer it.
    virtual float FeedbackDuration() const { return duration; }

    // The player and its object, known from Initialization on.
    FeedbackPlayer* player() const { return player_; }
    GameObject* owner() const { return owner_; }

    // ---- hooks ----
    // Base: remembers the owner. Called for every step, active or not.
    virtual void Initialization(GameObject* owner) { owner_ = owner; }
    virtual void Play(Vector3 position, float intensity) { (void)position, (void)intensity; }
    // Each frame while the step runs, with its progress 0..1; 1 comes exactly once, at its end
    // (at once for a step of no duration).
    virtual void Progress(float normalizedTime) { (void)normalizedTime; }
    virtual void Stop(Vector3 position, float intensity) { (void)position, (void)intensity; }
    virtual void Reset() {}

    // Whether the current run has played this step, and whether it has run to its end.
    bool played() const { return played_; }
    bool finished() const { return finished_; }

private:
    friend class FeedbackPlayer;
    FeedbackPlayer* player_ = nullptr;
    GameObject* owner_ = nullptr;
    bool played_ = false;
    bool finished_ = false;
};

}  // namespace engine::anim
