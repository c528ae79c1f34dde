#pragma once

#include <string>

#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "qa/snapshots/SnapShot.h"

namespace DuvorOvudoreva::Cheats {

// One row of the snapshot list.
class SnapshotUIElement : public engine::MonoBehaviour {
public:
    engine::Ref<engine::ui::Text> title, branch, idInServer, auhor, date, description, version, os, type;
    engine::Ref<engine::ui::Toggle> selected;
    engine::Ref<engine::ui::InputField> titleEditor, descriptionEditor;
    engine::Ref<engine::ui::Button> Edit, Save, Cancel;
    engine::Ref<engine::ui::Image> InServer;
    engine::Ref<engine::ui::Toggle> important;
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Button> rowButton;

    // The record it shows (a copy; the store's record is found by its file).
    SnapShot snapShot;

    // The current row; a destroyed row reads as none.
    static inline engine::Ref<SnapshotUIElement> LastPressed;

    void Initialize(const SnapShot& record, int index);
    void OnClickOption();
    void OpenOption();
    void CloseOption();
    void OnSnapshotSelected(bool value);
    void OnImportantChanged(bool value);
    void OnEdit();
    void OnSave();
    void OnCancel();

    static const char* KindLabel(TypeSH kind);
    static engine::Color KindColor(TypeSH kind);

protected:
    void Awake() override;
};

}  // namespace DuvorOvudoreva::Cheats
