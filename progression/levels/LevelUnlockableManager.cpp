/*
 * Rebuilds from the level table what the farm level has unlocked, and extends it when the level
 * rises. The build waits for FarmLevelManager to load, then walks the rows in order, entering
 * their contents in the locked lists and unlock-level tables and moving rows within the current
 * level to the unlocked lists. After that the LevelUp event drives the same unlocking step, this
 * time with inventory rewards and badges. unlockedUpToLevel_ joins the two phases: it marks the
 * rows already handled, which matters because unlocking a row twice would count its farming areas
 * and append its entries twice.
 */
#include "progression/levels/LevelUnlockableManager.h"

#include <algorithm>

#include "economy/inventory/InventoryDataController.h"
#include "engine/base/Debug.h"
#include "engine/base/Delegate.h"
#include "engine/base/ResetRegistry.h"
#include "engine/runtime/GameObject.h"
#include "engine/runtime/Ref.h"
#include "presentation/windows/InGameNotificationsManager.h"
#include "progression/levels/FarmLevelManager.h"

namespace {

// The sale stands a row gives: a stand given at a level is sold in the seed store from that level
// on.
std::vector<std::shared_ptr<SaleStandData>> StandsOf(const LevelUnlocks& unlocks) {
    // A link without an asset casts to null and is passed over silently here; GrantRewards logs it
    // when the row is reached by levelling up. A stand given twice by one row is listed once.
    std::vector<std::shared_ptr<SaleStandData>> stands;
    for (const auto& reward : unlocks.farmobjectRewards)
        if (auto stand = std::dynamic_pointer_cast<SaleStandData>(reward.get());
            stand && std::find(stands.begin(), stands.end(), stand) == stands.end())
            stands.push_back(std::move(stand));
    return stands;
}

engine::Ref<LevelUnlockableManager>& InstanceRef() {
    static engine::Ref<LevelUnlockableManager> instance;
    return instance;
}

// Emptying the reference makes the next Instance() call build a new manager.
const engine::AutoReset kResetInstance{engine::QualifiedTypeName<LevelUnlockableManager>(),
                                       [] { InstanceRef().reset(); }};

const char* KindName(FarmObjectDataType kind) {
    switch (kind) {
        case FarmObjectDataType::FarmObject:
            return "FarmObject";
        case FarmObjectDataType::Harvestable:
            return "Harvestable";
        case FarmObjectDataType::Flower:
            return "Flower";
        case FarmObjectDataType::Tree:
            return "Tree";
        case FarmObjectDataType::Decoration:
            return "Decoration";
        case FarmObjectDataType::Fence:
            return "Fence";
        case FarmObjectDataType::Floor:
            return "Floor";
        case FarmObjectDataType::SaleStand:
            return "SaleStand";
    }
    return "FarmObject";
}

// The resolved entries of a row's list; an entry naming no asset is a fault of the level table,
// logged and left out rather than unlocked as nothing.
template <class T>
std::vector<std::shared_ptr<T>> Resolved(const std::vector<engine::AssetLink<T>>& links, const char* what) {
    // Order and repeats of the row are kept, so a reward listed twice is granted twice. The
    // pointers returned are non-null, and callers dereference them unchecked.
    std::vector<std::shared_ptr<T>> out;
    out.reserve(links.size());
    for (const auto& link : links) {
        if (const auto& asset = link.get()) {
            out.push_back(asset);
        } else {
            engine::Debug::LogError(std::string("Level table lists a missing ") + what + ": " + link.path());
        }
    }
    return out;
}

// `from` without the entries of `remove`; what stays keeps its first-occurrence order and loses
// its own repeats.
template <class T>
void RemoveAll(std::vector<std::shared_ptr<T>>& from, const std::vector<std::shared_ptr<T>>& remove) {
    // Entries are compared by pointer, not by id. From {A, B, A, C} without {C} this leaves {A,
    // B}.
    std::vector<std::shared_ptr<T>> kept;
    for (const auto& entry : from) {
        if (std::find(remove.begin(), remove.end(), entry) != remove.end()) continue;
        if (std::find(kept.begin(), kept.end(), entry) != kept.end()) continue;
        kept.push_back(entry);
    }
    from = std::move(kept);
}

template <class T>
void Append(std::vector<std::shared_ptr<T>>& to, const std::vector<std::shared_ptr<T>>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// A linear search that dereferences each entry it visits, so lists handed in through the setters
// must hold no null pointers.
template <class T, class Id>
bool ContainsId(const std::vector<std::shared_ptr<T>>& list, std::string_view id, Id idOf) {
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return idOf(*entry) == id; });
}

