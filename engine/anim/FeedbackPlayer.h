#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/anim/Feedback.h"
#include "engine/base/Event.h"
#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"

// A named sequence of feedback steps (a puff, a bounce and a sound when a plot is plowed), the
// name being its object's. PlayFeedbacks starts a run: each active step plays after its delay and
// runs for its duration; inactive steps are skipped. The run completes, raising Completed, once
// the last step has ended (the longest delay + duration), at the engine's feedback stage after
// LateUpdate. StopFeedbacks ends a run early without completing it. Playing again while a run is
// going starts it over. Step hooks that throw are logged and the run goes on.
//
//     auto* player = go->AddComponent<engine::anim::FeedbackPlayer>();
//     auto* scale = player->AddFeedback<engine::anim::ScaleFeedback>();
//     scale->target = go->transform(); scale->to = {1.2f, 1.2f, 1}; scale->duration = 0.3f;
//     player->Completed += [] { ... };
//     player->PlayFeedbacks(go->transform()->position());
namespace engine::anim {

class FeedbackPlayer : public MonoBehaviour {
public:
    ~FeedbackPlayer() override;

    // Appends a step; the player owns it.
    template <class T, class... Args>
    T* AddFeedback(Args&&... args) {
        static_assert(std::is_base_of_v<Feedback, T>, "a feedback step derives from engine::anim::Feedback");
        auto step = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = step.get();
        AddFeedback(std::move(step));
        return raw;
    }
    Feedback* AddFeedback(std::unique_ptr<Feedback> step);
    const std::vector<std::unique_ptr<Feedback>>& feedbacks() const { return steps_; }
    template <class T>
    T* GetFeedback() const {
        for (const auto& s : steps_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Hands every step its owner (the steps' Initialization). Done by itself when the component
    // starts and before a first play; calling it again initialises the steps again.
    void Initialization();
    bool isInitialized() const { return initialized_; }

    // Starts a run at this position (steps that place something use it); intensity scales what
    // the steps make of it (a sound's volume). Nothing happens on a disabled player.
    void PlayFeedbacks();
    void PlayFeedbacks(Vector3 position, float intensity = 1.0f);
    // Calls Stop on every active step and ends the run without Completed.
    void StopFeedbacks();
    // Calls Reset on every active step (the built-in steps put back what they changed).
    void ResetFeedbacks();

    bool IsPlaying() const { return playing_; }
    // Seconds from PlayFeedbacks to the end of the last active step.
    float TotalDuration() const;
    // Seconds into the current (or last) run.
    float elapsed() const { return elapsed_; }

    // Runs on game time unless set: unscaled runs play while the time scale is zero.
    bool useUnscaledTime = false;

    Event<void()> Started;    // at each PlayFeedbacks
    Event<void()> Completed;  // when a run ends by itself

    // Moves the run on by `deltaTime` seconds, as a frame does.
    void Advance(float deltaTime);
    // Every enabled player, moved on by the frame's time; the engine calls it once per frame.
    static void UpdateAll();
    // Puts UpdateAll in the frame's feedback stage (engine::RegisterModules does, once).
    static void RegisterFrameStage();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Plays the steps whose delay has passed and moves the running ones on; answers false when a
    // hook destroyed the player or ended the run.
    bool Tick(bool mayComplete);
    static void List(FeedbackPlayer* player);
    static void Forget(FeedbackPlayer* player);

    std::vector<std::unique_ptr<Feedback>> steps_;
    bool initialized_ = false;
    bool playing_ = false;
    float elapsed_ = 0.0f;
    Vector3 position_;
    float intensity_ = 1.0f;
    unsigned run_ = 0;        // counts runs, so a hook that starts a new one is noticed
    int startFrame_ = -1;     // a run started during a frame first moves at the next one
    uint64_t enabledAt_ = 0;  // when it was last enabled, its place among the playing; 0 while disabled
};

}  // namespace engine::anim
