#pragma once

#include "engine/anim/FeedbackPlayer.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"

class StorageManager;

// The heads-up barn: a bar filled as far as the barn is full, redrawn a moment after a change so
// it follows the flying products.
class StorageIcon : public engine::MonoBehaviour {
public:
    static constexpr float kRedrawDelay = 0.3f;

    engine::Ref<engine::ui::Image> capacityFillBar;
    engine::Ref<engine::anim::FeedbackPlayer> cropFeedback;

    static StorageIcon* instance();

    void PlayCropFeedback();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Initialize();
    void Refresh();
    void Redraw();

    engine::Ref<StorageManager> storage_;
    bool subscribed_ = false;
};
