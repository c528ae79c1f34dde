/*
 * Runs the game's shared managers by hand and logs what comes back. Handlers that need a hub
 * manager look it up through Nimbo at the moment of the call and do nothing if it is absent. Start
 * puts the widgets in their resting state and links four ad events, which OnDisable unlinks. The
 * popup handlers form a chain: accepting the confirmation opens a modal, accepting that one
 * reopens a confirmation, and either of its buttons then closes the whole stack.
 */
#include "qa/debug/ManagersTest.h"

#include "economy/framework/InventoryItemBase.h"
#include "economy/framework/InventoryRecordBase.h"
#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "presentation/audio/ACollectionType.h"
#include "presentation/audio/ToolAudioManager.h"
#include "presentation/hub/AlertPopup.h"
#include "presentation/hub/ModalPopup.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "presentation/pools/ParticleController.h"
#include "qa/debug/PointerInput.h"
#include "services/ads/PlacementReward.h"
#include "services/ads/ToolAdsManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/analytics/StoreContryDetection.h"
#include "services/notifications/NotificationManager.h"
#include "services/sharing/RateMeManager.h"
#include "services/sharing/ShareManager.h"

namespace {

using namespace Corvane::CentrilizedManager;
using Action = engine::Delegate<void()>;

// Tested before the other Nimbo accessors used in this file, so none of them is called while there
// is no hub instance.
bool HubUp() { return Nimbo::Instance() != nullptr; }
// Folds two failures into one null: no hub, or a hub without this manager. Callers therefore need
// a single pointer test, as with the two helpers below.
ToolAdsManager* Ads() { return HubUp() ? Nimbo::Ads() : nullptr; }
ToolAudioManager* Audio() { return HubUp() ? Nimbo::AudioManager() : nullptr; }
PopupNavigationController* Stack() { return HubUp() ? Nimbo::PopUp() : nullptr; }

// A free function, so it can serve as a popup action without tying the popup to a ManagersTest
// object. The stack is looked up again when the button is pressed.
void CloseTop() {
    if (auto* stack = Stack()) stack->PopNavigationItem();
}

// The modal's open and close lines, one pair shared by every opening.
void ModalOpened() { engine::Debug::Log("Modal on Open"); }
void ModalClosed() { engine::Debug::Log("Modal on Close"); }

}  // namespace

void ManagersTest::Start() {
    // Both widgets are needed before either is touched. The button starts disabled and afterwards
    // follows OnVideoAvaible, while the title is filled in at once by asking the manager.
    if (videoAdButton && videoAdTitle) {
        videoAdButton->SetInteractable(false);
        ShowAvailability();
    }
    // These hold what PlayAdaptiveSound last returned for their layer. Until a layer has been
    // played, the other one's handler passes 0 for it.
    adaptiveAudio01 = 0;
    adaptiveAudio02 = 0;
    if (surveyButton) surveyButton->SetInteractable(false);
    if (hotSurveyTag) hotSurveyTag->SetActive(false);
    // Comes after the widgets are reset, so a state delivered by an event is not overwritten by
    // the defaults above.
    Subscribe(true);
    engine::Debug::Log(gameObject()->name() + " (ManagersTest) Play Music");
}

// The linked delegates are bound to this object, so they are taken off when it is disabled.
void ManagersTest::OnDisable() { Subscribe(false); }

