/*
 * Declares two groups of static cheat methods, each with a Reflect that describes the group to the
 * method registry.
 */
#pragma once

#include "engine/services/MethodRegistry.h"
#include "qa/cheats/CheatDefinition.h"

namespace DuvorOvudoreva::Cheats {

// The framework's own cheats.
class DuvorovudorevaCheats : public CheatDefinition {
public:
    // Reflect puts these GUIDs into the class and method attributes, separately from the C++
    // names, so renaming a method leaves its GUID as it was.
    static constexpr const char* ClassGuid = "9D99A232-12D2-4E5C-B411-698E98A24CE7";
    static constexpr const char* OpenCheatsPopupGuid = "C6189084-7BD0-4E3C-9FCC-7B7E8B67E6C4";

    // Closes every framework popup and pushes "CheatsPopup", whose accept and close pop it.
    static void OpenCheatsPopup();
    static engine::services::ReflectedClass Reflect();
};

namespace Tests {

// Sample cheats that do no more than write to the error log, two without arguments and one with.
class TestCheatsDefinition : public CheatDefinition {
public:
    static constexpr const char* ClassGuid = "F95DD097-01B6-49FE-9173-C8303DAE263C";
    static constexpr const char* DoSomethingAGuid = "8416BA85-7998-49ED-A2A2-C4D50A981F28";
    static constexpr const char* DoSomethingBGuid = "FF902D69-69D3-4F5C-A259-EF62DD380F1A";
    static constexpr const char* DoSomethingWithParametersAGuid = "224A15E3-1B11-46D4-A023-470ACC06A238";

    static void DoSomethingA();
    static void DoSomethingB();
    static void DoSomethingWithParametersA(int32_t integer, std::string text);
    static engine::services::ReflectedClass Reflect();
};

}  // namespace Tests

}  // namespace DuvorOvudoreva::Cheats
