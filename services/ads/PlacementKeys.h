#pragma once

// The placement names the game passes to the ads facade for rewarded videos and their capping.
struct PlacementKeys {
    static constexpr const char* None = "None";
    static constexpr const char* FreeFurniKey = "FreeFurni";
    static constexpr const char* FreeCropKey = "FreeCrop";
    static constexpr const char* FreeStyleKey = "FreeStyle";
    static constexpr const char* FreeGemsKey = "FreeGems";
    static constexpr const char* RefreshFurnisKey = "RefreshFurnis";
    static constexpr const char* RefreshCropsKey = "RefreshCrops";
    static constexpr const char* RefreshStylesKey = "RefreshStyles";
};
