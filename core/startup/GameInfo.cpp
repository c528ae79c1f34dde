/*
 * Hands out the version text that the build supplies through SUNNYACRE_VERSION.
 */
#include "core/startup/GameInfo.h"

namespace GameInfo {
std::string_view Version() { return SUNNYACRE_VERSION; }
}  // namespace GameInfo
