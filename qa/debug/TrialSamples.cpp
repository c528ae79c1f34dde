/*
 * Small trial components, each calling one service of the framework and reporting to the log, a
 * label or a material. Most reach their service through a static accessor and do nothing when it
 * is absent. Two keep state beyond a single call: TestSaveManager listens to a static variable
 * handle and must detach when destroyed, and TimeTest stores its pending moment in a preference so
 * that a later Start can schedule it again. Callbacks that touch their component hold a Ref and
 * test it first, since the answer may come after the component is gone.
 */
#include "qa/debug/TrialSamples.h"

#include "core/time/NTimeManager.h"
#include "core/time/TimeConfiguration.h"
#include "core/time/eDayPeriods.h"
#include "economy/wallet/CurrencyManager.h"
#include "engine/base/Convert.h"
#include "engine/base/Culture.h"
#include "engine/base/Debug.h"
#include "engine/base/TimeSpan.h"
#include "engine/input/Input.h"
#include "engine/render/Material.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/localisation/Localization.h"
#include "presentation/localisation/LocalizeNimboRichLabel.h"
#include "presentation/pools/ParticleManager.h"
#include "services/ads/ToolAdsManager.h"
#include "services/sharing/ScreenTaker.h"

namespace {

using Corvane::CentrilizedManager::PlacementReward;
using Corvane::CentrilizedManager::ToolAdsManager;

// The hub is checked before its ads manager is asked for, so callers have a single null to test.
ToolAdsManager* Ads() { return Nimbo::Instance() != nullptr ? Nimbo::Ads() : nullptr; }

// A label left unassigned in the scene is skipped, which lets callers pass feedback.get()
// unchecked.
void Show(engine::ui::Text* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

}  // namespace

// ---- TestSaveManager ----

PersistentVariable<std::string>& TestSaveManager::Name() {
    // Built on the first call and shared by all later ones, so the handle does not depend on the
    // order in which static objects are initialised.
    static PersistentVariable<std::string> handle{"c3ef3f30-2d12-47bb-824d-eb53d1d46b3a", "User", "Name"};
    return handle;
}
PersistentVariable<engine::DateTime>& TestSaveManager::Date() {
    static PersistentVariable<engine::DateTime> handle{"2b193a9e-4e8b-48db-afc0-2e3c5e04a768", "User", "Date",
                                                       engine::DateTime(int64_t{0})};
    return handle;
}
PersistentVariable<int32_t>& TestSaveManager::Days() {
    static PersistentVariable<int32_t> handle{"3d69df4e-4e87-4b92-b3c0-9a9848945ee3", "User", "Days", 0};
    return handle;
}

void TestSaveManager::Start() {
    (void)DuvorOvudoreva::SaveManager::GetPersistentVariable<int32_t>("User", "Days", 0);
    if (VariableBase* body = Name().Body()) {
        // Removed first, so one subscription remains however often the scene starts it.
        auto handler = engine::Delegate<void()>::Bind<&TestSaveManager::ChangeVar>(this);
        body->RemoveListener(handler);
        body->AddListener(handler);
    }
    // The first pair of log lines shows the values as they were before this run's writes, the
    // second pair the values just set. The listener is attached above, before the writes, so that
    // a change of the name can reach ChangeVar.
    engine::Debug::Log(Date().ToString());
    engine::Debug::Log(Name().ToString());
    Date().SetValue(engine::DateTime::Now());
    Name().SetValue("John");
    engine::Debug::Log(Date().ToString());
    engine::Debug::Log(Name().ToString());
}

void TestSaveManager::Update() {
    // GetKeyDown is true in the frame the key goes down, so holding the key writes once.
    if (test != nullptr && engine::input::Input::GetKeyDown(engine::input::KeyCode::Keypad0))
        test->SetValue<int32_t>(0);
}

void TestSaveManager::OnDestroy() {
    // The handle behind Name is static and outlives this component, so a listener left behind
    // would point at a destroyed object. Binding the same method to the same object again gives a
    // delegate that matches the one added in Start.
    auto handler = engine::Delegate<void()>::Bind<&TestSaveManager::ChangeVar>(this);
    if (test != nullptr) test->RemoveListener(handler);
    if (VariableBase* body = Name().Body()) body->RemoveListener(handler);
}

void TestSaveManager::ChangeVar() { engine::Debug::Log("Remaking File"); }

// ---- TimeTest ----

void TimeTest::Start() {
    // The key exists while a timer is pending: SetTimer writes it and OnTimeUp deletes it. Without
    // it there is nothing to resume.
    if (!engine::PlayerPrefs::HasKey(prefKey)) return;
    engine::DateTime when;
    // The text was written in the current culture's format and is read back the same way. If it
    // does not parse, for example after a change of culture, nothing is scheduled and the key
    // stays.
    if (!engine::DateTime::TryParse(engine::PlayerPrefs::GetString(prefKey), engine::Culture::Current(),
                                    engine::DateTimeStyles::None, when))
        return;
    // The parsed text carries no time zone, so the value is marked as local. This changes the
    // label and not the clock reading: 14:30:05 stays 14:30:05.
    Schedule(engine::DateTime::SpecifyKind(when, engine::DateTimeKind::Local));
}

// Used for new timers and resumed ones alike, so the moment must be a reading of the game clock.
// Without a hub or a clock the request is dropped.
void TimeTest::Schedule(const engine::DateTime& when) {
    NTimeManager* clock = Nimbo::Instance() != nullptr ? Nimbo::TimeManager() : nullptr;
    if (clock == nullptr) return;
    clock->ScheduleNewTask(engine::Delegate<void()>::Bind<&TimeTest::OnTimeUp>(this), when);
}

void TimeTest::SetTimer() {
    // The moment is read from the same game clock the task is scheduled on, so a shifted clock
    // still fires it 5 s later.
    const engine::DateTime when = NTimeManager::CurrentTime().AddSeconds(5);
    Schedule(when);
    // Saved so that Start can schedule it again if the component goes away first. The "G" format
    // stops at whole seconds, so a resumed timer may be due up to a second earlier than the
    // original.
    engine::PlayerPrefs::SetString(prefKey, when.ToString("G", engine::Culture::Current()));
}

void TimeTest::OnTimeUp() {
    Show(feedback.get(), "Time Up");
    // Deleting the key marks the timer as done; otherwise the next Start would schedule the same
    // past moment again.
    engine::PlayerPrefs::DeleteKey(prefKey);
}

void TimeTest::GetPeriodNameByBlock(int32_t index) {
    auto config = NTimeManager::Config();
    // With no configuration the label still changes and shows the name of the none period.
    const eDayPeriods period = config ? config->GetPeriobByBlockIndex(index) : eDayPeriods::none;
    Show(feedback.get(), std::string(ToString(period)));
}

void TimeTest::GetTotalDays() {
    NTimeManager* clock = Nimbo::Instance() != nullptr ? Nimbo::TimeManager() : nullptr;
    if (clock != nullptr)
        Show(feedback.get(), engine::Convert::ToString(static_cast<double>(clock->DayLenght())));
}

void TimeTest::GetArrangedInfo() {
    auto config = NTimeManager::Config();
    if (!config) return;
    // Logs the owner period of each block in the order the configuration returns them, skipping
    // empty entries.
    for (const auto& block : config->GetArrangedTimeDay())
        if (block) engine::Debug::Log(std::string(ToString(block->ownerPeriod)));
}

void TimeTest::GetCurrentBlock() {
    auto config = NTimeManager::Config();
    if (!config) return;
    // The current game time, offset included, selects the block, and that block's index then
    // selects the period name, so both log lines describe the same moment.
    const int32_t block = config->GetCurrentTimePeriod(NTimeManager::CurrentTime());
    engine::Debug::Log("Curernt Block : " + std::to_string(block));
    engine::Debug::Log("Curren Period Name : " + std::string(ToString(config->GetPeriobByBlockIndex(block))));
}

// ---- LocalizationTest ----

namespace {
// All the language buttons end here; without a localization instance the press has no effect.
void Select(const char* code) {
    if (Lexicana::Localization* localization = Lexicana::Localization::Instance())
        localization->SelectLanguage(code);
}
}  // namespace

void LocalizationTest::ChangeToRussian() { Select("ru"); }
void LocalizationTest::ChangeToJapanese() { Select("ja"); }
void LocalizationTest::ChangeToSpanish() { Select("es"); }
void LocalizationTest::ChangeToEnglish() { Select("en"); }
// The two Chinese variants are told apart by script, Hans for simplified and Hant for traditional,
// not by country.
void LocalizationTest::ChangeToChineseSim() { Select("zh-Hans"); }
void LocalizationTest::ChangeToChineseTrad() { Select("zh-Hant"); }
void LocalizationTest::ChangeToGerman() { Select("de"); }
void LocalizationTest::ChangeToFrench() { Select("fr"); }
void LocalizationTest::ChangeToMalay() { Select("ms"); }
void LocalizationTest::ChangeToPortuguese() { Select("pt"); }
void LocalizationTest::ChangeToKorean() { Select("ko"); }

void LocalizationTest::ChangeMaterialIndex(int32_t index) {
    if (!Text) return;
    // The index is stored before OnLocalize is called, so the refresh runs with the new value.
    Text->MaterialId = index;
    Text->OnLocalize();
}

void LocalizationTest::GetCurrentLanguage() { (void)Lexicana::Localization::Instance(); }

// ---- ads ----

void test::onClickRewarded(const std::string& placementName) {
    // The callback captures nothing from the component, so it can still log the outcome after this
    // object has been destroyed.
    if (ToolAdsManager* ads = Ads())
        ads->ShowVideoAd(
            [](const PlacementReward&, bool completed) {
                engine::Debug::Log(std::string("Video Reward: ") + (completed ? "True" : "False"));
            },
            placementName);
}

void test::onClickInstertitial() {
    if (ToolAdsManager* ads = Ads())
        ads->LoadInterstitial([] { engine::Debug::Log("Interstitial Loaded!"); },
                              [] { engine::Debug::Log("Interstitial Reward!"); },
                              [](bool) { engine::Debug::Log("Interstitial Closed!"); });
}

// The text goes to the log even when no label is assigned, so an outcome is not lost on a scene
// without one.
void AdsExample::Report(const std::string& text) {
    Show(feedback.get(), text);
    engine::Debug::LogWarning(text);
}

void AdsExample::CallRewardedVideo() {
    if (ToolAdsManager* ads = Ads())
        ads->ShowVideoAd(
            [self = engine::Ref<AdsExample>(this)](const PlacementReward&, bool result) {
                if (self) self->Report(result ? "RewardedVideo completed." : "RewardedVideo skipped.");
            },
            "rewardedVideo");
}

void AdsExample::CallInsterstitial() {
    if (ToolAdsManager* ads = Ads())
        ads->ShowInterstitial([self = engine::Ref<AdsExample>(this)](const PlacementReward&) {
            if (self) self->Report("Interstitial completed.");
        });
}

void AdsExample::CallOfferwall() {
    // An empty argument is passed in place of a callback, so this component reports nothing about
    // the offerwall.
    if (ToolAdsManager* ads = Ads()) ads->ShowOfferwall({});
}

// ---- particles and wallet ----

void ParticleManagerTest::SpawnBunchOfParticles() {
    ParticleManager* particles = ParticleManager::instance();
    if (particles == nullptr) return;
    // Without a reference object the particles start from the default vector.
    const engine::Vector3 from =
        spawnPositionReference ? spawnPositionReference->transform()->position() : engine::Vector3();
    // Each callback gets its own copy of the key, so the log names the key used for this burst
    // even if the field is edited while the particles fly.
    const std::string key = particleKey;
    particles->SpawnBunchOfUIParticles(
        particleAmount, key, from,
        engine::Delegate<void()>::Bind(
            this, [key] { engine::Debug::Log("OnStartParticleAnimation of key: " + key); }),
        engine::Delegate<void()>::Bind(
            this, [key] { engine::Debug::Log("OnCompleteParticleAnimation of key: " + key); }),
        particleSprite);
}

void ScreenTakerExample::Update() {
    using engine::input::Input;
    using engine::input::KeyCode;
    ScreenTaker* taker = ScreenTaker::instance();
    // The taker is looked up again each frame, so the keys start working as soon as one exists.
    if (taker == nullptr) return;
    // One handler serves both captures. It holds a Ref because the picture may be delivered after
    // this component is destroyed, in which case it is dropped.
    auto paint = [self = engine::Ref<ScreenTakerExample>(this)](std::shared_ptr<engine::Texture2D> shot) {
        if (self) self->PaintPicture(std::move(shot));
    };
    if (Input::GetKeyDown(KeyCode::Space)) {
        taker->CaptureRect(rect.get(), paint, TextureFormat::RGB24, nullptr);
        engine::Debug::Log("Rect taken");
    }
    // Tested separately from Space, so pressing both in one frame requests both captures, and the
    // picture delivered last stays on the material.
    if (Input::GetKeyDown(KeyCode::P)) {
        taker->CaptureScreen(paint, TextureFormat::RGB24);
        engine::Debug::Log("screen taken");
    }
}

void ScreenTakerExample::PaintPicture(std::shared_ptr<engine::Texture2D> shotTexture) {
    // The shared pointer is moved on to the material. With no material assigned it is released
    // when this call's parameter goes away.
    if (exampleMaterial) exampleMaterial->SetMainTexture(std::move(shotTexture));
}

void CurrencyTest::AddCoins() { CurrencyManager::Instance()->UpdateCoins(addedCoins); }
// removeCoins holds a positive amount and the sign is turned here: the default 1 becomes a change
// of -1, while AddCoins passes its 5 as it is. A negative removeCoins would add coins.
void CurrencyTest::RemoveCoins() { CurrencyManager::Instance()->UpdateCoins(-removeCoins); }