// Adds or removes the four ad event handlers as one set, with subscribed_ recording which state
// they are in.
void ManagersTest::Subscribe(bool on) {
    ToolAdsManager* ads = Ads();
    // The flag test stops a repeated call from adding the handlers twice or removing ones that
    // were not added. Without an ads manager the flag stays as it was, since nothing was linked or
    // unlinked.
    if (ads == nullptr || on == subscribed_) return;
    // Built afresh on both paths, so removal relies on a delegate made from the same method and
    // object matching the one added earlier. A handler added to one branch must also go in the
    // other.
    auto video = engine::Delegate<void(bool)>::Bind<&ManagersTest::OnVideoAvaible>(this);
    auto survey = engine::Delegate<void(bool)>::Bind<&ManagersTest::ShowSurveyButton>(this);
    auto hot = engine::Delegate<void(bool)>::Bind<&ManagersTest::ShowHotSurveyTag>(this);
    auto reward = engine::Delegate<void(int32_t)>::Bind<&ManagersTest::SurveyReward>(this);
    if (on) {
        ads->onVideoAdAvaible += video;
        ads->onSurveyAvailable += survey;
        ads->onHotSurveyAvailable += hot;
        ads->onSurveyRewardReceived += reward;
    } else {
        ads->onVideoAdAvaible -= video;
        ads->onSurveyAvailable -= survey;
        ads->onHotSurveyAvailable -= hot;
        ads->onSurveyRewardReceived -= reward;
    }
    subscribed_ = on;
}

// Checks the title itself because OnVideoAvaible tests just the button before calling. Without an
// ads manager the text ends in False.
void ManagersTest::ShowAvailability() {
    if (!videoAdTitle) return;
    const bool available = Ads() != nullptr && Ads()->IsAdAvaible();
    videoAdTitle->SetText(engine::text::Format("Reward Avaible : {0}", available ? "True" : "False"));
}

// ---- the tool managers ----

void ManagersTest::CallRateMePopup() {
    // The hub test must stay on the left: && stops there, so RateMe() is not reached without a
    // hub. The notification and screenshot handlers follow the same order.
    if (HubUp() && Nimbo::RateMe()) Nimbo::RateMe()->AskForReviewNow();
}

void ManagersTest::CallNotification() {
    if (HubUp() && Nimbo::Notifications())
        Nimbo::Notifications()->CreateNotification(30, "Custom Notification 01", "Duvorovudoreva",
                                                   "daily_notify", "");
}

void ManagersTest::TakeScreenshoot() {
    if (HubUp() && Nimbo::Share()) Nimbo::Share()->TakeFullScreenshoot();
}
void ManagersTest::TakePortionShoot() {
    if (HubUp() && Nimbo::Share()) Nimbo::Share()->TakeRectTransformScreenshoot();
}
void ManagersTest::TakeSecondCameraShoot() {
    if (HubUp() && Nimbo::Share()) Nimbo::Share()->TakeSecondCameraScreenshoot();
}

void ManagersTest::TestAudioManager() {
    if (auto* audio = Audio()) audio->PlaySoundFromCollection(ACollectionType::Tabbies);
}
void ManagersTest::PlayBGM(const std::string& musicName) {
    if (auto* audio = Audio()) audio->PlayMusic(musicName, 0);
}
void ManagersTest::StopAll() {
    if (auto* audio = Audio()) audio->StopMusic();
}

void ManagersTest::PlayAdaptiveSoundOne() {
    auto* audio = Audio();
    if (audio == nullptr) return;
    // The layers swap at the same playback position.
    const float startTime = audio->GetCurrentTimeForAdaptiveAudio(adaptiveAudio02);
    // Passes the other layer's handle along with its playback time, then stores the new handle for
    // PlayAdaptiveTwo. The time is read first because this call is given the outgoing layer.
    adaptiveAudio01 = audio->PlayAdaptiveSound("Adaptive01", startTime, true, adaptiveAudio02);
}

// Mirror of PlayAdaptiveSoundOne with the handles exchanged. If that method stored 7, this one
// reads the time of 7, starts Adaptive02 there, passes 7 as the other layer and stores its own
// handle in adaptiveAudio02.
void ManagersTest::PlayAdaptiveTwo() {
    auto* audio = Audio();
    if (audio == nullptr) return;
    const float startTime = audio->GetCurrentTimeForAdaptiveAudio(adaptiveAudio01);
    adaptiveAudio02 = audio->PlayAdaptiveSound("Adaptive02", startTime, true, adaptiveAudio01);
}

