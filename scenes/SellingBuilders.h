#pragma once

#include "engine/base/Vector3.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Transform.h"

class SaleBoxManager;
class SaleMotorBikeController;
class SaleboxContainer;
class SaleBoxUI;
class DailyRewardUI;
class DailyRewardController;
class MailboxController;

namespace TesseraFramework {
class MenuController;
}

// The selling pieces of the game scene: the sale box with its motorbike and window, the daily
// reward and the mailbox. Windows go under the interface canvas and are registered with its
// controller before the canvas wakes.
struct SellingBuilders {
    // Beside the starting area's front corner, off its cells, in the view the tutorial keeps (the
    // camera does not pan until its end) and above the bottom bar: the mailbox to the left, the
    // sale box to the right.
    static constexpr engine::Vector3 kMailboxPosition{-3.0f, 1.0f, 0.0f};
    static constexpr engine::Vector3 kSaleBoxPosition{3.5f, 0.25f, 0.0f};

    // Animation events and the pool of the sale box's listed products; safe to call again.
    static void RegisterTemplates();
    static void BuildAvailableItem(engine::GameObject& root);

    // "SaleBox" (and the selling windows beside it), registered with the controller.
    static void AddWindows(TesseraFramework::MenuController& controller);
    static SaleBoxUI* BuildSaleBoxWindow(engine::Transform* parent);
    // Seven day buttons, Monday first; the window starts hidden and sets itself up when shown.
    static DailyRewardUI* BuildDailyRewardWindow(engine::Transform* parent);

    // The scene objects: the payout ledger, the sale box's manager, motorbike and box, the daily
    // reward's controller and the mailbox.
    static void BuildObjects(engine::Transform* parent = nullptr);
    // The manager starts with the box locked and the shipped "SaleBox/SaleBoxData".
    static SaleBoxManager* BuildSaleBoxManager(engine::Transform* parent);
    static SaleMotorBikeController* BuildMotorbike(engine::Transform* parent);
    static SaleboxContainer* BuildSaleBox(engine::Transform* parent);
    // With a working copy of the shipped "DailyReward/DailyRewardData" and the binding that runs
    // its daily check once the start-up has loaded.
    static DailyRewardController* BuildDailyReward(engine::Transform* parent);
    // The daily rewards' tool manager and the registry that starts it (a root object, kept
    // across loads); built after the hub.
    static void BuildToolManagers();
    // Locked until the tutorial unlocks it; the shipped "Mailbox/MailboxData" and
    // "Mailbox/MailboxTimers".
    static MailboxController* BuildMailbox(engine::Transform* parent);
};
