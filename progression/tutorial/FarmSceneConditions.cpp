/*
 * Connects tutorial leaves to the farm world and answers them from either the saved farm record or
 * the live scene. Most leaves hand FarmSceneWatch their handler and a hook that adds or removes it
 * on the right event. The watch calls the hook at once when the farm controller exists, or else
 * waits for a scene load that brings it, and calls it again to undo the work on removal.
 * IsHarvestableState_Condition goes without the watch, because crop and tree changes are raised on
 * the classes themselves.
 */
#include "progression/tutorial/FarmSceneConditions.h"

#include "core/startup/GameController.h"
#include "farm/objects/HarvestableObject.h"
#include "farm/objects/TreeObject.h"
#include "farm/tilemap/FarmDataController.h"
#include "farm/tilemap/Tilemap2D.h"

void FarmSceneWatch::Add(TesseraFramework::Tutorial::Conditional& leaf, engine::Delegate<void()> handler,
                         Hook hook) {
    // Kept before anything is hooked, since Attach, OnSceneLoaded and Remove all work from these
    // fields.
    leaf_ = &leaf;
    handler_ = std::move(handler);
    hook_ = hook;
    if (FarmObjectSceneController* farm = FarmObjectSceneController::Instance()) {
        Attach(*farm);
        return;
    }
    // Owned by the leaf: falls silent once the leaf is gone.
    loaded_ = engine::Delegate<void(engine::Scene, engine::LoadSceneMode)>::Bind(
        &leaf, [this](engine::Scene scene, engine::LoadSceneMode mode) { OnSceneLoaded(scene, mode); });
    // The delegate is kept in loaded_ so that the same one can be taken off again.
    engine::SceneManager::sceneLoaded += loaded_;
    waiting_ = true;
}

void FarmSceneWatch::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    // Another scene may have loaded, so the watch goes on waiting until the farm controller is
    // there.
    if (farm == nullptr || !leaf_) return;
    // The wait ends before attaching, so that later scene loads don't hook the handler a second
    // time.
    engine::SceneManager::sceneLoaded -= loaded_;
    waiting_ = false;
    Attach(*farm);
    // Events raised before the hook was in place were missed, so the leaf is told to look at the
    // current state now.
    leaf_->HandleWatchedEvent();
}

void FarmSceneWatch::Attach(FarmObjectSceneController& farm) {
    attached_ = &farm;
    hook_(farm, handler_, true);
}

void FarmSceneWatch::Remove() {
    if (waiting_) engine::SceneManager::sceneLoaded -= loaded_;
    waiting_ = false;
    // Undone on the farm that was hooked, not on the current instance, which may be another one.
    // If that farm has been destroyed there is nothing left to unhook.
    if (FarmObjectSceneController* farm = attached_.get()) hook_(*farm, handler_, false);
    attached_ = nullptr;
}

FarmDataEntity& FarmSceneCountCondition::Farm() { return FarmDataController::Instance()->MyFarmData(); }

void FarmSceneCountCondition::AddListeners() {
    watch_.Add(*this, WatchedEventHandler(),
               [this](FarmObjectSceneController& farm, const engine::Delegate<void()>& h, bool add) {
                   // The derived leaf names the event. It must return the same one for adding and
                   // removing, or the handler would stay on the first.
                   engine::Event<void()>& event = WatchedEvent(farm);
                   if (add) {
                       event += h;
                   } else {
                       event -= h;
                   }
               });
}

void FarmSceneCountCondition::RemoveListeners() { watch_.Remove(); }

bool IsFarmObjectSceneControllerInitialized::_getResult() {
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    // Initialization may be over before the leaf hooks on, so the answer comes from the
    // controller's own flag and not from having seen the event.
    return farm != nullptr && farm->IsInitialized();
}

void IsFarmObjectSceneControllerInitialized::AddListeners() {
    watch_.Add(*this, WatchedEventHandler(),
               [](FarmObjectSceneController& farm, const engine::Delegate<void()>& h, bool add) {
                   if (add) {
                       farm.OnFinishInitialization += h;
                   } else {
                       farm.OnFinishInitialization -= h;
                   }
               });
}

void IsFarmObjectSceneControllerInitialized::RemoveListeners() { watch_.Remove(); }

bool IsPlacedDecoration::_getResult() {
    // An unset tag would otherwise be compared with the records' tags.
    if (ObjectTag.empty()) return false;
    for (const auto& record : FarmDataController::Instance()->MyFarmData().Decorations_SaveData) {
        if (!record || record->ObjectTag() != ObjectTag) continue;
        // The first record with the tag settles it: if that one is at (2,3) and the target is
        // (5,5), the result is false without reading further.
        return record->xOrigin() == TargetCoord.x && record->yOrigin() == TargetCoord.y;
    }
    return false;
}

