/*
 * Holds the level record in memory and keeps it in step with the level table and the save.
 * Instance loads the table before Initialize reads the record, because a new record takes its
 * first bound from the table. Every gain then goes through AddExperiencePoints, which changes the
 * record, notifies listeners and saves last. The queries read the memory copy, never the save, and
 * rely on a table that has at least one row and ascending ends.
 */
#include "progression/levels/FarmLevelManager.h"

#include <string>

#include "core/save/SaveManager.h"
#include "engine/base/Exceptions.h"
#include "engine/base/MathUtil.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Resources.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

engine::Ref<FarmLevelManager>& InstanceRef() {
    static engine::Ref<FarmLevelManager> instance;
    return instance;
}

const engine::AutoReset kResetInstance{engine::QualifiedTypeName<FarmLevelManager>(),
                                       [] { InstanceRef().reset(); }};

}  // namespace

FarmLevelManager* FarmLevelManager::Instance() {
    engine::Ref<FarmLevelManager>& instance = InstanceRef();
    if (instance) return instance.get();
    // Every level rule reads the first or the last row: without rows there is no game to start.
    std::shared_ptr<FarmLevelData> table = engine::Resources::Load<FarmLevelData>(FarmLevelData::AssetName);
    if (!table || table->farmLevels.empty()) {
        throw engine::InvalidOperationException(std::string("The level table \"") + FarmLevelData::AssetName +
                                                "\" is missing or has no rows");
    }
    engine::GameObject* holder = engine::GameObject::Create("FarmLevelManager");
    holder->SetActive(false);
    FarmLevelManager* manager = holder->AddComponent<FarmLevelManager>();
    // Registered before Initialize, so code that asks for the manager meanwhile gets this one and
    // does not load the table again.
    instance = manager;
    manager->farmLevels = std::move(table);
    manager->Initialize();
    holder->SetActive(true);
    engine::Object::DontDestroyOnLoad(holder);
    return manager;
}

void FarmLevelManager::Initialize() {
    if (FinishedLoading()) return;
    currentFarmLevelData = savedFarmLevelData();
    // The first run takes the end of level 1 from the table; it reaches the save with the first
    // gain.
    if (currentFarmLevelData.nextLevelPoints < 0) {
        // A negative bound must not remain: any total would count as having reached it, and the
        // first gain would level up.
        currentFarmLevelData.nextLevelPoints =
            GetFarmLevelObject(currentFarmLevelData.currentLevel).requiredNextLevelPoints;
    }
    // An edit of the saved variable from elsewhere replaces the memory copy; without this the next
    // gain would write the old record back over it.
    if (!editWatch_)
        editWatch_.emplace(std::vector<engine::Guid>{engine::Guid::Parse(kFarmLevelId)},
                           [this] { currentFarmLevelData = savedFarmLevelData(); });
    CompleteLoading();
}

PersistentVariable<FarmLevel>& FarmLevelManager::SavedVariable() {
    if (!savedVariable_) savedVariable_.emplace(kFarmLevelId, kCollection, kVariable);
    return *savedVariable_;
}

FarmLevel FarmLevelManager::savedFarmLevelData() {
    PersistentVariable<FarmLevel>& handle = SavedVariable();
    std::optional<FarmLevel> stored = handle.Value();
    // Read back after storing, so the caller gets what the save really holds.
    if (!stored) {
        SetSavedFarmLevelData(FarmLevel{});
        stored = handle.Value();
    }
    // Without a definition of the variable nothing can be stored: the run starts from level 1.
    return stored.value_or(FarmLevel{});
}

void FarmLevelManager::SetSavedFarmLevelData(const FarmLevel& value) {
    DuvorOvudoreva::SaveManager::SetPersistentVariable(kCollection, kVariable, value);
}

