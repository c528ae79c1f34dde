#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue/PictureLoads.h"
#include "core/save/EditedVariableWatch.h"
#include "core/save/PersistentVariable.h"
#include "core/util/ManagerBase.h"
#include "engine/base/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/storage/AssetReference.h"
#include "progression/profile/PlayerProfile.h"

// The player profile of the game scene: names and the avatar's look. It resolves the saved style
// names into colours and pictures, reports itself loaded once the upper hair and the accessory
// pictures are in, and tells the avatar views, the badge and the dialogs about each change.
// Changes stay in memory until a profile window confirms them.
class PlayerProfileManager : public ManagerBase {
public:
    using OnPlayerPartChanged = engine::Event<void(PlayerPartsType)>;
    using OnPlayerNameChange = engine::Event<void()>;

    static constexpr const char* kProfileId = "d6fd23f2-3441-4b42-b909-31ecf344c021";
    static constexpr const char* kCollection = "User";
    static constexpr const char* kVariable = "PlayerProfile";
    static constexpr const char* PLAYER_NAMES_PATH = "RandomNames/PlayerNames";
    static constexpr const char* FARM_NAMES_PATH = "RandomNames/FarmNames";

    // The manager of the scene, set when its object wakes; null when there is none.
    static PlayerProfileManager* Instance();

    static inline OnPlayerPartChanged PlayerPartChanged;
    static inline OnPlayerNameChange PlayerNameChange;

    std::shared_ptr<PlayerStylesData> stylesData;
    std::vector<std::string> randomNames;
    std::vector<std::string> randomFarmNames;

    const ::CurrentPlayerParts& CurrentPlayerParts() const { return parts_; }
    const PlayerProfile& CurrentPlayerProfile() const { return profile_; }
    const std::string& PlayerName() const { return profile_.playerName; }
    const std::string& FarmName() const { return profile_.farmName; }

    // Switches one part to the named style; no save.
    void ChangePlayerPart(PlayerPartsType partType, const std::string& newStyle);
    void ChangePlayersName(const std::string& newName);
    void ChangeFarmName(const std::string& newName);
    void SavePlayerprofile();

    std::string GetRandomPlayerName() const;
    std::string GetRandomFarmName() const;

    static PersistentVariable<PlayerProfile>& ProfileVariable();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine WaitForEssentialSprites();
    // The style of that part named in the profile; a name the catalogue lacks falls back to the
    // part's default (then to the first of its list), logged, and the profile takes that name.
    std::shared_ptr<PlayerStyle> Resolve(PlayerPartsType type);
    void LoadHair(const PlayerHair* hair);
    void LoadAccesory(const PlayerAccesories* accesory);
    void ReleaseHair();
    void ReleaseAccesory();
    void ApplyStyle(PlayerPartsType type, const std::shared_ptr<PlayerStyle>& style);

    PlayerProfile profile_;
    std::optional<EditedVariableWatch> editWatch_;
    ::CurrentPlayerParts parts_;
    // Each hair or accessory change starts a new generation: a picture that arrives for an older
    // one is released unseen.
    PictureLoads hairPictures_;
    PictureLoads accesoryPictures_;
};

struct StyleInventoryItem {
    PlayerPartsType styleType = PlayerPartsType::Hair;
    std::string styleName;
    bool operator==(const StyleInventoryItem&) const = default;
};
ENGINE_RECORD(StyleInventoryItem, styleType, styleName)

struct PlayerStylesInventoryData {
    std::vector<StyleInventoryItem> unlockedItems;
    // The styles of the balance asset's default lists: hairdos, hair colours, clothes, accessories.
    static PlayerStylesInventoryData DefaultInventory();
};
ENGINE_RECORD(PlayerStylesInventoryData, unlockedItems)

// The styles the player owns, kept in one saved record.
struct PlayerStylesInventoryDatabase {
    static constexpr const char* kInventoryId = "86979f4f-588b-4102-aa91-6a32657f2d92";
    static constexpr const char* kCollection = "SNY_Inventory";
    static constexpr const char* kVariable = "PlayerStylesInventory";

    // The record; the default one is written first when none is stored.
    static PlayerStylesInventoryData savedFarmData();
    static std::vector<std::shared_ptr<PlayerStyle>> UnlockedStylesOfType(PlayerPartsType selectedType);
    static void AddItem(const StyleInventoryItem& itemToAdd);
    static void ResetDefaultInventory();
    static PersistentVariable<PlayerStylesInventoryData>& Variable();
};
