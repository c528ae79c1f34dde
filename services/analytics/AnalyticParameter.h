#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/JsonUtility.h"

// One parameter of an engine analytics event, set up in scene data: a text, or else a number.
struct AnalyticParameter {
    std::string name;
    std::string textParameter;
    float numericParameter = 0.0f;

    // The text when there is one, else the number.
    nlohmann::ordered_json validParameter() const {
        if (!textParameter.empty()) return textParameter;
        return numericParameter;
    }
};
ENGINE_RECORD(AnalyticParameter, name, textParameter, numericParameter)
