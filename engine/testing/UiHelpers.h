#pragma once

#include <cstdint>
#include <string_view>

#include "engine/base/Vector2.h"

// Interface gestures for tests, played through Input and the event system as a player's finger
// would (a tap at the element's centre, typed text fed to Input), so whatever covers the
// element, blocks it or ignores it does so in the test too. Each answers whether the press
// landed on the element (or something inside it); the gesture is played either way.
namespace engine {
class GameObject;
}

namespace engine::ui {
class Button;
class Dropdown;
class InputField;
class RectTransform;
}  // namespace engine::ui

namespace engine::testing {

// An event system with its input module, made when the scene has none.
void EnsureEventSystem();

// The screen pixel at the centre of an interface rectangle (canvases brought up to date first).
Vector2 ScreenCenterOf(const ui::RectTransform* rect);
// Whether a tap at the rectangle's centre would reach it (or something inside it) first.
bool IsReachable(const ui::RectTransform* rect);

// A tap on the element's centre.
bool Click(GameObject* element, int32_t fingerId = 0);
bool ClickButton(ui::Button* button, int32_t fingerId = 0);

// Taps the field to focus it, types `text` (one frame), and with `submit` presses return.
bool TypeInto(ui::InputField* field, std::string_view text, bool submit = false);

// Taps the drop-down open and taps the option at `index` (or with that text).
bool ChooseOption(ui::Dropdown* dropdown, int index);
bool ChooseOption(ui::Dropdown* dropdown, std::string_view optionText);

}  // namespace engine::testing
