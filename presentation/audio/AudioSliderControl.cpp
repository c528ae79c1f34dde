/*
 * Ties one slider to the volume of one audio channel. Start restores the stored level, or 1 on a
 * first run, and applies it once; from then on value changes go to the facade, and PlayerPrefs is
 * written on release. The icon follows the slider's value whether or not a hub exists.
 */
#include "presentation/audio/AudioSliderControl.h"

#include <string>

#include "engine/base/Convert.h"
#include "engine/base/Debug.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/audio/ToolAudioManager.h"
#include "presentation/hub/Nimbo.h"

using Corvane::CentrilizedManager::ToolAudioManager;

namespace {

// The hub's audio facade; a slider in a scene without a hub moves nothing.
ToolAudioManager* Facade() { return Nimbo::Instance() != nullptr ? Nimbo::AudioManager() : nullptr; }

}  // namespace

void AudioSliderControl::Start() {
    _slider = GetComponent<engine::ui::Slider>();
    if (!_slider) {
        engine::Debug::LogWarning("AudioSliderControl: there is no slider on " + gameObject()->name(), this);
        return;
    }
    _slider->onValueChanged.AddListener(
        engine::Delegate<void(float)>::Bind<&AudioSliderControl::OnSlideValueChange>(this));
    _slider->onPointerReleased.AddListener(
        engine::Delegate<void(float)>::Bind<&AudioSliderControl::OnPointerReleased>(this));
    const std::string key = ToString(_audioChannel);
    if (engine::PlayerPrefs::HasKey(key)) {
        _slider->SetValue(engine::PlayerPrefs::GetFloat(key, 1.0f));
    } else {
        _slider->SetValue(1.0f);
        engine::PlayerPrefs::SetFloat(key, 1.0f);
        engine::Debug::Log("The value: " + engine::Convert::ToString(_slider->value()), this);
    }
    // Applied directly as well, so track and icon are right even if SetValue raised no change
    // event.
    OnSlideValueChange(_slider->value());
    updateStatusIcon();
}

void AudioSliderControl::OnSlideValueChange(float value) {
    if (ToolAudioManager* facade = Facade())
        facade->SetVolumeLevelForTrack(_audioChannel, ToolAudioManager::LevelToDecibels(value), 0.0f);
    updateStatusIcon();
}

void AudioSliderControl::OnPointerReleased(float value) {
    (void)value;
    // The slider's linear position is stored, not decibels, so Start can hand it straight back to
    // SetValue.
    if (_slider) engine::PlayerPrefs::SetFloat(ToString(_audioChannel), _slider->value());
}

void AudioSliderControl::updateStatusIcon() {
    if (!statusImage || !onSprite || !offSprite || !_slider) return;
    // An exact comparison with 0: a level of 0.01 still shows the on sprite.
    statusImage->SetSprite(_slider->value() != 0.0f ? onSprite : offSprite);
}
