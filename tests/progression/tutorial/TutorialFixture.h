#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "engine/base/JsonUtility.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "progression/tutorial/Conditional.h"

namespace tutorial_test {

// A leaf whose result the test sets; Set() plays the game event the leaf would watch.
class FlagCondition : public TesseraFramework::Tutorial::Conditional {
public:
    bool value = false;
    int evaluations = 0;
    int completions = 0;
    int listenerAdds = 0;
    int listenerRemoves = 0;
    // Completion order across several leaves.
    std::vector<std::string>* journal = nullptr;

    void Set(bool v) {
        value = v;
        HandleWatchedEvent();
    }

protected:
    bool _getResult() override {
        ++evaluations;
        return value;
    }
    void _completeAction() override {
        ++completions;
        if (journal != nullptr) journal->push_back("complete " + name());
    }
    void AddListeners() override { ++listenerAdds; }
    void RemoveListeners() override { ++listenerRemoves; }
};

// Step flags of the tests' own, beside the shipped definitions (whose "Tutorial" flags the
// facade tests read).
inline constexpr const char* kStepA = "TutorialTest:StepA";
inline constexpr const char* kStepB = "TutorialTest:StepB";
inline constexpr const char* kStepC = "TutorialTest:StepC";
inline constexpr const char* kRequiredStep = "TutorialTest:Required";
inline constexpr const char* kStepByGuid = "4b1d0c7e-9a3f-4e62-8d15-2f6a7c9e0b14";

// Each test runs on a copy of the shipped save definitions with the test steps added, in an
// asset folder of its own that links to the other shipped assets.
class TutorialTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto shipped = engine::Resources::Load<SaveController>("SaveManager/CollectionsNew");
        ASSERT_NE(shipped, nullptr);
        SaveController asset;
        asset.Variables = shipped->Variables;
        asset.Collections.Collections = shipped->Collections.Collections;
        asset.Collections.Collections.emplace_back("TutorialTest");
        using TD = PersistentTypeData::TypeData;
        for (const char* name : {"StepA", "StepB", "StepC", "Required"}) {
            asset.Variables.emplace_back(engine::Guid::NewGuid().ToString(), name, "TutorialTest",
                                         VarOwner::Tutorial, TD::Bool, "False");
        }
        asset.Variables.emplace_back(kStepByGuid, "StepByGuid", "TutorialTest", VarOwner::Tutorial, TD::Bool,
                                     "False");

        const std::filesystem::path shippedRoot = engine::Files::AssetRoot();
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
        // Every other shipped asset stays reachable (the game controller's managers load theirs).
        for (const auto& entry : std::filesystem::directory_iterator(shippedRoot)) {
            if (entry.path().filename() == "SaveManager") continue;
            std::filesystem::create_symlink(entry.path(), assets_.dir() / entry.path().filename());
        }
        assets_.Write("SaveManager/CollectionsNew.json", engine::JsonUtility::ToJson(asset, true));
    }

    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    // A node on an object of its own, wired before the object wakes up, as a scene build does.
    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& wire = {}) {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        T* node = go->AddComponent<T>();
        if (wire) wire(*node);
        go->SetActive(true);
        return node;
    }

    FlagCondition* Flag(const std::string& name, bool value) {
        return Make<FlagCondition>(name, [value](FlagCondition& f) { f.value = value; });
    }

    // Counts the raises of a node's change event.
    static std::shared_ptr<int> CountRaises(TesseraFramework::Tutorial::Conditional* node) {
        auto count = std::make_shared<int>(0);
        node->OnConditionUpdate += [count] { ++*count; };
        return count;
    }

    // Writes the table and the preferences to disk, then starts again on them.
    void SaveAndRestart() {
        DuvorOvudoreva::SaveManager::Serialize();
        engine::PlayerPrefs::Save();
        SimulateRestart();
        engine::Files::ResetForTests();
        engine::Resources::ResetForTests();
    }

    static bool Saved(const char* key) {
        return DuvorOvudoreva::SaveManager::GetPersistentVariable<bool>(key, false);
    }

private:
    engine::testing::AssetFolder assets_;
};

}  // namespace tutorial_test