void FarmLevelManager::AddExperiencePoints(int32_t experiencePoints) {
    // Experience is cumulative: a negative gain would move the bar backwards under a level
    // already reached.
    if (experiencePoints < 0)
        throw engine::ArgumentOutOfRangeException("experiencePoints: must not be negative (" +
                                                  std::to_string(experiencePoints) + ")");
    const int32_t max = GetMaxPossiblePoints();
    // A reference, not a copy: the row lookup below reads the points through the same record and
    // must see the new total.
    FarmLevel& data = currentFarmLevelData;
    if (data.currentLevelPoints >= max) return;

    // Saturating, because a plain sum past the int32_t limit would overflow before the cap to the
    // table's maximum could apply.
    data.currentLevelPoints = engine::math::SaturatingAdd(data.currentLevelPoints, experiencePoints);
    // With rows ending at 100 and 250, a gain of 20 at 90 points gives 110: level 2, previous 100,
    // next 250. A total of exactly 100 also leaves level 1.
    if (data.currentLevelPoints >= data.nextLevelPoints) {
        // Capping inside this branch is enough, since a total above the table's last end is also
        // past the current level's end.
        if (data.currentLevelPoints > max) data.currentLevelPoints = max;
        const FarmLevelObject& row = GetFarmLevelByCurrentExperience();
        data.previousLevelPoints = data.nextLevelPoints;
        data.currentLevel = row.level;
        data.nextLevelPoints = row.requiredNextLevelPoints;
        SendLevelUnlocked(data.currentLevel);
        // Raised once the record is complete, so listeners read the new level and bounds; the save
        // still holds the old record until both events have run.
        LevelUp.Invoke();
    }
    OnExperienceAdded.Invoke();
    SetSavedFarmLevelData(data);
}

void FarmLevelManager::SendLevelUnlocked(int32_t level) {
    AnalyticsManager::SendCustomEvent(LEVELUP_EVENT_NAME,
                                      nlohmann::ordered_json{{LEVEL_PARAMETER_NAME, level}});
}

const FarmLevelObject& FarmLevelManager::GetFarmLevelObject(int32_t farmLevel) const {
    for (const FarmLevelObject& row : farmLevels->farmLevels) {
        if (row.level == farmLevel) return row;
    }
    return farmLevels->farmLevels.front();
}

int32_t FarmLevelManager::GetMaxPossiblePoints() const {
    return farmLevels->farmLevels.back().requiredNextLevelPoints;
}

const FarmLevelObject& FarmLevelManager::GetFarmLevelByCurrentExperience() const {
    const auto& rows = farmLevels->farmLevels;
    // At the maximum no row ends above the total, so the search below would find nothing and fall
    // back to the first row.
    if (GetCurrentLevelPoints() >= GetMaxPossiblePoints()) return rows.back();
    for (const FarmLevelObject& row : rows) {
        // Strictly greater, because a level's end already belongs to the next level: with ends 100
        // and 250, 99 points give the first row and 100 the second.
        if (row.requiredNextLevelPoints > GetCurrentLevelPoints()) return row;
    }
    return rows.front();
}

// The share of the current level that is done: 110 points between 100 and 250 give 10 / 150, about
// 0.07. The maximum is tested first because previous and next are equal there, and the second test
// would report an empty bar.
float FarmLevelManager::GetFarmLevelPercent() const {
    const FarmLevel& data = currentFarmLevelData;
    if (data.currentLevelPoints >= GetMaxPossiblePoints()) return 1.0f;
    if (data.nextLevelPoints == data.previousLevelPoints) return 0.0f;
    return static_cast<float>(data.currentLevelPoints - data.previousLevelPoints) /
           static_cast<float>(data.nextLevelPoints - data.previousLevelPoints);
}

std::pair<int32_t, int32_t> FarmLevelManager::GetFarmLevelPoints() const {
    const FarmLevel& data = currentFarmLevelData;
    // Reaching the last end sets both bounds to it, so a table ending at 500 then yields {0, 500}
    // and a caller can still divide by the size.
    const int32_t size = data.nextLevelPoints == data.previousLevelPoints
                             ? data.nextLevelPoints
                             : data.nextLevelPoints - data.previousLevelPoints;
    return {data.currentLevelPoints - data.previousLevelPoints, size};
}
