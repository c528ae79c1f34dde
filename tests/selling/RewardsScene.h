/*
 * Builds scene pieces for selling tests: tutorial conditions with a fixed answer, a canvas holding
 * the menu windows, and pooled currency particles with targets to fly to. The helpers don't call
 * one another, so a test can take just the ones it needs. What they build is tied together by
 * strings, such as condition ids, pool keys and counter names, so a string changed in one place
 * must change wherever it is used.
 */
#pragma once

#include <string>

#include "engine/runtime/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "presentation/pools/ParticleUI.h"
#include "presentation/pools/PoolManager.h"
#include "presentation/windows/MenuController.h"
#include "progression/tutorial/FindableCondition.h"
#include "progression/tutorial/NotCondition.h"
#include "progression/tutorial/TrueCondition.h"
#include "scenes/InterfaceBuilders.h"
#include "scenes/SellingBuilders.h"
#include "scenes/StoreBuilders.h"

namespace selling_test {

// A tutorial node under the id, holding or not as told.
inline void TutorialNode(engine::Transform* parent, const std::string& id, bool holds) {
    using namespace TesseraFramework::Tutorial;
    engine::GameObject* node = engine::GameObject::Create(id, parent);
    Conditional* inner = node->AddComponent<TrueCondition>();
    // With holds false the chain is FindableCondition over NotCondition over TrueCondition; with
    // true the middle link is left out. Either way inner ends as the outermost condition, the one
    // the id must answer with.
    if (!holds) {
        auto* negated = node->AddComponent<NotCondition>();
        negated->condition = inner;
        inner = negated;
    }
    auto* named = node->AddComponent<FindableCondition>();
    named->Id = id;
    named->condition = inner;
}

// The interface canvas with the selling windows and the reward window.
inline engine::GameObject* RewardWindows(engine::Transform* parent) {
    engine::GameObject* canvas = InterfaceBuilders::BuildInterfaceCanvas(parent);
    // The result is dereferenced unchecked, so the canvas must already carry a MenuController.
    auto& controller = *canvas->GetComponent<TesseraFramework::MenuController>();
    SellingBuilders::AddWindows(controller);
    controller.menuWindows.emplace_back(StoreBuilders::BuildRewardWindow(controller.transform()));
    return canvas;
}

// Coin and gem particles that fly in a straight line to their counters, 11 units away.
inline void CurrencyParticles() {
    engine::GameObject* canvas = InterfaceBuilders::BuildParticleCanvas();
    // Both counters share one spot: a canvas at x = 3 puts them at x = 14.
    for (const char* counter : {"CoinCounter", "GemCounter"}) {
        engine::GameObject* t = engine::GameObject::Create(counter);
        t->transform()->SetPosition(canvas->transform()->position() + engine::Vector3{11, 0, 0});
    }
    for (const auto& [key, target] :
         {std::pair{"UICoinParticle", "CoinCounter"}, std::pair{"UIGemParticle", "GemCounter"}}) {
        // Copied into strings that the lambda captures by value, so the template doesn't depend on
        // the loop's variables.
        std::string k = key, t = target;
        engine::Template particle(k, [k, t](engine::GameObject& go) {
            go.AddComponent<engine::ui::RectTransform>();
            auto* p = go.AddComponent<ParticleUI>();
            p->poolKeyName = k;
            p->targetName = t;
            p->movePathPosVariation = {0, 0};
            p->movePathDelayRange = {0, 0};
        });
        // The pool's key must equal the poolKeyName set on its particles.
        PoolManager::Instance()->CreateTemplatePool(particle, 0, k);
    }
}

}  // namespace selling_test
