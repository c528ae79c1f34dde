#pragma once

#include <cstdint>

#include "engine/anim/FeedbackPlayer.h"
#include "engine/base/Event.h"
#include "engine/base/Vector2.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The level badge of the heads-up display: level number, experience bar, player and farm names.
// It trails the level record on purpose: experience arrives as flying particles, each arrival
// plays the feedback and lets the shown experience count up to the record; when the shown level
// is complete the badge jumps to the record and opens the level-up window "NewLevel".
class FarmLevelUI : public engine::MonoBehaviour {
public:
    static constexpr const char* kNewLevelWindowId = "NewLevel";

    // The shown or the recorded state: level, cumulative experience and the level's bounds.
    struct LevelState {
        int32_t level = 1;
        float exp = 0.0f;
        int32_t minExp = 0;
        int32_t maxExp = 3;
    };

    // The badge of the scene; null when there is none.
    static FarmLevelUI* instance();

    engine::Ref<engine::ui::Text> experiencePointsText;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> playerName;
    engine::Ref<engine::ui::Text> farmName;
    engine::Ref<engine::ui::Image> fillBarImage;
    engine::Ref<engine::anim::FeedbackPlayer> experienceFeedback;
    // At start-up and each time the shown experience completes a shown level.
    engine::Event<void()> OnLevelUp;

    float expAnimSpeed = 1.5f;
    engine::Vector2 fillRange{0.06f, 0.94f};

    // Called by the sale flows after each experience particle has added its points.
    void PlayExperienceFeedback();

    int32_t ShowingLevel() const { return showing_.level; }
    const LevelState& Showing() const { return showing_; }
    const LevelState& Target() const { return target_; }
    bool canAnimate() const { return canAnimate_; }

    void OnFinishLoadingFarmLevel();
    void OnUpdateExperience();
    void OnUpdateProfileInfo();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void UpdateExperienceUI();
    static LevelState FromRecord();
    void ReadLevelWhenLoaded();

    LevelState showing_;
    LevelState target_;
    bool canAnimate_ = false;
    bool subscribedLevel_ = false;
    bool subscribedProfile_ = false;
};
