#pragma once

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

// A floating amount text that rises and fades where something was bought, sold or harvested.
class ParticleUIText : public engine::MonoBehaviour {
public:
    std::string poolKey;
    engine::Ref<engine::ui::Text> coinAmountText;
    engine::Ref<engine::ui::CanvasGroup> particleCanvasgroup;
    engine::Ref<engine::GameObject> objectToDespawn;
    engine::Ref<engine::GameObject> particleImage;

    void SetAmountText(int32_t amount);
    void SetText(const std::string& text, bool isImageActive);
    void FadeText(float time);
    void DespawnParticle();
};
