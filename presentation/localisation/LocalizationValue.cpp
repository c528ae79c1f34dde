#include "presentation/localisation/LocalizationValue.h"

#include "engine/base/Convert.h"

namespace Lexicana {

std::string LocalizationValue::ToString(std::string_view format) const {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, bool>) {
                return engine::Convert::ToString(v);
            } else {
                return engine::Convert::ToString(v, format);
            }
        },
        value_);
}

}  // namespace Lexicana
