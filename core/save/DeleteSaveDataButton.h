#pragma once

#include <cstdint>

#include "engine/runtime/MonoBehaviour.h"

// A hidden control: a quick run of clicks quits the application. It deletes nothing itself.
class DeleteSaveDataButton : public engine::MonoBehaviour {
public:
    static constexpr float timeIntoClicks = 0.7f;  // longest pause between two clicks of a run
    static constexpr int32_t clicksToDelete = 15;

    void OnClickDeleteButton();

    int32_t Clicks() const { return clicks_; }
    bool HasFired() const { return fired_; }

protected:
    void Update() override;

private:
    int32_t clicks_ = 0;
    float lastClickTime_ = -1.0f;  // unscaled time of the last click
    bool fired_ = false;
};
