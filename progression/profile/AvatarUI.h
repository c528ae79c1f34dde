#pragma once

#include <string>
#include <vector>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "progression/profile/PlayerProfile.h"

class PlayerProfileManager;

// The avatar drawn with interface pictures inside the profile windows. The windows draw the
// clothing themselves.
class AvatarUI : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Image> bodySprite;
    engine::Ref<engine::ui::Image> clothingSprite;
    engine::Ref<engine::ui::Image> headSprite;
    engine::Ref<engine::ui::Image> upperHairSprite;
    engine::Ref<engine::ui::Image> lowerHairSprite;
    engine::Ref<engine::ui::Image> earSprite;
    std::vector<engine::Ref<engine::ui::Image>> cheeksSprite;
    engine::Ref<engine::ui::Image> accesorySprite;
    engine::Ref<PlayerProfileManager> profileManager;
    engine::Ref<engine::ui::Text> poseName;
    std::string clothingName;

    void SetAvatarClothes();
    void Despawn();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnPlayerPartChanged(PlayerPartsType type);
    void DrawSkin();
    void DrawHair();
    void DrawAccesory();
};

// Tints a picture's hair colour property on a material of its own.
void SetHairColor(engine::ui::Image& image, const engine::Color& color);
