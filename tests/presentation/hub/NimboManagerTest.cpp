/*
 * Checks the registry that collects the scene's tool managers, initialises them and hands them out
 * by type. The journal tools show which managers were found and in what order, and the audio rig
 * supplies a real manager that is initialised twice. Tool managers must exist before MakeRegistry,
 * because the search runs as the registry wakes.
 */
#include "presentation/hub/NimboManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/GameObject.h"
#include "engine/runtime/SceneManager.h"
#include "tests/presentation/audio/AudioTestRig.h"

namespace {

using Corvane::CentrilizedManager::NimboManager;
using Corvane::CentrilizedManager::NimboToolManager;
using Corvane::CentrilizedManager::ToolAudioManager;

// Null means that nothing is recorded; a test points it at a vector of its own.
std::vector<std::string>* gJournal = nullptr;

// A tool manager whose effect is one line in the journal, made once however often Init runs.
class JournalTool : public NimboToolManager {
public:
    void Init() override {
        if (!FirstInit()) return;
        if (gJournal != nullptr) gJournal->push_back(gameObject()->name());
    }
};
class OtherTool : public JournalTool {};

class NimboManagerTest : public AudioRigTest {
protected:
    void TearDown() override {
        // The journal is a local of the test body and is gone by now, so the pointer is cleared
        // before the base teardown can run more code.
        gJournal = nullptr;
        AudioRigTest::TearDown();
    }
    // The object is active, so the registry wakes inside AddComponent: managers are found and
    // initialised by the time this returns, with no Step needed.
    static NimboManager* MakeRegistry() {
        return engine::GameObject::Create("NimboManager")->AddComponent<NimboManager>();
    }
};

TEST_F(NimboManagerTest, FindsInitialisesAndHandsOutToolManagersInSceneOrder) {
    std::vector<std::string> journal;
    gJournal = &journal;
    auto* first = engine::GameObject::Create("ToolA")->AddComponent<JournalTool>();
    auto* second = engine::GameObject::Create("ToolB")->AddComponent<JournalTool>();
    auto* off = engine::GameObject::Create("ToolOff");
    // A type of its own, so the null from GetManager<OtherTool> below can only mean that the
    // inactive object was passed over.
    off->AddComponent<OtherTool>();
    off->SetActive(false);  // inactive: not found

    EXPECT_EQ(NimboManager::Instance(), nullptr) << "no registry in the scene";
    NimboManager* registry = MakeRegistry();
    EXPECT_EQ(NimboManager::Instance(), registry);
    EXPECT_EQ(journal, (std::vector<std::string>{"ToolA", "ToolB"}));
    ExpectLog("ToolA (JournalTool)");
    ExpectLog("ToolB (JournalTool)");
    ASSERT_EQ(registry->managers.size(), 2u);
    EXPECT_EQ(registry->GetManager<JournalTool>(), first) << "the first of two of that type";
    EXPECT_NE(registry->GetManager<JournalTool>(), second);
    EXPECT_EQ(registry->GetManager<OtherTool>(), nullptr);
    EXPECT_EQ(registry->GetManager<ToolAudioManager>(), nullptr);

    // The registry survives a scene load.
    engine::SceneManager::Register("Next", 3, [] {});
    engine::SceneManager::LoadScene("Next");
    // The load does not finish within the call, so frames run before the registry is looked up
    // again.
    RunFrames(2);
    EXPECT_EQ(NimboManager::Instance(), registry);
}

TEST_F(NimboManagerTest, AToolManagerInitialisedByTheRegistryAndTheHubTakesEffectOnce) {
    BuildRig(false);
    NimboManager* registry = MakeRegistry();  // first Init: the registry
    EXPECT_EQ(registry->GetManager<ToolAudioManager>(), facade);
    ASSERT_TRUE(engine_->IsInitialized());
    // The changed level and the running loop are state that a second full setup would reset.
    facade->SetVolumeLevelForTrack(ACollectionGroup::MUSIC, -12.0f, 0.0f);
    const uint64_t sound = facade->PlayLoopedSound(ACollectionType::SFX);

    facade->Init();  // second Init: the hub
    EXPECT_EQ(hub->transform()->childCount(), 16) << "no second set of sources";
    EXPECT_FLOAT_EQ(Track("MUSIC"), -12.0f) << "the levels are not set again";
    EXPECT_EQ(engine_->activeSoundCount(), 1u);
    // Ids are handed out one after another, so the next one is exactly one higher if the counter
    // was left alone.
    EXPECT_EQ(facade->PlayLoopedSound(ACollectionType::SFX), sound + 1) << "the id counter was not restarted";
}

}  // namespace
