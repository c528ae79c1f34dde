/*
 * Creates the dialog manager on demand and hands out dialog runners by id. Each runner is a
 * component added to the manager's own object, so it shares that object's life across scene loads.
 * Callers ask ExistDialog first, then either fetch the runner or create it, because both of the
 * other calls throw when used the wrong way round.
 */
#include "progression/dialogs/DialogManager.h"

#include "engine/base/Exceptions.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"

namespace TesseraFramework {

namespace {
engine::Ref<DialogManager>& Current() {
    static engine::Ref<DialogManager> current;
    return current;
}
const engine::AutoReset kReset{engine::QualifiedTypeName<DialogManager>(), [] { Current() = {}; }};
}  // namespace

DialogManager* DialogManager::Instance() {
    if (Current()) return Current().get();
    engine::GameObject* holder = engine::GameObject::Create("DialogManager");
    holder->SetActive(false);
    auto* manager = holder->AddComponent<DialogManager>();
    // Registered before Initialize, so a call to Instance() made while it runs gets this manager
    // instead of creating a second one.
    Current() = manager;
    manager->Initialize();
    holder->SetActive(true);
    engine::Object::DontDestroyOnLoad(holder);
    return manager;
}

void DialogManager::Initialize() { CompleteLoading(); }

MyDialog* DialogManager::CreateDialog(const std::string& dialogID, std::shared_ptr<DialogData> dialogData) {
    // Checked before the component is added, so a refused id leaves no stray runner on the object.
    if (dialogsDictionary.contains(dialogID))
        throw engine::ArgumentException("An item with the same key has already been added. Key: " + dialogID);
    auto* dialog = gameObject()->AddComponent<MyDialog>();
    dialog->DialogID(dialogID);
    dialogsDictionary.emplace(dialogID, dialog);
    dialog->Init(std::move(dialogData));
    return dialog;
}

bool DialogManager::ExistDialog(const std::string& dialogID) const {
    auto it = dialogsDictionary.find(dialogID);
    // An entry whose reference is empty counts as absent; GetDialog applies the same test before
    // it throws.
    return it != dialogsDictionary.end() && it->second;
}

MyDialog* DialogManager::GetDialog(const std::string& dialogID) const {
    auto it = dialogsDictionary.find(dialogID);
    if (it == dialogsDictionary.end() || !it->second)
        throw engine::KeyNotFoundException("The given key '" + dialogID +
                                           "' was not present in the dictionary.");
    return it->second.get();
}

}  // namespace TesseraFramework
