#pragma once

#include <string>
#include <string_view>

#include "engine/base/TimeSpan.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Routine.h"

class GDPRPopUp;

// The consent scene: while the next scene loads behind it, it notes the player's region, shows
// the GDPR panel to players in the EU time zones who have not accepted it, and the age gate to
// players who have not given their age. The next scene comes in once both are closed.
class SceneLoader : public engine::MonoBehaviour {
public:
    static constexpr const char* UserTypeKey = "UserType";

    std::string sceneToLoadOnFinish;
    engine::Ref<engine::GameObject> ageGateOn;
    engine::Ref<GDPRPopUp> gdprPopup;

    // "EU" for whole-hour offsets from -2 to +3 (the half hour is dropped: +5:30 counts as 5).
    static std::string_view RegionFor(engine::TimeSpan utcOffset);

protected:
    void Start() override;

private:
    engine::Routine LoadRoutine();
};