void ManagersTest::ShowVideoAd(const std::string& placementName) {
    // The ad reports back later, so the callback holds an engine::Ref instead of a bare this and
    // tests it when it fires. A result that finds the reference empty is dropped.
    if (auto* ads = Ads())
        ads->ShowVideoAd(
            [self = engine::Ref<ManagersTest>(this)](const PlacementReward& placement, bool completed) {
                if (self) self->OnAdVideoEnds(placement, completed);
            },
            placementName);
}

void ManagersTest::ShowInterstitial() {
    auto* ads = Ads();
    if (ads == nullptr) return;
    engine::Ref<ManagersTest> self(this);
    // Three separate callbacks follow the ad through loaded, opened and closed. Each copies self,
    // so each makes its own test before calling a member.
    ads->LoadInterstitial(
        [self] {
            if (self) self->OnInterstitialLoaded();
        },
        [self] {
            if (self) self->OnInterstitialOpen();
        },
        [self](bool completed) {
            if (self) self->OnInterstitialClosed(completed);
        });
}

void ManagersTest::ShowOfferwall() {
    // The empty braces hand over no handler of this class, so nothing here reacts to the
    // offerwall.
    if (auto* ads = Ads()) ads->ShowOfferwall({});
}

void ManagersTest::ShowSurveyWall() {
    auto* ads = Ads();
    if (ads == nullptr) return;
    engine::Ref<ManagersTest> self(this);
    // Same guarded callbacks as the interstitial, but a survey has no loaded stage here, just open
    // and close.
    ads->LoadSurvey(
        [self] {
            if (self) self->OnSurveyOpen();
        },
        [self] {
            if (self) self->OnSurveyClosed();
        });
}

// ---- popups ----

void ManagersTest::OpenSimpleAlert() {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetPopup<ModalPopup>("LanguageModalPopup") : nullptr;
    if (popup == nullptr) return;
    // Set before the push, so the open callback is already in place when the popup is shown.
    popup->SetOpenCloseCallbacks(Action([] { engine::Debug::Log("On Alert Opened"); }),
                                 Action([] { engine::Debug::Log("On Alert Closed"); }));
    popup->SetOnAccept(Action(&CloseTop));
    stack->PushNavigationItem(popup);
}

void ManagersTest::OpenAlertByName(const std::string& name) {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetPopup<ModalPopup>(name) : nullptr;
    if (popup == nullptr) return;
    // Sets the accept action alone; wording and open or close callbacks stay as the popup has
    // them. An unknown name that yields no popup ends the method before the push.
    popup->SetOnAccept(Action::Bind<&ManagersTest::OnAlertButtonPressed>(this));
    stack->PushNavigationItem(popup);
}

namespace {
// Shared by OpenConfirmAlert and GetCountry. Being a free function, it needs the two handlers it
// binds on owner to be public in ManagersTest.
void PushConfirmation(ManagersTest* owner, const std::string& title, const std::string& message) {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetPopup<ConfirmationPopup>() : nullptr;
    if (popup == nullptr) return;
    // The four labels are optional one by one: a missing label is skipped and the popup still
    // opens with the rest.
    if (popup->title()) popup->title()->SetText(title);
    if (popup->message()) popup->message()->SetText(message);
    if (popup->cancelTitle()) popup->cancelTitle()->SetText("No");
    if (popup->acceptTitle()) popup->acceptTitle()->SetText("Yes");
    // Both actions are set on every opening because OnModalConfirm fetches its popup with the same
    // lookup and gives it different ones. Leaving one out could keep the close-all action from an
    // earlier run.
    popup->SetOnAccept(Action::Bind<&ManagersTest::OnConfirmationAccept>(owner));
    popup->SetOnCancel(Action::Bind<&ManagersTest::OnConfirmationCancel>(owner));
    stack->PushNavigationItem(popup);
}
}  // namespace

