#include "scenes/InterfaceBuilders.h"

#include "engine/base/Color.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/ParticleManager.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/PoolKeys.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "presentation/windows/MenuSystemController.h"
#include "presentation/windows/ScreenEffectsManager.h"

namespace {

engine::ui::Canvas* MakeCanvas(engine::GameObject& go, int sortingOrder) {
    go.AddComponent<engine::ui::RectTransform>();
    auto* canvas = go.AddComponent<engine::ui::Canvas>();
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas->SetSortingOrder(sortingOrder);
    go.AddComponent<engine::ui::CanvasScaler>();
    go.AddComponent<engine::ui::GraphicRaycaster>();
    return canvas;
}

void Stretch(engine::ui::RectTransform* rect) {
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
}

}  // namespace

void InterfaceBuilders::RegisterTemplates() {
    engine::Resources::RegisterTemplate(ScreenEffectsManager::TemplatePath,
                                        &InterfaceBuilders::BuildScreenEffectsManager);
}

void InterfaceBuilders::BuildScreenEffectsManager(engine::GameObject& root) {
    // Above the popups and the particles: it covers everything.
    MakeCanvas(root, 1000);
    engine::GameObject* imageObject = engine::GameObject::Create("Overlay", root.transform());
    auto* rect = imageObject->AddComponent<engine::ui::RectTransform>();
    Stretch(rect);
    auto* image = imageObject->AddComponent<engine::ui::Image>();
    image->SetColor(engine::Color(0, 0, 0, 0));
    image->SetRaycastTarget(false);
    auto* manager = root.AddComponent<ScreenEffectsManager>();
    manager->overlayImage = image;
}

engine::GameObject* InterfaceBuilders::BuildInterfaceCanvas(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("InterfaceCanvas", parent);
    MakeCanvas(*go, 0);
    go->AddComponent<TesseraFramework::MenuSystemController>();
    go->AddComponent<TesseraFramework::MenuController>();
    return go;
}

engine::GameObject* InterfaceBuilders::BuildPopupCanvas(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("PopupsCanvas", parent);
    MakeCanvas(*go, 10);
    if (auto* controller = engine::FindObjectOfType<TesseraFramework::MenuController>(true))
        controller->popupsCanvas = go->GetComponent<engine::ui::Canvas>();
    return go;
}

engine::GameObject* InterfaceBuilders::BuildParticleCanvas(engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("ParticleCanvas", parent);
    auto* canvas = MakeCanvas(*go, 20);
    canvas->SetRenderMode(engine::ui::RenderMode::ScreenSpaceCamera);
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
        {PoolKeys::UICoinParticleKey, "CoinsPanel", engine::Color(1, 0.85f, 0.1f, 1)},
        {PoolKeys::UITicketParticleKey, "TicketsPanel", engine::Color(1, 0.6f, 0.8f, 1)},
        {PoolKeys::UIExperiencePoolKey, "FarmLevelBadge", engine::Color(0.95f, 0.8f, 0.2f, 1)},
    };
    PoolManager* pools = PoolManager::Instance();
    for (const Row& row : rows) {
        if (pools->Pools.Contains(row.key)) continue;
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
