#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/util/ManagerBase.h"
#include "engine/runtime/Ref.h"
#include "progression/dialogs/MyDialog.h"

namespace TesseraFramework {

// Keeps one dialog runner per dialog id for the whole run.
class DialogManager : public ManagerBase {
public:
    // Created on first use on an object "DialogManager" kept across scene loads.
    static DialogManager* Instance();

    std::map<std::string, engine::Ref<MyDialog>, std::less<>> dialogsDictionary;

    void Initialize();
    // An id already held is an ArgumentException.
    MyDialog* CreateDialog(const std::string& dialogID, std::shared_ptr<DialogData> dialogData);
    bool ExistDialog(const std::string& dialogID) const;
    // An id not held is a KeyNotFoundException.
    MyDialog* GetDialog(const std::string& dialogID) const;
};

}  // namespace TesseraFramework
