/*
 * Declares the tab components of the two profile windows. A press travels up and comes back as a
 * look: ChangeTab raises SelectTab with the tab itself, the listening window turns that pointer
 * into an index, and then calls SetState on its tabs. The tabs store no state, so the window's
 * index is what decides.
 */
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Event.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Image.h"

// A tab of the first-customization wizard "Profile".
class ProfileTabButton : public engine::MonoBehaviour {
public:
    enum class ProfileTabState : int32_t { Selected = 0, Deselected = 1, Done = 2 };
    using OnSelectedTab = engine::Event<void(ProfileTabButton*)>;

    engine::Ref<engine::GameObject> whiteBackground;
    engine::Ref<engine::GameObject> greenBackground;
    engine::Ref<engine::GameObject> redBackground;
    engine::Ref<engine::GameObject> selectedIcon;
    engine::Ref<engine::GameObject> deselectedIcon;
    engine::Ref<engine::GameObject> doneIcon;
    engine::Ref<engine::GameObject> labelName;
    engine::Ref<engine::ui::Image> barImage;
    OnSelectedTab SelectTab;

    void ChangeTab() { SelectTab.Invoke(this); }
    // The background colour is not applied: the backgrounds are shown and hidden by state.
    void SetState(ProfileTabState state, engine::Color backgroundColor, engine::Color barColor);
};

// A tab of the in-game profile window "ProfileInGame".
class InGameProfileTabButton : public engine::MonoBehaviour {
public:
    // Same values as the wizard's enum but a separate type. Done can be passed, yet SetState
    // ignores it.
    enum class ProfileTabState : int32_t { Selected = 0, Deselected = 1, Done = 2 };
    using OnSelectedTab = engine::Event<void(InGameProfileTabButton*)>;

    engine::Ref<engine::GameObject> redBackground;
    engine::Ref<engine::GameObject> greenBackground;
    engine::Ref<engine::GameObject> colorIcon;
    engine::Ref<engine::GameObject> redIcon;
    engine::Ref<engine::GameObject> selectedOutline;
    engine::Ref<engine::GameObject> brownOutline;
    OnSelectedTab SelectTab;

    // Announces the press and changes nothing on the tab itself.
    void ChangeTab() { SelectTab.Invoke(this); }
    // Selected and Deselected are exact opposites here: an object shown in one is hidden in the
    // other.
    void SetState(ProfileTabState state);
};
