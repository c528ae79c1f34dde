#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/records/FeatureData.h"
#include "engine/runtime/Ref.h"
#include "farm/camera/CameraPositions.h"
#include "farm/tilemap/TilemapUnlockableState.h"
#include "progression/tutorial/Conditional.h"
#include "progression/tutorial/CountCondition.h"
#include "progression/tutorial/TutorialStep_Condition.h"

// Whether the camera stands at the given place (the farm or the sale area).
class IsCameraPosition : public TesseraFramework::Tutorial::Conditional {
public:
    CameraPositions isCameraPosition = CameraPositions::Farm;

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnCameraPositionChange(CameraPositions) { HandleWatchedEvent(); }
};

// Whether a step's saved flag is set.
class IsCompletedTutorialStep : public TesseraFramework::Tutorial::Conditional {
public:
    engine::Ref<TesseraFramework::Tutorial::TutorialStep_Condition> tutorialStep;

protected:
    bool _getResult() override { return tutorialStep && tutorialStep->IsCompleted(); }
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};

// Whether the dirt cleaned in this run reached requiredCount.
class IsDirtCleaned : public TesseraFramework::Tutorial::Conditional {
public:
    int32_t requiredCount = 1;
    int32_t currentCount = 0;

protected:
    bool _getResult() override { return currentCount >= requiredCount; }
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnDirtCleaned(int32_t count);
};

// Whether a feature of the level table is unlocked.
class IsUnlockedFeature : public TesseraFramework::Tutorial::Conditional {
public:
    std::shared_ptr<FeatureData> feature;

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};

// Whether the farm area targetBlockId is in the given state.
class IsUnlockableAreaState_Condition : public TesseraFramework::Tutorial::Conditional {
public:
    TilemapUnlockableState targetState{};
    std::string targetBlockId;

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnBlockState(class TilemapUnlockableBlock*) { HandleWatchedEvent(); }
};

// A placeholder that never turns true: subscribing is not implemented and ends its start-up.
class IsTheFarmNamed_Condition : public TesseraFramework::Tutorial::Conditional {
protected:
    bool _getResult() override { return false; }
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};

// How many times the mailbox reward was claimed, over all runs.
class HasReachedXClaimedMailbox : public CountCondition {
public:
    int32_t reachedClaimedTimes = 0;

protected:
    int32_t Count() override;
    int32_t Target() const override { return reachedClaimedTimes; }
    bool AtLeast() const override { return true; }
    void AddListeners() override;
    void RemoveListeners() override;
};

// How many times the sale box was sent off.
class HaveReachedSentXSaleBox : public CountCondition {
public:
    int32_t reachedSentSaleBox = 0;

protected:
    int32_t Count() override;
    int32_t Target() const override { return reachedSentSaleBox; }
    bool AtLeast() const override { return true; }
    void AddListeners() override;
    void RemoveListeners() override;
};

// How many products the open sale box window has on sale; false while "SaleBox" is hidden.
class HaveReachedOnSaleXItems : public TesseraFramework::Tutorial::Conditional {
public:
    int32_t reachedOnSaleItems = 0;

protected:
    bool _getResult() override;
    void _completeAction() override {}
    void AddListeners() override;
    void RemoveListeners() override;
};
