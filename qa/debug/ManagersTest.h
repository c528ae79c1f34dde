/*
 * Declares a scene component that puts button actions, the callbacks for their outcomes and the
 * few widgets they involve on one object. Start and OnDisable are the engine hooks it overrides,
 * and the private Subscribe and its flag hold the subscription state between them. LogFirEvent has
 * its whole body here and does nothing; the other methods are defined elsewhere.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "services/promo/RewardResponse.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace Corvane::CentrilizedManager {
// A forward declaration is enough here because OnAdVideoEnds takes the reward by reference; code
// that reads its members needs the full definition.
struct PlacementReward;
}

// The trial scene's button board: exercises the hub's tool managers one by one. No game scene
// holds it; its results go to the log and to the popups it opens.
class ManagersTest : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Button> videoAdButton;
    engine::Ref<engine::ui::Text> videoAdTitle;
    engine::Ref<engine::ui::Button> surveyButton;
    engine::Ref<engine::GameObject> hotSurveyTag;
    std::shared_ptr<engine::Sprite> targetSprite;

    uint64_t adaptiveAudio01 = 0;
    uint64_t adaptiveAudio02 = 0;

    void CallRateMePopup();
    void CallNotification();
    void TakeScreenshoot();
    void TakePortionShoot();
    void TakeSecondCameraShoot();
    void TestAudioManager();
    void PlayBGM(const std::string& musicName);
    void StopAll();
    void PlayAdaptiveSoundOne();
    void PlayAdaptiveTwo();
    void ShowVideoAd(const std::string& placementName);
    void ShowInterstitial();
    void ShowOfferwall();
    void ShowSurveyWall();
    void OpenSimpleAlert();
    void OpenAlertByName(const std::string& name);
    void OpenConfirmAlert();
    void OpenGeneralPopup(const std::string& popupname);
    void GetCountry();
    void TestPointers(bool status);
    void LogFirEvent() {}
    void LogLoginEvent();
    void TestSpawnParticles();
    void TestSaveManagerOnItem();
    void OnPasswordSuccess(const Corvane::Http::RewardResponse& res);
    void OnPasswordError();

    // Callbacks handed to the managers.
    void OnVideoAvaible(bool avaible);
    void ShowSurveyButton(bool value);
    void ShowHotSurveyTag(bool value);
    void SurveyReward(int32_t value);
    void OnAdVideoEnds(const Corvane::CentrilizedManager::PlacementReward& placement, bool completed);
    void OnInterstitialLoaded();
    void OnInterstitialOpen();
    void OnInterstitialClosed(bool completed);
    void OnSurveyOpen();
    void OnSurveyClosed();
    void OnAlertButtonPressed();
    void OnConfirmationCancel();
    void OnConfirmationAccept();
    void OnModalConfirm();

protected:
    // Both hooks are protected, so the engine reaches them through the base class and other
    // components cannot call them directly.
    void Start() override;
    void OnDisable() override;

private:
    void ShowAvailability();
    void Subscribe(bool on);
    // False until a subscription is recorded, so a newly created component counts as unsubscribed.
    bool subscribed_ = false;
};
