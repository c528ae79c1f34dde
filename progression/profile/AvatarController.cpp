/*
 * Keeps the avatar on a saved farm cell and moves it as the farm starts or is edited. Start runs
 * Initialize at once or hangs it on the scene's finish event; Initialize may choose a new cell,
 * then places the avatar on the saved one. The cell and the time of the next move live in two
 * persistent variables shared by all instances. The edit mode handlers only shift the avatar away
 * and back, choosing another cell if the old one is no longer free.
 */
#include "progression/profile/AvatarController.h"

#include <algorithm>
#include <vector>

#include "core/time/NTimeManager.h"
#include "core/time/TimeUtils.h"
#include "core/util/KXTRandom.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "farm/tilemap/Tilemap2D.h"
#include "progression/tutorial/SunnyAcreTutorial.h"

using TesseraFramework::Tilemap2D::Tilemap2D;
using Handler = engine::Delegate<void()>;

namespace {
// Built on first use inside the function; the optional lets the reset below drop the variable
// without ending the program.
std::optional<PersistentVariable<AvatarSaveData>>& AvatarHandle() {
    static std::optional<PersistentVariable<AvatarSaveData>> handle;
    return handle;
}
std::optional<PersistentVariable<engine::DateTime>>& NextUpdateHandle() {
    static std::optional<PersistentVariable<engine::DateTime>> handle;
    return handle;
}
// After this runs, the next call of AvatarVariable or NextUpdateVariable builds its handle again,
// so a reference kept from before the reset must not be used.
const engine::AutoReset kReset{engine::QualifiedTypeName<AvatarController>(), [] {
                                   AvatarHandle().reset();
                                   NextUpdateHandle().reset();
                               }};
}  // namespace

PersistentVariable<AvatarSaveData>& AvatarController::AvatarVariable() {
    if (!AvatarHandle()) AvatarHandle().emplace(kAvatarDataId, "User", "AvatarData");
    return *AvatarHandle();
}

PersistentVariable<engine::DateTime>& AvatarController::NextUpdateVariable() {
    if (!NextUpdateHandle()) NextUpdateHandle().emplace(kNextUpdateCollection, kNextUpdateName);
    return *NextUpdateHandle();
}

// Reading can also write: with nothing saved yet, the default cell (0, 0) is stored and returned.
engine::Vector2Int AvatarController::SavedCell() {
    std::optional<AvatarSaveData> saved = AvatarVariable().Value();
    if (!saved) {
        saved = AvatarSaveData{};
        AvatarVariable().SetValue(*saved);
    }
    return saved->gridPosition;
}

// Null when there is no scene controller or it has no map, so callers test the result.
Tilemap2D* AvatarController::Tilemap() const {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    return scene != nullptr ? scene->myTilemap2D.get() : nullptr;
}

void AvatarController::Start() {
    FarmObjectSceneController* scene = FarmObjectSceneController::Instance();
    if (scene == nullptr) return;
    if (scene->IsInitialized())
        Initialize();
    else
        scene->OnFinishInitialization += Handler::Bind<&AvatarController::Initialize>(this);
}

// The delegate is bound to this object, so it must be gone before the object is, in case the scene
// finishes later.
void AvatarController::OnDestroy() {
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
        scene->OnFinishInitialization -= Handler::Bind<&AvatarController::Initialize>(this);
}

void AvatarController::OnEnable() {
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) {
        scene->OnEnterEditMode += Handler::Bind<&AvatarController::OnEnterEditMode>(this);
        scene->OnExitEditMode += Handler::Bind<&AvatarController::OnExitEditMode>(this);
    }
}

void AvatarController::OnDisable() {
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance()) {
        scene->OnEnterEditMode -= Handler::Bind<&AvatarController::OnEnterEditMode>(this);
        scene->OnExitEditMode -= Handler::Bind<&AvatarController::OnExitEditMode>(this);
    }
}

void AvatarController::Initialize() {
    // The new cell is saved before Place reads it back. The next deadline counts from now, not
    // from the old deadline: one of 09:30 met at 10:00 becomes 11:00, and a start at 10:40 keeps
    // the cell.
    if (TimeUtils::TimeHasPassed(NextUpdateVariable().Value())) {
        UpdatePlayerAvatarSavedTile();
        NextUpdateVariable().SetValue(NTimeManager::CurrentTime().AddHours(1));
    }
    Place(SavedCell(), Tilemap());
    if (FarmObjectSceneController* scene = FarmObjectSceneController::Instance())
        scene->OnFinishInitialization -= Handler::Bind<&AvatarController::Initialize>(this);
}

void AvatarController::UpdatePlayerAvatarSavedTile() {
    Tilemap2D* map = Tilemap();
    const std::vector<engine::Vector2Int> free =
        map != nullptr ? map->CharacterSpacesAvailable() : std::vector<engine::Vector2Int>{};
    engine::Vector2Int cell = fallbackPosition;
    // The upper bound is exclusive, so 4 free cells give an index from 0 to 3. Without a map,
    // without free cells or before the tutorial ends, the fallback position is saved instead.
    if (!free.empty() && SunnyAcreTutorial::IsTutorialFinished())
        cell = free[static_cast<size_t>(kxt::KXTRandom::GetIntValue(0, static_cast<int32_t>(free.size())))];
    AvatarVariable().SetValue(AvatarSaveData{cell});
}

// Moves the avatar without saving the cell. Sorting is updated last so that it works from the new
// position.
void AvatarController::Place(engine::Vector2Int coord, Tilemap2D* tilemap) {
    if (tilemap == nullptr || !tilemap->myTerrainTilemap) return;
    transform()->SetPosition(tilemap->myTerrainTilemap->GetCellCenterWorld({coord.x, coord.y, 0}));
    if (sortingController) sortingController->UpdateSorting();
}

// Hiding is a move to a far cell, not a deactivation: OnDisable would drop the edit mode handlers,
// and the avatar would miss the event that brings it back. The saved cell stays untouched.
void AvatarController::ShowAvatar(bool status) { Place(status ? SavedCell() : kHiddenCell, Tilemap()); }

void AvatarController::OnEnterEditMode() {
    if (SunnyAcreTutorial::IsTutorialFinished()) ShowAvatar(false);
}

void AvatarController::OnExitEditMode() {
    Tilemap2D* map = Tilemap();
    if (map != nullptr) {
        const auto free = map->CharacterSpacesAvailable();
        const engine::Vector2Int saved = SavedCell();
        // The player may have built on the saved cell. If it is missing from the free list,
        // another is saved before ShowAvatar reads it; the hourly deadline does not change.
        if (std::find(free.begin(), free.end(), saved) == free.end()) UpdatePlayerAvatarSavedTile();
    }
    ShowAvatar(true);
}
