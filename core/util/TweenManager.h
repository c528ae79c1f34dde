#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/util/Easings.h"
#include "core/util/Tween.h"
#include "engine/base/AnimationCurve.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// Steps every framework tween once per frame. The first Create makes the object "TweenManager"
// that carries it and keeps it across scene loads. Tweens are kept by UniqueId: a new tween
// under a key still in use replaces the old one, which is stopped without callbacks.
namespace QTR_Framework {

class TweenManager : public engine::MonoBehaviour {
public:
    static std::shared_ptr<Tween> Create(Tween::Config config, Tween::EaseFunc easeFunction,
                                         Tween::Callback updateCallback, Tween::Callback finishCallback);
    // easeType must be a member of Easings::All (engine::KeyNotFoundException otherwise).
    static std::shared_ptr<Tween> Create(Tween::Config config, Easings::All easeType,
                                         Tween::Callback updateCallback, Tween::Callback finishCallback);
    // The tween's progress read through the curve (kept as a copy).
    static std::shared_ptr<Tween> Create(Tween::Config config, const engine::AnimationCurve& animationCurve,
                                         Tween::Callback updateCallback, Tween::Callback finishCallback);

    // A timer: a linear tween from 0 to 1 over `time` whose finish callback is the point.
    static std::shared_ptr<Tween> Delay(engine::GameObject* reference, std::string id, float time,
                                        bool useUnscaledTime, Tween::Callback finishCallback);

    // Every tween with this Id (not UniqueId), or every tween owned by the object.
    static void StopTween(std::string_view id, Tween::StopAction stopAction);
    static void StopTween(const engine::GameObject* reference, Tween::StopAction stopAction);
    static void PauseTween(std::string_view id);
    static void PauseTween(const engine::GameObject* reference);
    static void ResumeTween(std::string_view id);
    static void ResumeTween(const engine::GameObject* reference);

    // The object carrying the manager (null before the first Create), and the tween kept under
    // a key (null when none). Stopped tweens stay until the next frame's clean-up.
    static engine::GameObject* root();
    static std::shared_ptr<Tween> Find(std::string_view uniqueId);
    static int Count();

    // Back to the start of a run: no tweens, no manager object known, no frame stepped.
    static void Reset();

protected:
    void Update() override;

private:
    struct Table {
        std::unordered_map<std::string, std::shared_ptr<Tween>> byKey;
        std::vector<std::shared_ptr<Tween>> order;  // creation order, the stepping order
    };

    static void EnsureManager();
    static std::vector<std::shared_ptr<Tween>> Matching(std::string_view id);
    static std::vector<std::shared_ptr<Tween>> Matching(const engine::GameObject* reference);
    static void Step();

    static inline engine::Ref<engine::GameObject> root_;
    static inline std::unique_ptr<Table> tweens_;
    static inline int lastFrame_ = -1;
};

}  // namespace QTR_Framework
