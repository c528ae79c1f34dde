#pragma once

#include "engine/runtime/MonoBehaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

// Fades, locks and lets clicks through a whole branch of the interface. Each setting combines
// with the groups above it (alpha multiplies; interactable and blocks-raycasts need every group
// to allow it) up to a group that ignores its parents. A group that does not block raycasts
// lets clicks fall through to whatever lies below; a non-interactable group still catches them
// but its buttons do not respond.
namespace engine::ui {

class CanvasGroup : public MonoBehaviour, public ICanvasRaycastFilter {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

    // The combined values for an object, from the enabled groups on it and above it.
    static float CombinedAlpha(const GameObject* go);
    static bool CombinedInteractable(const GameObject* go);
    static bool CombinedBlocksRaycasts(const GameObject* go);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine::ui
