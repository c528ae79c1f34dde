#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "presentation/hub/NimboToolManager.h"

class FirebaseManager;
class NTimeManager;
class NotificationManager;
class RateMeManager;
class ShareManager;

namespace Corvane::CentrilizedManager {
class PopupNavigationController;
class ToolAdsManager;
class ToolAudioManager;
class TransitionController;
}  // namespace Corvane::CentrilizedManager

namespace DuvorOvudoreva::Cheats {
class CheatsManager;
}

namespace Corvane::Particles {
class ParticleController;
}

// The hub of the game scene: it holds the framework's tool managers and services and hands
// them out (Nimbo::PopUp(), Nimbo::AudioManager(), ...). On its first frame it initialises the
// popup stack, the audio facade, the QA tools and the ads facade, in that order; it writes the
// save store when the application pauses, loses focus or quits with unsaved values.
class Nimbo : public engine::MonoBehaviour {
public:
    Nimbo();
    ~Nimbo() override;

    // ---- the scene's references ----
    // The QA tool manager; skipped while empty.
    engine::Ref<DuvorOvudoreva::Cheats::CheatsManager> cheatsManager;
    engine::Ref<Corvane::CentrilizedManager::ToolAudioManager> audioManager;
    engine::Ref<Corvane::CentrilizedManager::ToolAdsManager> adsManager;
    engine::Ref<Corvane::CentrilizedManager::PopupNavigationController> popUpManager;
    engine::Ref<FirebaseManager> firebaseManager;
    engine::Ref<Corvane::CentrilizedManager::TransitionController> transitionManager;
    engine::Ref<Corvane::Particles::ParticleController> particleController;
    engine::Ref<NTimeManager> timeManager;
    engine::Ref<RateMeManager> rateMeManager;
    engine::Ref<NotificationManager> notificationManager;
    engine::Ref<ShareManager> shareManager;

    // The hub: the cached one, else the first found among the scene's objects; null when the
    // scene has none.
    static Nimbo* Instance();

    // Each hands out the hub's reference (null while it is unset). Without a hub in the scene
    // they throw engine::NullReferenceException: every caller relies on the hub being there.
    static DuvorOvudoreva::Cheats::CheatsManager* CheatsManager();
    static Corvane::CentrilizedManager::ToolAudioManager* AudioManager();
    static Corvane::CentrilizedManager::ToolAdsManager* Ads();
    static Corvane::CentrilizedManager::PopupNavigationController* PopUp();
    static FirebaseManager* Firebase();
    static Corvane::CentrilizedManager::TransitionController* Transitions();
    static Corvane::Particles::ParticleController* ParticleController();
    static NTimeManager* TimeManager();
    static RateMeManager* RateMe();
    static NotificationManager* Notifications();
    static ShareManager* Share();

    void InitManagers();

protected:
    void Start() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool pause) override;

private:
    static Nimbo& Required();
    static void SaveIfDirty();
};
