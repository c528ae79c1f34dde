/*
 * Conditions about the farm world, in two groups. Counting leaves read a number from the farm
 * record and re-read it on one farm event; they supply the counter, event, target and comparison,
 * while the base does the hooking. The other leaves check the farm controller, a saved decoration,
 * a tile or a placed plant. Apart from the plant check, each owns a FarmSceneWatch, which its
 * AddListeners fills and its RemoveListeners empties, so the two must be called in pairs.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/records/HarvestableConstants.h"
#include "core/records/Tile2DContent.h"
#include "engine/base/Vector2Int.h"
#include "engine/runtime/Ref.h"
#include "engine/runtime/Scene.h"
#include "engine/runtime/SceneManager.h"
#include "farm/tilemap/FarmDataEntity.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "progression/tutorial/CountCondition.h"

class HarvestableObject;
class TreeObject;

// Watches events of the farm world. The farm lives in a scene of its own that can load after
// the tutorial's nodes have started; a leaf started before it hooks on as soon as it arrives
// and looks again then.
class FarmSceneWatch {
public:
    using Hook = std::function<void(FarmObjectSceneController&, const engine::Delegate<void()>&, bool add)>;

    // Holds one leaf, handler and hook at a time, so call Remove before adding again. The hook is
    // kept and run later, and must undo with add false exactly what it did with add true.
    void Add(TesseraFramework::Tutorial::Conditional& leaf, engine::Delegate<void()> handler, Hook hook);
    // Works in each state: waiting for the scene, attached, or never added. A second call finds
    // nothing to undo.
    void Remove();

private:
    void OnSceneLoaded(engine::Scene, engine::LoadSceneMode);
    void Attach(FarmObjectSceneController& farm);

    engine::Ref<TesseraFramework::Tutorial::Conditional> leaf_;
    // Kept because the event is given an equal delegate when the handler is taken off.
    engine::Delegate<void()> handler_;
    Hook hook_;
    // The farm that was hooked; null while waiting and after Remove.
    engine::Ref<FarmObjectSceneController> attached_;
    engine::Delegate<void(engine::Scene, engine::LoadSceneMode)> loaded_;
    // True while loaded_ is on the scene-loaded event, and so tells Remove whether to take it off.
    bool waiting_ = false;
};

// A farm record counter re-read on one event of the farm world.
class FarmSceneCountCondition : public CountCondition {
protected:
    // Needs the farm data controller to exist, as it is dereferenced without a check.
    static FarmDataEntity& Farm();
    // Only picks the event; the base adds and removes the handler. The event must live on the
    // given farm, since the watch passes in the farm it attached to.
    virtual engine::Event<void()>& WatchedEvent(FarmObjectSceneController& farm) = 0;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // The hook stored in here captures the leaf, which is sound because the watch is a member and
    // goes with it.
    FarmSceneWatch watch_;
};

class HavePlacedXPlots_Condition : public FarmSceneCountCondition {
public:
    int32_t placedPlots = 0;

protected:
    engine::Event<void()>& WatchedEvent(FarmObjectSceneController& f) override { return f.OnPlotPlaced; }
    int32_t Count() override { return Farm().CurrentFarmPlotsCount; }
    int32_t Target() const override { return placedPlots; }
    // Equality: with a target of 3, a fourth plot counted makes the leaf false.
    bool AtLeast() const override { return false; }
};

class HaveReachedPlacedXPlots_Condition : public FarmSceneCountCondition {
public:
    int32_t reachedPlacedPlots = 0;

protected:
    engine::Event<void()>& WatchedEvent(FarmObjectSceneController& f) override { return f.OnPlotPlaced; }
    int32_t Count() override { return Farm().CurrentFarmPlotsCount; }
    int32_t Target() const override { return reachedPlacedPlots; }
    // Once 3 is the target, 3, 4 and more hold, so a check made late still succeeds.
    bool AtLeast() const override { return true; }
};

class HaveSownXSeeds_Condition : public FarmSceneCountCondition {
public:
    int32_t sownSeeds = 0;

protected:
    engine::Event<void()>& WatchedEvent(FarmObjectSceneController& f) override { return f.OnSownSeed; }
    int32_t Count() override { return Farm().TotalSownSeedsCount; }
    int32_t Target() const override { return sownSeeds; }
    // A target of 0 holds while nothing has been counted and fails from the first counted seed on.
    bool AtLeast() const override { return false; }
};

class HaveReachedSownXSeeds : public FarmSceneCountCondition {
public:
    int32_t reachedSownXSeeds = 0;

protected:
    engine::Event<void()>& WatchedEvent(FarmObjectSceneController& f) override { return f.OnSownSeed; }
    int32_t Count() override { return Farm().TotalSownSeedsCount; }
    int32_t Target() const override { return reachedSownXSeeds; }
    // A target of 0 holds from the start, as long as the counter is not negative.
    bool AtLeast() const override { return true; }
};

class HasReachedXPlacedDecorations_Condition : public FarmSceneCountCondition {
public:
    int32_t reachedPlacedDecorations = 0;

protected:
    engine::Event<void()>& WatchedEvent(FarmObjectSceneController& f) override {
        return f.OnDecorationPlaced;
    }
    int32_t Count() override { return Farm().TotalPlacedDecorationsCount; }
    int32_t Target() const override { return reachedPlacedDecorations; }
    bool AtLeast() const override { return true; }
};

class HasReachedXPlacedStands_Condition : public FarmSceneCountCondition {
public:
    int32_t reachedPlacedStands = 0;

protected:
    engine::Event<void()>& WatchedEvent(FarmObjectSceneController& f) override {
        // Stands are announced by the functional decoration event, not by OnDecorationPlaced,
        // which the decoration leaf above uses.
        return f.OnFunctionalDecorationPlaced;
    }
    int32_t Count() override { return Farm().CurrentFarmStandsCount; }
    int32_t Target() const override { return reachedPlacedStands; }
    bool AtLeast() const override { return true; }
};

// Whether the farm world has finished building itself.
class IsFarmObjectSceneControllerInitialized : public TesseraFramework::Tutorial::Conditional {
protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    FarmSceneWatch watch_;
};

// Whether the decoration tagged ObjectTag stands with its origin on TargetCoord, as saved when
// the farm leaves edit mode.
class IsPlacedDecoration : public TesseraFramework::Tutorial::Conditional {
public:
    // While this is empty the condition is false.
    std::string ObjectTag;
    // Compared with the saved origin cell, so for an object wider than one tile another covered
    // cell does not match.
    engine::Vector2Int TargetCoord{};

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    FarmSceneWatch watch_;
};

// Whether the farm tile at targetCoord holds every flag of targetContent.
class HasContentTile_Condition : public TesseraFramework::Tutorial::Conditional {
public:
    TesseraFramework::Tilemap2D::Tile2DContent targetContent{};
    engine::Vector2Int targetCoord{};

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnContentUpdate() { HandleWatchedEvent(); }
    FarmSceneWatch watch_;
};

// Whether the crop, flower or tree at targetCoord is in the given state.
class IsHarvestableState_Condition : public TesseraFramework::Tutorial::Conditional {
public:
    // Applies to crops and flowers. The default is a real state, so a leaf set up for a tree alone
    // also holds when a crop in Sowing is on the cell.
    HarvestableConstants::HarvestableState targetState = HarvestableConstants::HarvestableState::Sowing;
    // Applies to trees only, and is checked in addition to targetState, not instead of it.
    HarvestableConstants::TreeStates targetTreeState = HarvestableConstants::TreeStates::None;
    engine::Vector2Int targetCoord{};

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // The object is ignored, as _getResult finds the plant by its cell.
    void OnCrop(HarvestableObject*) { HandleWatchedEvent(); }
    void OnTree(TreeObject*) { HandleWatchedEvent(); }
    // Whether the loading event was hooked; it depends on the moment of AddListeners and can't be
    // worked out again later.
    bool loadingHooked_ = false;
};
