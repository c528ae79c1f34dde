#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

class GemStoreUI;
class Nimbo;
class MainStoreGemContainer;
class MainStoreUI;
class RateMeManager;
class ShareManager;
class LocalNotificationsManager;

// The game scene's purchases and phone services: the gem page of the main store, the gem
// store window, the rating prompt, the mailbox reminder and the screenshot sharing, handed
// out by the hub.
struct PurchaseBuilders {
    static constexpr const char* RateUsPopupPath = "Popups/RateUsPopup";

    // Everything below, into the game scene (after the hub, the interface and the stores).
    static void BuildGameScenePart(engine::GameObject* interfaceCanvas, Nimbo* hub);

    static void RegisterTemplates();
    // The gem page with a button per catalogue pack, as a tab of the main store.
    static MainStoreGemContainer* AddGemPage(MainStoreUI* mainStore);
    static GemStoreUI* BuildGemStoreWindow(engine::Transform* parent);
    // The rating prompt, the notification scheduler and the share component on the hub.
    static RateMeManager* BuildRateMe(engine::GameObject& hub, engine::GameObject* blockedCanvas);
    static LocalNotificationsManager* BuildNotifications(engine::GameObject& hub);
    static ShareManager* BuildSharing(engine::GameObject& hub, engine::Transform* interfaceCanvas);
};
