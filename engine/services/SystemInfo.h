#pragma once

#include <string>

// What the game may ask of the device itself. The unique identifier is made once per install
// (kept in the player data folder, as the phone keeps it for the app) unless a test sets one.
// It identifies the player: never log it.
namespace engine::services {

class SystemInfo {
public:
    static std::string deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string identifier);  // tests and the front end
    // The device's model text ("Desktop" unless the front end or a test sets one).
    static std::string deviceModel();
    static void SetDeviceModel(std::string model);
    // The operating system's text, the battery level (0 to 1, -1 when unknown) and the system
    // memory in megabytes, as the device reports them; the front end or a test may set them.
    static std::string operatingSystem();
    static void SetOperatingSystem(std::string text);
    static float batteryLevel();
    static void SetBatteryLevel(float level);
    static int systemMemorySize();
    static void SetSystemMemorySize(int megabytes);
    static void Reset();
};

}  // namespace engine::services
