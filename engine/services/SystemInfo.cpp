/*
 * Answers questions about the device from values held in function-local statics, which the setters
 * overwrite and Reset puts back to their defaults. Only the unique identifier touches the disk: it
 * is looked up in memory first, then in a file, and is generated when neither has one.
 */
#include "engine/services/SystemInfo.h"

#include <filesystem>
#include <optional>

#include "engine/base/Guid.h"
#include "engine/base/ResetRegistry.h"
#include "engine/storage/Files.h"

namespace engine::services {

namespace {

// Empty until the identifier is first asked for or set; after that the file is not read again
// until Reset.
std::optional<std::string>& Held() {
    static std::optional<std::string> id;
    return id;
}

std::string& Model() {
    static std::string model = "Desktop";
    return model;
}

struct Device {
    std::string os = "Linux";
    float battery = -1.0f;
    int memory = 4096;
};

Device& Dev() {
    static Device device;
    return device;
}

const engine::AutoReset kReset{engine::QualifiedTypeName<engine::services::SystemInfo>(),
                               [] { SystemInfo::Reset(); }};

}  // namespace

std::string SystemInfo::deviceModel() { return Model(); }

void SystemInfo::SetDeviceModel(std::string model) { Model() = std::move(model); }

std::string SystemInfo::deviceUniqueIdentifier() {
    if (Held()) return *Held();
    const auto path = std::filesystem::path(Files::PersistentDataPath()) / "device-id";
    // An empty file counts as a missing one, so a new identifier is made and written over it.
    if (auto text = Files::ReadAllText(path); text && !text->empty()) {
        Held() = *text;
    } else {
        Held() = Guid::NewGuid().ToString();
        Files::WriteAllTextAtomic(path, *Held());
    }
    return *Held();
}

// Changes memory only: the file keeps its own identifier, which comes back after Reset.
void SystemInfo::SetDeviceUniqueIdentifier(std::string identifier) { Held() = std::move(identifier); }

std::string SystemInfo::operatingSystem() { return Dev().os; }
void SystemInfo::SetOperatingSystem(std::string text) { Dev().os = std::move(text); }
float SystemInfo::batteryLevel() { return Dev().battery; }
void SystemInfo::SetBatteryLevel(float level) { Dev().battery = level; }
int SystemInfo::systemMemorySize() { return Dev().memory; }
void SystemInfo::SetSystemMemorySize(int megabytes) { Dev().memory = megabytes; }

void SystemInfo::Reset() {
    // The file stays, so the next request reads the same identifier again instead of making a new
    // one.
    Held().reset();
    Dev() = Device{};
    Model() = "Desktop";
}

}  // namespace engine::services
