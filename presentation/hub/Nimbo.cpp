/*
 * Gives the program one access point to the scene's managers. The static accessors go through
 * Required, which finds the hub by way of a cached reference and throws when there is none. Start
 * initialises the managers that need it, and the application hooks save the game when there are
 * unsaved changes.
 */
#include "presentation/hub/Nimbo.h"

#include "core/save/SaveController.h"
#include "core/save/SaveManager.h"
#include "core/time/NTimeManager.h"
#include "engine/base/Debug.h"
#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "presentation/audio/ToolAudioManager.h"
#include "presentation/hub/PopupNavigationController.h"
#include "presentation/hub/TransitionController.h"
#include "presentation/pools/ParticleController.h"
#include "qa/cheats/CheatsManager.h"
#include "services/ads/ToolAdsManager.h"
#include "services/analytics/FirebaseManager.h"
#include "services/notifications/NotificationManager.h"
#include "services/sharing/RateMeManager.h"
#include "services/sharing/ShareManager.h"

namespace {

// A function-local static is built on first use, so it is ready even when another file's static
// initialiser asks for the hub.
engine::Ref<Nimbo>& Cached() {
    static engine::Ref<Nimbo> instance;
    return instance;
}

// Hubs in existence: with none there is nothing to look for, so asking for the hub in a scene
// without one does not search every object each time.
int& LiveHubs() {
    static int count = 0;
    return count;
}

// The reset drops only the cached reference. The count of hubs is left alone, because the
// constructor and destructor keep it in step with the objects that exist.
const engine::AutoReset kReset{engine::QualifiedTypeName<Nimbo>(), [] { Cached().reset(); }};

}  // namespace

Nimbo* Nimbo::Instance() {
    // The search runs only while the cache is empty and a hub exists; its result is kept, so later
    // calls cost no search.
    if (!Cached() && LiveHubs() > 0) Cached() = engine::FindObjectOfType<Nimbo>();
    return Cached().get();
}

Nimbo& Nimbo::Required() {
    Nimbo* hub = Instance();
    if (hub == nullptr) throw engine::NullReferenceException("There is no Nimbo hub in the scene");
    return *hub;
}

// These accessors fail in two ways: without a hub they throw, and with a hub whose field is not
// set they answer null. Code that may run in a scene without a hub checks Instance() first.
DuvorOvudoreva::Cheats::CheatsManager* Nimbo::CheatsManager() { return Required().cheatsManager.get(); }
Corvane::CentrilizedManager::ToolAudioManager* Nimbo::AudioManager() { return Required().audioManager.get(); }
Corvane::CentrilizedManager::ToolAdsManager* Nimbo::Ads() { return Required().adsManager.get(); }
Corvane::CentrilizedManager::PopupNavigationController* Nimbo::PopUp() {
    return Required().popUpManager.get();
}
FirebaseManager* Nimbo::Firebase() { return Required().firebaseManager.get(); }
RateMeManager* Nimbo::RateMe() { return Required().rateMeManager.get(); }
NotificationManager* Nimbo::Notifications() { return Required().notificationManager.get(); }
ShareManager* Nimbo::Share() { return Required().shareManager.get(); }
Corvane::CentrilizedManager::TransitionController* Nimbo::Transitions() {
    return Required().transitionManager.get();
}
Corvane::Particles::ParticleController* Nimbo::ParticleController() {
    return Required().particleController.get();
}
NTimeManager* Nimbo::TimeManager() { return Required().timeManager.get(); }

// Counting in the constructor lets Instance() find the hub before its Start has run, though its
// managers may not be initialised by then.
Nimbo::Nimbo() { ++LiveHubs(); }

Nimbo::~Nimbo() { --LiveHubs(); }

void Nimbo::Start() { InitManagers(); }

// Popups come first, and only their absence is reported; the other managers are optional and
// skipped in silence. The managers not named here get no Init call from the hub.
void Nimbo::InitManagers() {
    if (popUpManager) {
        popUpManager->Init();
    } else {
        engine::Debug::LogWarning("<color=red>The popup navigation controller is not set on Nimbo</color>",
                                  this);
    }
    if (audioManager) audioManager->Init();
    if (cheatsManager) cheatsManager->Init();
    if (adsManager) adsManager->Init();
}

// The engine writes the preferences file right after these hooks, so what Serialize puts in
// the preferences reaches the disk at once, without the store's debounce.
void Nimbo::SaveIfDirty() {
    if (SaveController::dirty) DuvorOvudoreva::SaveManager::Serialize();
}

void Nimbo::OnApplicationQuit() { SaveIfDirty(); }

// Mobile systems can end an app in the background without a quit event, so losing focus and
// pausing save as well. Coming back has nothing to save.
void Nimbo::OnApplicationFocus(bool focus) {
    if (!focus) SaveIfDirty();
}

void Nimbo::OnApplicationPause(bool pause) {
    if (pause) SaveIfDirty();
}
