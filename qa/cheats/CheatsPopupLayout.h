#pragma once

#include "engine/runtime/GameObject.h"

namespace DuvorOvudoreva::Cheats {

class CheatsManager;
class SnapshotCheatsUISection;

// The QA tools' scene pieces: the manager on the hub with its QA button template, and the body of
// the "CheatsPopup" with its sections (the scene builder gives it the popup frame).
class CheatsPopupLayout {
public:
    static CheatsManager* BuildManager(engine::GameObject& hub, engine::GameObject& menuParent);
    // Builds the body under `panel` (which is inactive while it is built).
    static void BuildBody(engine::GameObject& panel);
    static SnapshotCheatsUISection* BuildSnapshotSection(engine::Transform* parent);
};

}  // namespace DuvorOvudoreva::Cheats