int32_t LevelOf(const std::unordered_map<std::string, int32_t>& table, const std::string& id) {
    auto it = table.find(id);
    return it == table.end() ? 0 : it->second;
}

}  // namespace

LevelUnlockableManager* LevelUnlockableManager::Instance() {
    engine::Ref<LevelUnlockableManager>& instance = InstanceRef();
    if (instance) return instance.get();
    engine::GameObject* holder = engine::GameObject::Create("LevelUnlockablesManager");
    holder->SetActive(false);
    LevelUnlockableManager* manager = holder->AddComponent<LevelUnlockableManager>();
    // The reference is set before the build starts: code that calls Instance() while Initialize
    // runs gets this manager instead of creating a second one.
    instance = manager;
    manager->WaitFarmLevelManager();
    // Activated after the wait has begun, so if the level manager had already loaded, the object
    // becomes active with its lists built.
    holder->SetActive(true);
    engine::Object::DontDestroyOnLoad(holder);
    return manager;
}

void LevelUnlockableManager::WaitFarmLevelManager() {
    if (FinishedLoading()) return;
    FarmLevelManager* levels = FarmLevelManager::Instance();
    if (levels->FinishedLoading()) {
        Initialize();
    } else {
        levels->FinishLoading += engine::Delegate<void()>::Bind<&LevelUnlockableManager::Initialize>(this);
    }
}

void LevelUnlockableManager::Initialize() {
    // A second build would append the rows again and double the farming areas.
    if (FinishedLoading()) return;
    FarmLevelManager* levels = FarmLevelManager::Instance();
    const int32_t level = levels->GetCurrentLevel();
    const auto& rows = levels->farmLevels->farmLevels;
    // Row by row, locked then unlocked when within the level, as the rows would have unlocked
    // one level at a time; nothing is granted again.
    for (size_t i = 0; i < rows.size(); ++i) {
        SetLockedLevelItems(rows[i]);
        // Row i belongs to level i + 1: at level 3 with five rows, rows 0 to 2 are unlocked and
        // rows 3 and 4 stay locked. The signed 64-bit cast keeps a negative level from turning
        // into a huge unsigned bound.
        if (static_cast<int64_t>(i) < level) UnlockLevelItems(rows[i], false);
    }
    // Set before the LevelUp subscription, so the first level-up starts just above the rows built
    // here.
    unlockedUpToLevel_ = level;
    OnFinishUnlockingItems.Invoke();
    levels->LevelUp += engine::Delegate<void()>::Bind<&LevelUnlockableManager::OnFarmLevelUp>(this);
    CompleteLoading();
}

void LevelUnlockableManager::OnFarmLevelUp() {
    FarmLevelManager* levels = FarmLevelManager::Instance();
    const int32_t level = levels->GetCurrentLevel();
    // The row count caps the loop below, because GetLevelData throws for a level past the table.
    // With unlockedUpToLevel_ at 3, a new level of 8 and 6 rows, levels 4, 5 and 6 are unlocked
    // and the mark becomes 8.
    const int32_t rowCount = static_cast<int32_t>(levels->farmLevels->farmLevels.size());
    // Every level the gain crossed, each once: a gain of several levels grants every row's
    // rewards, and reaching the end of the last level again grants nothing.
    for (int32_t next = std::max(unlockedUpToLevel_, 0) + 1; next <= std::min(level, rowCount); ++next) {
        UnlockLevelItems(GetLevelData(next), true);
    }
    // The mark does not go down here, so a lower current level cannot cause rows to be granted
    // again.
    unlockedUpToLevel_ = std::max(unlockedUpToLevel_, level);
    OnFinishUnlockingItems.Invoke();
}

