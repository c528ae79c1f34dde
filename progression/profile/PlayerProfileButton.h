#pragma once

#include <memory>

#include "economy/widgets/BasicItemDisplay.h"
#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "progression/profile/PlayerProfile.h"

// One style button: shows a style and applies it when pressed; its frame marks the style the
// profile holds.
class PlayerProfileButton : public engine::MonoBehaviour {
public:
    using OnProfileButtonPressed = engine::Event<void(PlayerProfileButton*)>;
    static constexpr const char* frameName = "SelectedFrame";

    std::shared_ptr<PlayerStyle> playerStyle;
    PlayerPartsType stylePart = PlayerPartsType::Hair;
    OnProfileButtonPressed ProfileButtonPressed;
    engine::Ref<BasicItemDisplay> itemDisplay;
    engine::Ref<engine::GameObject> frameImage;

    void Setup(PlayerPartsType partsType, std::shared_ptr<PlayerStyle> style);
    void EnableFrame(bool isEnabled);
    // The button's click.
    void ChangePlayerStyle();
    // The frame rule: the style is the one the profile holds for the part.
    bool IsCurrentStyle() const;

protected:
    void Start() override;
    void OnEnable() override;

private:
    void FindFrame();
};
