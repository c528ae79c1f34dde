#pragma once

#include <string>

// What the phone says about its language, through the stand-in of the Android bridge. On this
// machine the device locale is the setting "device.locale" ("es-ES"), else the environment's
// locale (LC_ALL, LC_MESSAGES, LANG). The application's string resources are the asset
// "AndroidResources/strings": resource folders by locale qualifier, picked as the system picks
// them ("values-es-rES", then "values-es", then "values").
namespace Lexicana {

class LanguageDetect {
public:
    // The application's string resource "iso_language_code" for the device locale; "en" (with
    // the log line "Null res") when the resources cannot be had.
    static std::string GetISODetected();
    // The device locale as language + "-" + country; "en" (with "locale null") without one.
    static std::string GetISODevice();
};

}  // namespace Lexicana
