#include "engine/services/SystemInfo.h"

#include <filesystem>
#include <optional>

#include "engine/base/Guid.h"
#include "engine/storage/Files.h"
#include "engine/testing/ResetRegistry.h"

namespace engine::services {

namespace {

std::optional<std::string>& Held() {
    static std::optional<std::string> id;
    return id;
}

const engine::testing::AutoReset kReset{"engine::services::SystemInfo", [] { SystemInfo::Reset(); }};

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
    if (Held()) return *Held();
    const auto path = std::filesystem::path(Files::PersistentDataPath()) / "device-id";
    if (auto text = Files::ReadAllText(path); text && !text->empty()) {
        Held() = *text;
    } else {
        Held() = Guid::NewGuid().ToString();
        Files::WriteAllTextAtomic(path, *Held());
    }
    return *Held();
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string identifier) { Held() = std::move(identifier); }

void SystemInfo::Reset() { Held().reset(); }

}  // namespace engine::services