const FarmLevelObject& LevelUnlockableManager::GetLevelData(int32_t level) const {
    const auto& rows = FarmLevelManager::Instance()->farmLevels->farmLevels;
    // Levels count from 1 and rows from 0: level 4 reads row 3, while 1, 0 and negative levels
    // read row 0. A level past the last row makes at() throw std::out_of_range.
    const size_t position = static_cast<size_t>(std::max(level - 1, 0));
    return rows.at(position);
}

// Unlocking goes by a row's position, but the levels recorded here come from its level field, so
// the table must list its rows in level order from 1 for both to agree.
void LevelUnlockableManager::SetLockedLevelItems(const FarmLevelObject& level) {
    const LevelUnlocks& unlocks = level.unlockablesData;
    const auto harvestables = Resolved(unlocks.unlockableHarvestables, "harvestable");
    const auto sets = Resolved(unlocks.unlockableSets, "decoration set");
    Append(_lockedHarvestables, harvestables);
    Append(_lockedFeatures, Resolved(unlocks.unlockableFeatures, "feature"));
    Append(_lockedSets, sets);
    const auto stands = StandsOf(unlocks);
    Append(_lockedStands, stands);
    for (const auto& harvestable : harvestables) AddHarvestableUnlockLevel(*harvestable, level.level);
    // The first row that gives a stand is the level it is sold from.
    for (const auto& stand : stands) standLevelsByID.try_emplace(stand->ID(), level.level);
    for (const auto& set : sets) {
        for (const auto& decoration : UnlockedDecorationsInSet(*set))
            AddSetUnlockableLevel(*decoration, level.level);
    }
}

void LevelUnlockableManager::UnlockLevelItems(int32_t level, bool isLevelingUp) {
    UnlockLevelItems(GetLevelData(level), isLevelingUp);
}

// The rebuild passes isLevelingUp as false and so changes only the lists and the area count;
// levelling up also writes to the inventory and creates badges. Calling this twice for one row
// adds its farming areas, seeds, features and sets twice, so callers must track the rows already
// done.
void LevelUnlockableManager::UnlockLevelItems(const FarmLevelObject& level, bool isLevelingUp) {
    const LevelUnlocks& unlocks = level.unlockablesData;
    if (isLevelingUp) GrantRewards(unlocks);

    InGameNotificationsManager* badges = isLevelingUp ? InGameNotificationsManager::Instance() : nullptr;

    const auto harvestables = Resolved(unlocks.unlockableHarvestables, "harvestable");
    RemoveAll(_lockedHarvestables, harvestables);
    Append(_unlockedHarvestables, harvestables);
    if (badges != nullptr) {
        for (const auto& harvestable : harvestables)
            badges->CreateNotification(harvestable->ID(), std::string(InGameNotificationTags::SEED_STORE));
    }

    const auto features = Resolved(unlocks.unlockableFeatures, "feature");
    RemoveAll(_lockedFeatures, features);
    Append(_unlockedFeatures, features);
    if (badges != nullptr) {
        for (const auto& feature : features)
            badges->CreateNotification(feature->ID(), std::string(InGameNotificationTags::FEATURE));
        // Comes after both the seed and the feature badges, as the seed block has no Sync of its
        // own.
        badges->Sync();
    }

    const auto sets = Resolved(unlocks.unlockableSets, "decoration set");
    RemoveAll(_lockedSets, sets);
    Append(_unlockedSets, sets);
    // Decorations have no locked list; they first appear here, together with their set.
    for (const auto& set : sets) Append(_unlockedDecorations, UnlockedDecorationsInSet(*set));
    if (badges != nullptr) {
        for (const auto& set : sets)
            badges->CreateNotification(set->_myId, std::string(InGameNotificationTags::NEW_FURNI_ON_STORE));
        badges->Sync();
    }

    const auto stands = StandsOf(unlocks);
    RemoveAll(_lockedStands, stands);
    // Several rows may give the same stand as a reward, so a stand already unlocked is not added
    // again.
    for (const auto& stand : stands)
        if (std::find(_unlockedStands.begin(), _unlockedStands.end(), stand) == _unlockedStands.end())
            _unlockedStands.push_back(stand);

    // The row states an increment, not a total: rows with 1, 0 and 2 areas give 3.
    _unlockedFarmingAreas += unlocks.unlockedFarmingAreas;
}

