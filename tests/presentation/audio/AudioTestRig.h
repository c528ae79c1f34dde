#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/runtime/GameObject.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"
#include "presentation/audio/AudioCollectionManager.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/MusicCollectionManager.h"
#include "presentation/audio/ToolAudioManager.h"
#include "scenes/HubBuilders.h"

// The hub's audio object as the game scene's builder sets it up (the engine with the shipped
// mixer, the collection managers filled from the shipped collections, the facade wired to
// them), and a listener at the origin.
class AudioRigTest : public engine::testing::EngineTest {
protected:
    void BuildRig(bool initFacade = true) {
        auto* ears = engine::GameObject::Create("Main Camera");
        ears->AddComponent<engine::audio::AudioListener>();

        hub = engine::GameObject::Create("Nimbo");
        hub->SetActive(false);
        facade = HubBuilders::BuildAudio(*hub);
        engine_ = facade->_aManager.get();
        collections = facade->_cManager.get();
        music = facade->_musicManager.get();
        hub->SetActive(true);
        if (initFacade) facade->Init();
    }

    float Track(const char* name) const {
        float value = 0.0f;
        engine_->_mixer->GetFloat(name, value);
        return value;
    }

    static std::shared_ptr<engine::audio::AudioClip> Clip(const std::string& name, float seconds) {
        return engine::audio::AudioClip::CreateSilent(name, seconds, 1, 8000);
    }

    engine::GameObject* hub = nullptr;
    Corvane::AudioManagement::AudioManager* engine_ = nullptr;
    AudioCollectionManager* collections = nullptr;
    MusicCollectionManager* music = nullptr;
    Corvane::CentrilizedManager::ToolAudioManager* facade = nullptr;
};
