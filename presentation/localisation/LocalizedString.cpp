/*
 * Looks the key up at each call, through GetFormat only when there are parameters.
 */
#include "presentation/localisation/LocalizedString.h"

#include "presentation/localisation/Localization.h"

namespace Lexicana {

std::string LocalizedString::Text() const {
    return parameters.empty() ? Localization::Get(key) : Localization::GetFormat(key, parameters);
}

}  // namespace Lexicana
