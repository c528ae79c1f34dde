#pragma once

#include "engine/input/Finger.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SaleBoxManager;
class LevelUnlockableManager;
class GameController;

// The sale box on the farm: its countdown panel with the two skip buttons, the open marker, and
// the tap that opens window "SaleBox" once the motorbike has brought the box. It unlocks the box
// as soon as the farm level unlocks its feature.
class SaleboxContainer : public engine::MonoBehaviour {
public:
    static constexpr const char* kWindowId = "SaleBox";

    engine::Ref<engine::GameObject> timerObject;
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::ui::Image> timerBar;
    engine::Ref<engine::GameObject> openSaleboxButton;
    engine::Ref<engine::ui::Button> skipButton;
    engine::Ref<engine::GameObject> unlockButton;
    engine::Ref<engine::ui::Text> skipGemsPriceText;
    engine::Ref<engine::physics::Collider2D> boxCollider;
    engine::Ref<SaleBoxManager> boxManager;
    bool canOpenBox = false;

    void InitUnlockableFeature();
    void InitSaleboxManager();
    void CheckForUnlockedSaleBoxFeature();
    void UnlockSaleBox();
    void OnBoxEnter();
    void OnBoxArrived();
    void OnBoxLeft();
    void OnTimerUpdate(float timer, float maxTimer);
    // The video skip button.
    void SkipSaleBox();
    // The gem skip button.
    void SkipSaleBoxWithGems();
    // A tap selecting the box.
    void OnTouch(engine::input::Finger* finger);

    // "HH:MM:SS" of whole seconds.
    static std::string TimerText(float seconds);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void WaitForManagers();
    void OnStartupLoaded();
    void FollowUnlocks(LevelUnlockableManager* unlocks);
    static bool IsVideoAvailable();

    engine::Ref<LevelUnlockableManager> unlocks_;
    engine::Ref<GameController> startup_;
    bool startupFollowed_ = false;
    bool unlocksReady_ = false;
    bool unlocksFollowed_ = false;
    bool managerFollowed_ = false;
};
