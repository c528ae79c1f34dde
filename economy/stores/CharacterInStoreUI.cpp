/*
 * Plays one tween sequence that waits, moves a store character to its target position, holds it
 * there and moves it back to the position recorded on the first read of its rectangle.
 */
#include "economy/stores/CharacterInStoreUI.h"

#include "engine/tween/TweenShortcuts.h"

engine::ui::RectTransform* CharacterInStoreUI::myCharacterRect() {
    if (!_myCharacterRect) {
        _myCharacterRect = engine::ui::RectTransform::Ensure(gameObject());
        const engine::Vector2 at = _myCharacterRect->anchoredPosition();
        initPosition = {at.x, at.y, 0.0f};
    }
    return _myCharacterRect.get();
}

void CharacterInStoreUI::ShowCharacter() {
    engine::ui::RectTransform* rect = myCharacterRect();
    // A store opened again while the character is still out starts it over.
    if (sequence_.IsActive()) sequence_.Kill();
    // A killed run can leave the rectangle partway along its path, so it is put back at the start
    // before the new sequence is built.
    rect->SetAnchoredPosition({initPosition.x, initPosition.y});
    sequence_ = engine::tween::NewSequence();
    sequence_.AppendInterval(kDelayBeforeMoving)
        .Append(engine::tween::DOAnchorPos(rect, {targetPosition.x, targetPosition.y}, timeMoving)
                    .SetEase(engine::tween::Ease::Linear))
        .AppendInterval(timeOnScreen)
        .Append(engine::tween::DOAnchorPos(rect, {initPosition.x, initPosition.y}, timeMoving)
                    .SetEase(engine::tween::Ease::Linear));
}
