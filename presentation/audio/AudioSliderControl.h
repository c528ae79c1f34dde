#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "presentation/audio/ACollectionGroup.h"

// A volume slider of the settings: while it moves the channel's track follows it, and the level
// is stored under the channel's name ("SFX" or "MUSIC") when the finger lets go.
class AudioSliderControl : public engine::MonoBehaviour {
public:
    ACollectionGroup _audioChannel = ACollectionGroup::MUSIC;
    engine::Ref<engine::ui::Image> statusImage;
    std::shared_ptr<engine::Sprite> onSprite;
    std::shared_ptr<engine::Sprite> offSprite;

    void OnSlideValueChange(float value);
    void updateStatusIcon();
    void OnPointerReleased(float value);

protected:
    void Start() override;

private:
    engine::Ref<engine::ui::Slider> _slider;
};
