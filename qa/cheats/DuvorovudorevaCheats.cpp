/*
 * Opens the cheats popup on request and describes two cheat classes for the method registry. Each
 * Reflect builds a fresh ReflectedClass that carries the class names, the name of the cheat base,
 * a class attribute and the static methods. Each method entry joins a function pointer to its
 * parameter names and to an attribute holding its GUID and description.
 */
#include "qa/cheats/DuvorovudorevaCheats.h"

#include "engine/base/Debug.h"
#include "engine/base/Text.h"
#include "presentation/hub/Nimbo.h"
#include "presentation/hub/PopupNavigationController.h"
#include "qa/cheats/CheatsManager.h"
#include "qa/codes/QaSettings.h"

namespace DuvorOvudoreva::Cheats {

using engine::services::MethodRegistry;
using engine::services::ReflectedClass;

void DuvorovudorevaCheats::OpenCheatsPopup() {
    auto* stack = Nimbo::PopUp();
    // With no popup stack, nothing is closed and nothing is pushed.
    if (stack == nullptr) return;
    // Closing must come before the push, or the new cheats popup would be closed along with the
    // rest.
    stack->CloseAll();
    CheatsManager::PushCheatsPopup();
}

ReflectedClass DuvorovudorevaCheats::Reflect() {
    ReflectedClass reflected;
    reflected.fullName = "DuvorOvudoreva.Cheats.DuvorovudorevaCheats";
    reflected.name = "DuvorovudorevaCheats";
    reflected.bases = {kCheatDefinitionName};
    reflected.attributes = {
        CheatClassAttribute{ClassGuid, "Contains the cheats for any Duvorovudoreva based game"}};
    reflected.methods.push_back(MethodRegistry::Static(
        "OpenCheatsPopup", &DuvorovudorevaCheats::OpenCheatsPopup, {},
        {CheatMethodAttribute{OpenCheatsPopupGuid, QaSettings::CheatsMenuCode() + ": Snapshots, GodMode...",
                              false}}));
    return reflected;
}

namespace Tests {

void TestCheatsDefinition::DoSomethingA() { engine::Debug::LogError("AAA"); }
void TestCheatsDefinition::DoSomethingB() { engine::Debug::LogError("BBB"); }
// With 5 and "x" the line logged is "AAA with parameters int: 5, string: x".
void TestCheatsDefinition::DoSomethingWithParametersA(int32_t integer, std::string text) {
    engine::Debug::LogError(engine::text::Format("AAA with parameters int: {0}, string: {1}", integer, text));
}

ReflectedClass TestCheatsDefinition::Reflect() {
    ReflectedClass reflected;
    reflected.fullName = "DuvorOvudoreva.Cheats.Tests.TestCheatsDefinition";
    reflected.name = "TestCheatsDefinition";
    reflected.bases = {kCheatDefinitionName};
    reflected.attributes = {CheatClassAttribute{ClassGuid, "Test Cheats Class Description"}};
    reflected.methods.push_back(MethodRegistry::Static(
        "DoSomethingA", &DoSomethingA, {},
        {CheatMethodAttribute{DoSomethingAGuid, "Do Something A Description", false}}));
    reflected.methods.push_back(MethodRegistry::Static(
        "DoSomethingB", &DoSomethingB, {},
        {CheatMethodAttribute{DoSomethingBGuid, "Do Something B Description", false}}));
    // The parameter names follow the order of the function's own arguments, integer first and then
    // text, so a change to the signature needs the same change here.
    reflected.methods.push_back(
        MethodRegistry::Static("DoSomethingWithParametersA", &DoSomethingWithParametersA, {"integer", "text"},
                               {CheatMethodAttribute{DoSomethingWithParametersAGuid,
                                                     "Do Something With Parameters A Description", false}}));
    return reflected;
}

}  // namespace Tests

}  // namespace DuvorOvudoreva::Cheats
