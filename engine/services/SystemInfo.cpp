#include "engine/services/SystemInfo.h"

#include <filesystem>
#include <optional>

#include "engine/base/Guid.h"
#include "engine/storage/Files.h"
#include "engine/base/ResetRegistry.h"

namespace engine::services {

namespace {

std::optional<std::string>& Held() {
    static std::optional<std::string> id;
    return id;
}

std::string& Model() {
    static std::string model = "Desktop";
    return model;
}

const engine::AutoReset kReset{"engine::services::SystemInfo", [] { SystemInfo::Reset(); }};

}  // namespace

std::string SystemInfo::deviceModel() { return Model(); }

void SystemInfo::SetDeviceModel(std::string model) { Model() = std::move(model); }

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

void SystemInfo::Reset() {
    Held().reset();
    Model() = "Desktop";
}

}  // namespace engine::services
