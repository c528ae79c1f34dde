#pragma once

#include <optional>

#include "core/save/PersistentVariable.h"
#include "engine/base/DateTime.h"
#include "engine/base/JsonUtility.h"
#include "engine/base/Vector2Int.h"
#include "engine/runtime/MonoBehaviour.h"
#include "engine/runtime/Ref.h"
#include "farm/tilemap/SortingController.h"

namespace TesseraFramework::Tilemap2D {
class Tilemap2D;
}

struct AvatarSaveData {
    engine::Vector2Int gridPosition{0, 0};
};
ENGINE_RECORD(AvatarSaveData, gridPosition)

// Stands the avatar on a free cell of the farm: a new cell at most once an hour of game time,
// chosen at a farm start, and out of the way while the player rearranges the farm.
class AvatarController : public engine::MonoBehaviour {
public:
    static constexpr const char* kAvatarDataId = "01384495-90ac-4a2c-be12-b2f59d3ad329";
    static constexpr const char* kNextUpdateCollection = "Timers";
    static constexpr const char* kNextUpdateName = "NextAvatarPositionUpdate";
    static constexpr engine::Vector2Int kHiddenCell{999, 999};

    engine::Ref<TesseraFramework::Utility::SortingController> sortingController;
    engine::Vector2Int fallbackPosition{7, 3};

    void Place(engine::Vector2Int coord, TesseraFramework::Tilemap2D::Tilemap2D* tilemap);
    void ShowAvatar(bool status);
    void UpdatePlayerAvatarSavedTile();
    engine::Vector2Int SavedCell();
    void Initialize();

    static PersistentVariable<AvatarSaveData>& AvatarVariable();
    static PersistentVariable<engine::DateTime>& NextUpdateVariable();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnEnterEditMode();
    void OnExitEditMode();
    TesseraFramework::Tilemap2D::Tilemap2D* Tilemap() const;
};