// Accepting leads to OnConfirmationAccept, which opens the modal dialog; no ad is requested on
// that path.
void ManagersTest::OpenConfirmAlert() { PushConfirmation(this, "Anuncio", "¿Quieres ver un anuncio?"); }

void ManagersTest::OpenGeneralPopup(const std::string& popupname) {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetPopup<ModalWithClosePopup>(popupname) : nullptr;
    if (popup == nullptr) return;
    // Accept and close do the same thing here: both take one item off the stack.
    popup->SetOnAccept(Action(&CloseTop));
    popup->SetonClose(Action(&CloseTop));
    stack->PushNavigationItem(popup);
}

void ManagersTest::GetCountry() {
    // Uses the dialog as a display, with the country as its message. Yes and No still act as in
    // OpenConfirmAlert, so Yes carries on to the modal.
    PushConfirmation(this, "Pais", StoreContryDetection::GetISOStoreCountry());
}

// Accept action for OpenAlertByName, kept as a member so that it can be bound to this object.
void ManagersTest::OnAlertButtonPressed() { CloseTop(); }

void ManagersTest::OnConfirmationCancel() {
    engine::Debug::Log("Confirmation Cancel");
    CloseTop();
}

// Second step of the chain. It pushes the modal without popping the confirmation, so the modal's
// accept handler has to deal with more than one open item.
void ManagersTest::OnConfirmationAccept() {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetPopup<ModalPopup>() : nullptr;
    if (popup == nullptr) return;
    popup->SetOpenCloseCallbacks(Action(&ModalOpened), Action(&ModalClosed));
    popup->SetOnAccept(Action::Bind<&ManagersTest::OnModalConfirm>(this));
    if (popup->title()) popup->title()->SetText("Modal Dialog");
    if (popup->message())
        popup->message()->SetText(
            "Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor incididunt ut "
            "labore et "
            "dolore magna aliqua. ");
    stack->PushNavigationItem(popup);
}

// Last step of the chain. Counting from the first confirmation, this is the third push with no pop
// between, which is why its buttons close everything and not just one item.
void ManagersTest::OnModalConfirm() {
    auto* stack = Stack();
    auto* popup = stack ? stack->GetPopup<ConfirmationPopup>() : nullptr;
    if (popup == nullptr) return;
    // Captures nothing and asks for the stack when pressed, so it depends neither on this object
    // nor on the pointer fetched above.
    auto closeAll = Action([] {
        if (auto* s = Stack()) s->CloseAll();
    });
    // Replaces the actions PushConfirmation may have left, so neither button starts the chain
    // again.
    popup->SetOnAccept(closeAll);
    popup->SetOnCancel(closeAll);
    stack->PushNavigationItem(popup);
    // Runs after the push, unlike the other openings, so a pair the popup already held is still in
    // place while it is pushed. From here on the callbacks are empty, and the labels below are
    // also changed on a popup already pushed.
    popup->SetOpenCloseCallbacks({}, {});
    if (popup->title()) popup->title()->SetText("From Resources");
    if (popup->message()) popup->message()->SetText("Item dinamicaly instantiated from resources");
    if (popup->acceptTitle()) popup->acceptTitle()->SetText("OK");
    if (popup->cancelTitle()) popup->cancelTitle()->SetText("Buuu");
}

// ---- the rest ----

void ManagersTest::TestPointers(bool status) {
    DuvorOvudoreva::Cheats::PointerInput::SetActive(status, false);
}

void ManagersTest::LogLoginEvent() {
    // Two conditions must hold before the event is sent: analytics has finished initialising, and
    // the hub has a backend to send it through.
    if (!FirebaseManager::AnalyticsInitialized()) return;
    if (auto* backend = HubUp() ? Nimbo::Firebase() : nullptr) backend->EventLogin();
}