void IsPlacedDecoration::AddListeners() {
    watch_.Add(*this, WatchedEventHandler(),
               [](FarmObjectSceneController& farm, const engine::Delegate<void()>& h, bool add) {
                   if (add) {
                       farm.OnExitEditMode += h;
                   } else {
                       farm.OnExitEditMode -= h;
                   }
               });
}

void IsPlacedDecoration::RemoveListeners() { watch_.Remove(); }

bool HasContentTile_Condition::_getResult() {
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    // Until the farm is initialized and has a tilemap the tile cannot be judged, so the answer is
    // false. The hook below also watches OnFinishInitialization, which brings a new look
    // afterwards.
    if (farm == nullptr || !farm->IsInitialized() || !farm->myTilemap2D) return false;
    return farm->myTilemap2D->HasContent(targetCoord, targetContent);
}

void HasContentTile_Condition::AddListeners() {
    watch_.Add(*this, WatchedEventHandler(),
               [](FarmObjectSceneController& farm, const engine::Delegate<void()>& h, bool add) {
                   if (add) {
                       farm.OnFinishInitialization += h;
                       if (farm.myTilemap2D) farm.myTilemap2D->OnTilemapContentUpdate += h;
                   } else {
                       farm.OnFinishInitialization -= h;
                       if (farm.myTilemap2D) farm.myTilemap2D->OnTilemapContentUpdate -= h;
                   }
               });
}

void HasContentTile_Condition::RemoveListeners() { watch_.Remove(); }

bool IsHarvestableState_Condition::_getResult() {
    FarmObjectSceneController* farm = FarmObjectSceneController::Instance();
    if (farm == nullptr) return false;
    // The placed-object maps use three-part cells, so target (3,4) is looked up as (3,4,0).
    const engine::Vector3Int cell{targetCoord.x, targetCoord.y, 0};
    bool result = false;
    auto find = [&cell](FarmObjectSceneController::PlacedMap& map) -> FarmObject* {
        auto it = map.find(cell);
        // A cell that is absent gives null, which dynamic_cast passes on as null, so that map adds
        // nothing to the result.
        return it != map.end() ? it->second.get() : nullptr;
    };
    // The three maps are searched separately and one match is enough. The later steps keep an
    // earlier true: a crop in the target state holds even if a tree on the same cell is in another
    // state.
    if (auto* crop = dynamic_cast<HarvestableObject*>(find(farm->PlacedHarvestablesDictionary())))
        result = crop->GetHarvestableState() == targetState;
    if (auto* flower = dynamic_cast<HarvestableObject*>(find(farm->PlacedFlowersDictionary())))
        result = result || flower->GetHarvestableState() == targetState;
    // Trees have their own state type and are compared with targetTreeState, not targetState.
    if (auto* tree = dynamic_cast<TreeObject*>(find(farm->PlacedTreesDictionary())))
        result = result || tree->GetTreeStates() == targetTreeState;
    return result;
}

void IsHarvestableState_Condition::AddListeners() {
    // These events belong to the class, not to one object, so they can be hooked before the farm
    // controller exists. A change on another cell also reaches the handler, and the check then
    // reads the target cell.
    HarvestableObject::OnUpdateHarvestableObjectState +=
        engine::Delegate<void(HarvestableObject*)>::Bind<&IsHarvestableState_Condition::OnCrop>(this);
    TreeObject::OnUpdateTreeObjectStates +=
        engine::Delegate<void(TreeObject*)>::Bind<&IsHarvestableState_Condition::OnTree>(this);
    GameController* controller = GameController::Instance();
    // While the game is still loading, the end of loading gives the leaf one more occasion to
    // look.
    if (!controller->FinishedLoading()) {
        loadingHooked_ = true;
        controller->OnFinishLoading += WatchedEventHandler();
    }
}

void IsHarvestableState_Condition::RemoveListeners() {
    HarvestableObject::OnUpdateHarvestableObjectState -=
        engine::Delegate<void(HarvestableObject*)>::Bind<&IsHarvestableState_Condition::OnCrop>(this);
    TreeObject::OnUpdateTreeObjectStates -=
        engine::Delegate<void(TreeObject*)>::Bind<&IsHarvestableState_Condition::OnTree>(this);
    // The flag limits this to leaves that did hook the event, so the others never touch the game
    // controller here.
    if (loadingHooked_) GameController::Instance()->OnFinishLoading -= WatchedEventHandler();
    loadingHooked_ = false;
}
