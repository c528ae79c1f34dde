#pragma once

#include "engine/runtime/MonoBehaviour.h"

// The social network's tracking set-up of another platform; never registered here, its callbacks
// only log.
class FacebookTracking : public engine::MonoBehaviour {
public:
    void InitCallback();
    void OnHideUnity(bool isGameShown);
};
