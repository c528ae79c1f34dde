#pragma once

#include "engine/base/Vector3.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

// The store character that slides in when a store opens, waits, and slides back.
class CharacterInStoreUI : public engine::MonoBehaviour {
public:
    static constexpr float kDelayBeforeMoving = 0.5f;

    engine::Vector3 targetPosition{};
    float timeOnScreen = 2.0f;
    float timeMoving = 0.5f;
    engine::Vector3 initPosition{};

    // Its own rectangle; the first read records where it starts.
    engine::ui::RectTransform* myCharacterRect();

    void ShowCharacter();

private:
    engine::Ref<engine::ui::RectTransform> _myCharacterRect;
    engine::tween::Sequence sequence_;
};
