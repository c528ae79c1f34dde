#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/profile/PlayerProfile.h"

// Opens the first customization "Profile" at a start until a profile has been confirmed once.
class FirstCustomizationController : public engine::MonoBehaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Check();
};

// Keeps the farm screen's profile button disabled until the tutorial has ended.
class ButtonProfileController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Button> buttonProfileUI;

    void HandleButtonTutorial();

protected:
    void Start() override { HandleButtonTutorial(); }
    void OnEnable() override;
    void OnDisable() override;
};

// Tints its picture with the profile's background colour.
class BackgroundProfileController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> backgroundImage;

    void SetBackgroundColor();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnProfileLoad() { SetBackgroundColor(); }
    void OnPartChanged(PlayerPartsType type);
};

// Steps through every clothing style of the catalogue, owned or not.
class ChangePlayerClothe : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> clothImage;
    std::vector<std::shared_ptr<PlayerClothes>> playerClothes;
    int32_t currentClothIndex = 0;

    void OnLoadProfile();
    void MoveNextCloth();
    void PreviousCloth();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnPartChanged(PlayerPartsType) {}
    void Apply();
};
