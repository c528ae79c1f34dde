#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/CanvasGroup.h"

class CurrencyManager;

// The small ticket counter that slides up while tickets are earned and sinks back once the
// count has caught up. Gains while it is up only move the numbers.
class FurniTicketsUIController : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::CanvasGroup> ticketsCanvasGroup;
    float timeMoving = 0.1f;
    float timeWaitingToHide = 2.0f;
    float originalYPosition = 0.0f;
    bool isMoving = false;

    // How far the counter rises, in local units.
    static constexpr float kRise = 50.0f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void HandleTicketsUpdate();
    engine::Routine WaitAndHide();
    void HandleHidden();

    engine::Ref<CurrencyManager> currencyManager_;
};
