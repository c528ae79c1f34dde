#pragma once

#include <string_view>

// The game's name and version as shown to the player and written to logs.
namespace GameInfo {
inline constexpr std::string_view Name = "Sunny Acre";
std::string_view Version();
}  // namespace GameInfo