void LevelUnlockableManager::GrantRewards(const LevelUnlocks& unlocks) {
    InventoryDataController* inventory = InventoryDataController::Instance();
    InventoryDataEntity& data = inventory->MyInventoryData();
    for (const auto& reward : Resolved(unlocks.farmobjectRewards, "reward")) {
        const std::string& id = reward->ID();
        switch (reward->DataType()) {
            case FarmObjectDataType::Harvestable:
                data.AddCrops(id, 1);
                break;
            case FarmObjectDataType::Flower:
                data.AddFlower(id, 1);
                break;
            case FarmObjectDataType::Tree:
                data.AddTree(id, 1);
                break;
            case FarmObjectDataType::Decoration:
                data.AddDecoration(id, 1);
                break;
            case FarmObjectDataType::SaleStand:
                data.AddFunctionalDecoration(id, 1);
                break;
            // FarmObject, Fence and Floor rewards end here: they are logged and nothing is added
            // to the inventory.
            default:
                engine::Debug::LogError(std::string(kRewardNotHandledPrefix) + KindName(reward->DataType()) +
                                        kRewardNotHandledSuffix);
                break;
        }
    }
    inventory->Sync();
}

LevelUnlockableManager::List<DecorationData> LevelUnlockableManager::UnlockedDecorationsInSet(
    const SetData& set) {
    return Resolved(set.myDecorationList, "decoration");
}

void LevelUnlockableManager::AddHarvestableUnlockLevel(const HarvestableData& harvestable, int32_t level) {
    // Each seed belongs to one row; a second row is a fault of the table: the first row's level
    // stays, so the seed is offered no later than the table first says.
    if (!harvestLevelsByID.emplace(harvestable.ID(), level).second) {
        engine::Debug::LogError("Level table lists harvestable " + harvestable.ID() +
                                " in more than one level; level " +
                                std::to_string(harvestLevelsByID.at(harvestable.ID())) + " is kept");
    }
}

void LevelUnlockableManager::AddSetUnlockableLevel(const DecorationData& decoration, int32_t level) {
    // A decoration may sit in several sets, so a repeat is no fault: try_emplace keeps the first
    // level without logging. Listed at level 2 and then at 5, it stays at 2.
    decorationsLevelsSetByID.try_emplace(decoration.ID(), level);
}

bool LevelUnlockableManager::IsHarvestableUnlocked(std::string_view harvestableID) const {
    return ContainsId(_unlockedHarvestables, harvestableID,
                      [](const HarvestableData& h) -> const std::string& { return h.ID(); });
}

bool LevelUnlockableManager::IsFeatureUnlocked(std::string_view featureID) const {
    return ContainsId(_unlockedFeatures, featureID,
                      [](const FeatureData& f) -> const std::string& { return f.ID(); });
}

// Takes the set's own id, whereas GetSetUnlockLevel looks up a decoration's id.
bool LevelUnlockableManager::IsSetUnlocked(std::string_view setID) const {
    return ContainsId(_unlockedSets, setID, [](const SetData& s) -> const std::string& { return s._myId; });
}

bool LevelUnlockableManager::IsStandUnlocked(std::string_view standId) const {
    return ContainsId(_unlockedStands, standId,
                      [](const SaleStandData& s) -> const std::string& { return s.ID(); });
}

int32_t LevelUnlockableManager::GetHarvestableUnlockLevel(const std::string& harvestID) const {
    return LevelOf(harvestLevelsByID, harvestID);
}

int32_t LevelUnlockableManager::GetStandUnlockLevel(const std::string& standID) const {
    return LevelOf(standLevelsByID, standID);
}

int32_t LevelUnlockableManager::GetSetUnlockLevel(const std::string& setID) const {
    return LevelOf(decorationsLevelsSetByID, setID);
}
