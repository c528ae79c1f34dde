#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/catalogue/PictureLoads.h"
#include "core/records/FarmObjectData.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/localisation/ILocalize.h"
#include "presentation/windows/InGameNotification.h"

// One furniture offer of the furniture store window, on the pooled template the main store's
// furniture buttons use as well. It answers taps only between the store window's SetFurniData
// and its Despawn, so a template the main store set up never opens this window's dialog.
class FurniBuyButton : public engine::MonoBehaviour, public Lexicana::ILocalize {
public:
    engine::Ref<engine::ui::Image> furniImage;
    engine::Ref<engine::ui::Text> price;
    // The decoration's name in the player's language, so a card without art says what it sells.
    engine::Ref<engine::ui::Text> furniName;
    engine::Ref<engine::ui::Text> currentAmountText;
    engine::Ref<engine::GameObject> priceContainer;
    engine::Ref<InGameNotification> inGameNotification;
    bool neverLocked = true;
    engine::Ref<engine::GameObject> lockImage;
    std::shared_ptr<DecorationData> decorationData;
    int32_t currentAmount = 0;
    bool isFirstFurni = false;
    bool canBeBought = true;

    const std::string& FurniID() const;
    // The saved tutorial flag "Tutorial" / "HasBoughtFirstFurni".
    static bool hasBoughtFurni();
    static void hasBoughtFurni(bool value);

    void SetFurniData(std::shared_ptr<DecorationData> _decorationData, int32_t _currentAmount,
                      bool _isFirstFurni);
    void UpdateFurniData(int32_t newAmount);
    void SetLockedButton();
    void BuyFurni();
    void SetNotification();
    void EnableButton(bool isEnabled);
    void OnSpriteLoaded(std::shared_ptr<engine::Sprite> sprite);
    void Despawn();

    // Named again at each change of the player's language.
    void OnLocalize() override { ShowName(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowName();
    void ReleasePicture();
    engine::GameObject* GameObjectIcon() const;

    bool loadedPicture_ = false;
    PictureLoads pictures_;
};
