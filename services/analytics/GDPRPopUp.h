#pragma once

#include "engine/runtime/GameObject.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"

// The GDPR panel of the consent scene. Accepting it once is remembered in "HasShowngGDPR".
class GDPRPopUp : public engine::MonoBehaviour {
public:
    static constexpr const char* HasShownKey = "HasShowngGDPR";

    engine::Ref<engine::GameObject> GDPRChild;

    bool IsGDPROn() const;
    void SetGDPRStatus(bool value);
    void AcceptAndKill();
};
