/*
 * Checks the hub object: how it is found, the order in which it initialises its tool managers, and
 * how it saves when the application pauses, loses focus or quits. The static accessors go through
 * the current hub, so they work only after one has woken, and the managers are ready only after
 * its first frame. Journal subclasses expose the Init order, and the save test tells a write by a
 * deleted key coming back.
 */
#include "presentation/hub/Nimbo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Exceptions.h"
#include "engine/runtime/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "presentation/audio/ToolAudioManager.h"
#include "presentation/hub/TransitionController.h"
#include "presentation/pools/ParticleController.h"
#include "qa/cheats/CheatsManager.h"
#include "services/ads/ToolAdsManager.h"
#include "services/analytics/FirebaseManager.h"
#include "tests/presentation/hub/HubSceneFixture.h"

namespace {

using Corvane::CentrilizedManager::NimboToolManager;
using Corvane::CentrilizedManager::PopupNavigationController;
using Corvane::CentrilizedManager::ToolAdsManager;
using Corvane::CentrilizedManager::ToolAudioManager;
using engine::PlayerPrefs;

// Null means that no Init is recorded, so the journal classes then add nothing.
std::vector<std::string>* gInits = nullptr;

// Tool managers that write their Init down before doing their own.
class JournalStack : public PopupNavigationController {
public:
    // The line is written ahead of the base Init, so it appears on every call, even on a repeat
    // that the base may ignore.
    void Init() override {
        if (gInits != nullptr) gInits->push_back("popup stack");
        PopupNavigationController::Init();
    }
};
class JournalAudio : public ToolAudioManager {
public:
    void Init() override {
        if (gInits != nullptr) gInits->push_back("audio");
        ToolAudioManager::Init();
    }
};
class JournalAds : public ToolAdsManager {
public:
    void Init() override {
        if (gInits != nullptr) gInits->push_back("ads");
        ToolAdsManager::Init();
    }
};
// This one only records: the cheats manager's own Init does not run in the order test.
class JournalCheats : public DuvorOvudoreva::Cheats::CheatsManager {
public:
    void Init() override {
        if (gInits != nullptr) gInits->push_back("cheats");
    }
};

class NimboTest : public HubSceneTest {
protected:
    void TearDown() override {
        // Cleared before the base teardown, because the vector it points to was a local of the
        // test body and no longer exists.
        gInits = nullptr;
        HubSceneTest::TearDown();
    }
    // Reads the file itself and not the values in memory, so a match proves the data was written
    // out. A file that cannot be opened gives an empty text.
    static std::string PrefsFile() {
        std::ifstream in(PlayerPrefs::FilePath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(NimboTest, TheBuiltHubHandsOutItsToolManagersReadyAfterItsFirstFrame) {
    EXPECT_EQ(Nimbo::Instance(), nullptr);
    // Without a hub the accessor throws instead of returning null, so callers that may run before
    // the hub have to check Instance() first.
    EXPECT_THROW(Nimbo::PopUp(), engine::NullReferenceException) << "the accessors need a hub";
    BuildHub();
    ASSERT_EQ(Nimbo::Instance(), hub);
    ASSERT_NE(Nimbo::PopUp(), nullptr);
    EXPECT_TRUE(Nimbo::PopUp()->IsInitialised());
    EXPECT_NE(Nimbo::PopUp()->canv.get(), nullptr);
    ASSERT_NE(Nimbo::AudioManager(), nullptr);
    EXPECT_TRUE(Nimbo::AudioManager()->IsInitialised());
    EXPECT_TRUE(Nimbo::AudioManager()->_aManager->IsInitialized()) << "wired from the shipped data";
    EXPECT_EQ(Nimbo::AudioManager()->_cManager->GetCollectionByName(ACollectionType::SFX),
              engine::Resources::Load<AudioCollection>("Audio/Collections/SFX"));
    EXPECT_NE(Nimbo::Transitions(), nullptr);
    ASSERT_NE(Nimbo::ParticleController(), nullptr);
    EXPECT_NE(Nimbo::ParticleController()->CanvasRect.get(), nullptr);
    ASSERT_NE(Nimbo::TimeManager(), nullptr);
    ASSERT_NE(Nimbo::CheatsManager(), nullptr);
    EXPECT_TRUE(Nimbo::CheatsManager()->IsInitialised());
    ASSERT_NE(Nimbo::Ads(), nullptr);
    ASSERT_NE(Nimbo::Ads()->_adsManager.get(), nullptr);
    EXPECT_TRUE(Nimbo::Ads()->_adsManager->onAdAvaible.HasHandlers()) << "the facade listens to its driver";
    EXPECT_NE(Nimbo::Ads()->loaderObject.get(), nullptr);
    EXPECT_NE(Nimbo::Firebase(), nullptr);
    EXPECT_EQ(FirebaseManager::Instance(), Nimbo::Firebase());

    // The game clock on the hub drains work handed over from other threads.
    bool ran = false;
    // The work is only queued here and runs in the next update. It holds a reference to a local,
    // so the Step has to come before the test ends.
    NTimeManager::ExecuteInUpdate([&ran] { ran = true; });
    Step();
    EXPECT_TRUE(ran);
    ExpectNoErrors();
}

TEST_F(NimboTest, AHubIsFoundOnceItWakesAndNoLongerOnceDestroyed) {
    engine::GameObject* holder = engine::GameObject::Create("Hub");
    holder->SetActive(false);
    auto* asleep = holder->AddComponent<Nimbo>();
    EXPECT_EQ(Nimbo::Instance(), nullptr) << "a hub on an inactive object has not woken";
    holder->SetActive(true);
    EXPECT_EQ(Nimbo::Instance(), asleep);
    // DestroyImmediate takes effect within the call, so the very next line can expect Instance()
    // to be cleared.
    engine::Object::DestroyImmediate(holder);
    EXPECT_EQ(Nimbo::Instance(), nullptr);
    BuildHub();
    EXPECT_EQ(Nimbo::Instance(), hub) << "the next scene's hub";
}

TEST_F(NimboTest, InitManagersRunsInItsFixedOrderAndSkipsWhatIsNotSet) {
    std::vector<std::string> inits;
    gInits = &inits;
    auto* root = engine::GameObject::Create("Nimbo");
    root->SetActive(false);
    auto* nimbo = root->AddComponent<Nimbo>();
    // The components are added in the reverse of the expected Init order, so the result cannot
    // come from the order on the object.
    nimbo->adsManager = root->AddComponent<JournalAds>();
    nimbo->cheatsManager = root->AddComponent<JournalCheats>();
    nimbo->audioManager = root->AddComponent<JournalAudio>();
    nimbo->popUpManager = root->AddComponent<JournalStack>();
    root->SetActive(true);
    EXPECT_TRUE(inits.empty()) << "nothing before the hub's first frame";
    Step();
    EXPECT_EQ(inits, (std::vector<std::string>{"popup stack", "audio", "cheats", "ads"}));

    inits.clear();
    nimbo->popUpManager = nullptr;
    // Called directly a second time. The three remaining names show up again because each journal
    // class records before its base runs.
    nimbo->InitManagers();
    ExpectLog("The popup navigation controller is not set on Nimbo", engine::LogType::Warning);
    EXPECT_EQ(inits, (std::vector<std::string>{"audio", "cheats", "ads"})) << "the others still start";
}

TEST_F(NimboTest, UnsavedValuesReachTheDiskWhenTheAppGoesAway) {
    UseTimerTestClock();  // the store's own 3 s debounce does not fire during the test
    // Listeners of the application's events run after every behaviour's hook, this one first
    // among them: it sees what the hub's hooks left.
    bool dirtyAtEvent = false;
    engine::Application::pauseChanged += [&](bool) { dirtyAtEvent = SaveController::dirty; };
    engine::Application::focusChanged += [&](bool) { dirtyAtEvent = SaveController::dirty; };
    engine::Application::quitting += [&] { dirtyAtEvent = SaveController::dirty; };
    BuildHub();
    const char* id = "e37d0cc5-2a5d-47f0-989a-c5dba56f25b8";  // Tutorial:HasBoughtFirstSeed
    struct Case {
        const char* name;
        std::vector<std::string> events;  // "pause", "resume", "unfocus", "focus", "quit"
        bool dirtyBefore;
        // For "focus lost, then pause" the loss of focus writes and clears the dirty flag, so the
        // pause finds nothing to save and the total is 1, not 2.
        int writes;  // writes of "CollectionN" made by the hub
    };
    const std::vector<Case> cases = {
        {"pause while dirty", {"pause"}, true, 1},
        {"pause while clean", {"pause"}, false, 0},
        {"focus lost, then pause", {"unfocus", "pause"}, true, 1},
        {"resume and regain focus", {"resume", "focus"}, true, 0},
        {"quit while dirty", {"quit"}, true, 1},
    };
    DuvorOvudoreva::SaveManager::Initialize();
    for (const Case& c : cases) {  // quit last: it happens once per run
        SCOPED_TRACE(c.name);
        // Serialize leaves the store clean, whatever the case before it left; the resume case, for
        // one, ends with unsaved changes.
        DuvorOvudoreva::SaveManager::Serialize();
        if (c.dirtyBefore)
            DuvorOvudoreva::SaveManager::SetPersistentVariable("Tutorial:HasBoughtFirstSeed", true);
        // The write counts mean nothing unless the case starts from the intended state, so a wrong
        // flag stops the test here.
        ASSERT_EQ(SaveController::dirty, c.dirtyBefore);
        int writes = 0;
        for (const std::string& event : c.events) {
            // A write shows as the key coming back after it was taken away.
            PlayerPrefs::DeleteKey("CollectionN");
            if (event == "pause") engine::Application::SimulatePause(true);
            if (event == "resume") engine::Application::SimulatePause(false);
            if (event == "unfocus") engine::Application::SimulateFocus(false);
            if (event == "focus") engine::Application::SimulateFocus(true);
            if (event == "quit") engine::Application::SimulateQuit();
            if (event == "pause" || event == "unfocus" || event == "quit") {
                // Resume and focus are left out, since the hub does not save then and the flag may
                // rightly still be set.
                EXPECT_FALSE(dirtyAtEvent) << event << ": the hub wrote the store in its own hook";
            }
            // The key was deleted just before the event, so if it is still missing the hub wrote
            // nothing and there is no file to check.
            if (!PlayerPrefs::HasKey("CollectionN")) continue;
            ++writes;
            EXPECT_FALSE(SaveController::dirty);
            // The id of the changed variable must be in the file right after the event, as the app
            // may get no later chance to write it.
            EXPECT_NE(PrefsFile().find(id), std::string::npos) << "on disk at once, no debounce";
        }
        EXPECT_EQ(writes, c.writes);
    }
}

}  // namespace
