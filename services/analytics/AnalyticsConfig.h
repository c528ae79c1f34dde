#pragma once

#include "engine/base/JsonUtility.h"

// The engine analytics sender's settings (the data asset "AnalyticsConfig").
struct AnalyticsConfig {
    static constexpr const char* AssetName = "AnalyticsConfig";
    bool ShowEditorLog = true;
    bool EditorTracking = false;
    bool ShowBuildLog = false;  // echo every event to the log
};
ENGINE_RECORD(AnalyticsConfig, ShowEditorLog, EditorTracking, ShowBuildLog)
