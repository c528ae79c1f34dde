/*
 * Builds the interface's layered canvases and the pools of small objects that fly or float over
 * them. Each canvas is given an order: 0 for the windows, 10 for the popups, 20 for the particles
 * and 1000 for the screen overlay. The window canvas has to be built before the popup canvas,
 * because the popup canvas hands itself to the menu controller that sits on the window canvas. The
 * pools are given builder functions that dress a bare object, and the PoolManager instance must
 * exist before they are created.
 */
#include "scenes/InterfaceBuilders.h"

#include "engine/base/Color.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/ParticleUIText.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "presentation/windows/ScreenEffectsManager.h"
#include "scenes/Theme.h"
#include "scenes/UiBuildParts.h"

void InterfaceBuilders::RegisterTemplates() {
    // Only the builder is handed over here; no overlay object is made by this call.
    engine::Resources::RegisterTemplate(ScreenEffectsManager::TemplatePath,
                                        &InterfaceBuilders::BuildScreenEffectsManager);
}

void InterfaceBuilders::BuildScreenEffectsManager(engine::GameObject& root) {
    // Above the popups and the particles: it covers everything.
    ui_build_parts::MakeScreenCanvas(root, 1000);
    engine::GameObject* imageObject = ui_build_parts::Child("Overlay", root.transform());
    ui_build_parts::StretchChild(imageObject->transform());
    auto* image = imageObject->AddComponent<engine::ui::Image>();
    image->SetColor(theme::kCurtain);
    // The image spans the whole screen even while it is clear, so as a tap target it would swallow
    // the taps meant for everything below it.
    image->SetRaycastTarget(false);
    auto* manager = root.AddComponent<ScreenEffectsManager>();
    // The manager works on this very image, so a rebuilt overlay has to hand over its new image as
    // well.
    manager->overlayImage = image;
}

engine::GameObject* InterfaceBuilders::BuildInterfaceCanvas(engine::Transform* parent) {
    engine::GameObject* go = ui_build_parts::ScreenCanvas("InterfaceCanvas", parent, 0);
    go->AddComponent<TesseraFramework::MenuSystemController>();
    go->AddComponent<TesseraFramework::MenuController>();
    return go;
}

engine::GameObject* InterfaceBuilders::BuildPopupCanvas(engine::Transform* parent) {
    engine::GameObject* go = ui_build_parts::ScreenCanvas("PopupsCanvas", parent, 10);
    // With no menu controller in the scene the canvas is still built and returned, but nobody is
    // told of it. Build the interface canvas first, or set popupsCanvas by hand.
    if (auto* controller = engine::FindObjectOfType<TesseraFramework::MenuController>(true))
        controller->popupsCanvas = go->GetComponent<engine::ui::Canvas>();
    return go;
}

engine::GameObject* InterfaceBuilders::BuildParticleCanvas(engine::Transform* parent) {
    engine::GameObject* go = ui_build_parts::ScreenCanvas("ParticleCanvas", parent, 20);
    auto* canvas = go->GetComponent<engine::ui::Canvas>();
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
    // The main camera is read once, at this moment, so it has to be in the scene before this
    // canvas is built.
    canvas->SetWorldCamera(engine::Camera::main());
    canvas->SetSortingLayerName("UI");
    go->AddComponent<ParticleManager>();
    return go;
}

void InterfaceBuilders::CreatePayoutParticlePools() {
    struct Row {
        const std::string& key;
        const char* target;  // the heads-up object the particle flies to
        engine::Color tint;
    };
    const Row rows[] = {
        {PoolKeys::UICoinParticleKey, "CoinsPanel", theme::kCoinInk},
        {PoolKeys::UITicketParticleKey, "TicketsPanel", theme::kTicketInk},
        {PoolKeys::UIExperiencePoolKey, "FarmLevelBadge", theme::kFill},
        // A tree's harvest flies into the storage, showing the product's picture.
        {PoolKeys::UIHarvestableParticleKey, "StorageIcon", engine::Color::white},
    };
    PoolManager* pools = PoolManager::Instance();
    for (const Row& row : rows) {
        // A pool that is already there is left as it is, so a second call adds just the missing
        // ones.
        if (pools->Pools.Contains(row.key)) continue;
        // The builder below captures these copies by value. Capturing row by reference would leave
        // it pointing into this function's local table once the function has returned.
        const std::string key = row.key;
        const std::string target = row.target;
        const engine::Color tint = row.tint;
        engine::Template particle(key, [key, target, tint](engine::GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>()->SetSizeDelta({64, 64});
            auto* image = go.AddComponent<engine::ui::Image>();
            image->SetColor(tint);
            image->SetRaycastTarget(false);
            auto* p = go.AddComponent<ParticleUI>();
            p->poolKeyName = key;
            p->targetName = target;
            p->particleImage = image;
            // A payout takes the same short flight wherever it starts: its counter sits on the
            // heads-up canvas, far off in the particle canvas's units.
            p->movePathSpeedBase = false;
            p->movePathAnimTime = 1.0f;
        });
        pools->CreateTemplatePool(particle, ParticleManager::MAX_PARTICLES, key);
    }
}

void InterfaceBuilders::BuildFloatingText(engine::GameObject& root) {
    // One key goes to both components of the object and, in CreateFloatingTextPool, to the pool
    // itself. The three must stay equal for the text to find its way back.
    const std::string key(PoolKeys::UITextParticleKey);
    root.AddComponent<engine::ui::RectTransform>()->SetSizeDelta({300, 90});
    auto* group = root.AddComponent<engine::ui::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    // Goes back to its pool when its time is up; it flies nowhere.
    root.AddComponent<ParticleUI>()->poolKeyName = key;
    auto* floating = root.AddComponent<ParticleUIText>();
    floating->poolKey = key;
    floating->particleCanvasgroup = group;
    // The whole pooled object is what gets despawned, not just the label below it.
    floating->objectToDespawn = &root;
    engine::ui::Text* amount = ui_build_parts::Label("Amount", root.transform(), theme::kCoinInk);
    ui_build_parts::StretchChild(amount->transform());
    amount->SetFontSize(theme::kTitleSize);
    amount->SetFontStyle(engine::ui::FontStyle::Bold);
    amount->SetAlignment(engine::TextAnchor::MiddleCenter);
    amount->SetWordWrapping(false);
    amount->SetRaycastTarget(false);
    floating->coinAmountText = amount;
}

void InterfaceBuilders::CreateFloatingTextPool() {
    const std::string key(PoolKeys::UITextParticleKey);
    PoolManager* pools = PoolManager::Instance();
    // Same guard as for the payout pools: repeating the call changes nothing.
    if (pools->Pools.Contains(key)) return;
    pools->CreateTemplatePool(engine::Template(key, &InterfaceBuilders::BuildFloatingText), 4, key);
}