void ManagersTest::TestSpawnParticles() {
    auto* particles = HubUp() ? Nimbo::ParticleController() : nullptr;
    if (particles == nullptr) return;
    // Asks for 10 coin particles, starting one unit further along z than this object: from (2, 3,
    // 0) they start at (2, 3, 1). targetSprite is passed as it stands, without a test here.
    particles->SpawnBunch(10, transform()->position() + engine::Vector3(0, 0, 1), targetSprite,
                          Corvane::Particles::ParticleController::eParticleTarget::coins, 0.05f);
}

void ManagersTest::TestSaveManagerOnItem() {
    using namespace Corvane::Inventory;
    // Works on the item with id 2 in the Items inventory; if the record or the item is missing,
    // nothing is logged or changed.
    InventoryRecordBase* record = InventoriesRecord::GetInventoryDictionary(eInventoryType::Items);
    InventoryItemBase* item = record != nullptr ? record->GetItemById(2) : nullptr;
    if (item == nullptr) return;
    engine::Debug::Log(engine::text::Format("Last value {0}", item->GetUnitsFromSaveManager()));
    // This changes the persistent count, and nothing here takes the unit back. The value is read
    // again afterwards instead of computed, so the log shows what the save manager holds: 5 and
    // then 6 if the addition took effect.
    item->AddPersistent(1);
    engine::Debug::Log(engine::text::Format("New Value {0}", item->GetUnitsFromSaveManager()));
}

void ManagersTest::OnPasswordSuccess(const Corvane::Http::RewardResponse& res) {
    // Tests that the list exists, then that it has an entry, because front() on an empty container
    // is undefined. Further bundles after the first are not logged.
    if (!res.bundles || res.bundles->empty()) return;
    const auto& first = res.bundles->front();
    engine::Debug::Log("Success : " + first.reward_name);
    engine::Debug::Log("Quantity : " + std::to_string(first.quantity));
    engine::Debug::Log("Message : " + first.reply);
}

void ManagersTest::OnPasswordError() { engine::Debug::Log("Password Error"); }

// ---- callbacks ----

void ManagersTest::OnVideoAvaible(bool avaible) {
    // The button takes the event's value, while the title asks the manager again through
    // ShowAvailability. Without a button the title is not refreshed either.
    if (!videoAdButton) return;
    videoAdButton->SetInteractable(avaible);
    ShowAvailability();
}
// Handles onSurveyAvailable, so the button disabled in Start follows the latest value sent.
void ManagersTest::ShowSurveyButton(bool value) {
    if (surveyButton) surveyButton->SetInteractable(value);
}
void ManagersTest::ShowHotSurveyTag(bool value) {
    if (hotSurveyTag) hotSurveyTag->SetActive(value);
}
// Logs the amount and grants nothing; crediting a survey reward is not done here.
void ManagersTest::SurveyReward(int32_t value) {
    engine::Debug::Log("Survey rewarded: " + std::to_string(value));
}
// The placement is left unnamed because just the completed flag is logged. No reward is given from
// this handler.
void ManagersTest::OnAdVideoEnds(const PlacementReward&, bool completed) {
    engine::Debug::Log(std::string("Video Reward: ") + (completed ? "True" : "False"));
}
void ManagersTest::OnInterstitialLoaded() { engine::Debug::Log("Interstitial Loaded!"); }
void ManagersTest::OnInterstitialOpen() { engine::Debug::Log("Interstitial Reward!"); }
// The completed flag is accepted to fit the callback and then ignored, so the log reads the same
// whether or not the ad was watched to the end.
void ManagersTest::OnInterstitialClosed(bool) { engine::Debug::Log("Interstitial Closed!"); }
void ManagersTest::OnSurveyOpen() { engine::Debug::Log("Interstitial Reward!"); }
void ManagersTest::OnSurveyClosed() { engine::Debug::Log("Interstitial Closed!"); }
