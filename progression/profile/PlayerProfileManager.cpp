/*
 * Loads the saved profile, turns its style names into the colours, definitions and pictures the
 * avatar is drawn from, and keeps the record of owned styles. Awake publishes the manager and
 * reads the name lists; Start loads the profile, resolves the parts and starts the routine that
 * completes loading. Later switches go through ChangePlayerPart, which raises PlayerPartChanged at
 * once for colours and clothes, but only on picture arrival for hair and accessory. The inventory
 * functions work on their own saved record and need a live manager with a catalogue only to turn
 * owned names into styles.
 */
#include "progression/profile/PlayerProfileManager.h"

#include <utility>

#include "core/catalogue/AddressablesManager.h"
#include "core/startup/GameData.h"
#include "core/util/KXTRandom.h"
#include "engine/base/Debug.h"
#include "engine/base/ResetRegistry.h"
#include "engine/base/Text.h"
#include "engine/runtime/Ref.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "presentation/localisation/Localization.h"

namespace {

engine::Ref<PlayerProfileManager>& Current() {
    static engine::Ref<PlayerProfileManager> current;
    return current;
}

// Optional so that the reset hook can drop the handle; ProfileVariable builds it again on the next
// use.
std::optional<PersistentVariable<PlayerProfile>>& ProfileHandle() {
    static std::optional<PersistentVariable<PlayerProfile>> handle;
    return handle;
}

std::optional<PersistentVariable<PlayerStylesInventoryData>>& InventoryHandle() {
    static std::optional<PersistentVariable<PlayerStylesInventoryData>> handle;
    return handle;
}

// The current manager, the listeners and both handles are static and outlive a scene, so a reset
// has to clear them here. A new static in this file belongs in this list too.
const engine::AutoReset kReset{engine::QualifiedTypeName<PlayerProfileManager>(), [] {
                                   Current() = {};
                                   PlayerProfileManager::PlayerPartChanged.Clear();
                                   PlayerProfileManager::PlayerNameChange.Clear();
                                   ProfileHandle().reset();
                                   InventoryHandle().reset();
                               }};

std::vector<std::string> ReadNames(const char* path) {
    if (auto asset = engine::Resources::Load<engine::TextAsset>(path))
        return engine::text::Split(asset->text, ',');
    engine::Debug::LogError(std::string("The name list \"") + path + "\" is missing");
    return {};
}

// The listed names are localisation keys: the picked entry is looked up before it is returned. An
// empty list gives an empty string. The list size is passed as the upper bound, so the index
// relies on that bound being left out.
std::string RandomOf(const std::vector<std::string>& names) {
    if (names.empty()) return {};
    const int32_t index = kxt::KXTRandom::GetIntValue(0, static_cast<int32_t>(names.size()));
    return Lexicana::Localization::Get(names[static_cast<size_t>(index)]);
}

const char* PartName(PlayerPartsType type) {
    switch (type) {
        case PlayerPartsType::Hair:
            return "Hair";
        case PlayerPartsType::HairColor:
            return "HairColor";
        case PlayerPartsType::SkinColor:
            return "SkinColor";
        case PlayerPartsType::Clothing:
            return "Clothing";
        case PlayerPartsType::Accesory:
            return "Accesory";
        case PlayerPartsType::BackgroundColor:
            return "BackgroundColor";
    }
    return "?";
}

constexpr PlayerPartsType kAllParts[] = {PlayerPartsType::SkinColor, PlayerPartsType::HairColor,
                                         PlayerPartsType::Hair,      PlayerPartsType::Clothing,
                                         PlayerPartsType::Accesory,  PlayerPartsType::BackgroundColor};

}  // namespace

PlayerProfileManager* PlayerProfileManager::Instance() { return Current().get(); }

PersistentVariable<PlayerProfile>& PlayerProfileManager::ProfileVariable() {
    if (!ProfileHandle()) ProfileHandle().emplace(kProfileId, kCollection, kVariable);
    return *ProfileHandle();
}

void PlayerProfileManager::Awake() {
    Current() = this;
    randomNames = ReadNames(PLAYER_NAMES_PATH);
    randomFarmNames = ReadNames(FARM_NAMES_PATH);
}

void PlayerProfileManager::OnDestroy() {
    ReleaseHair();
    ReleaseAccesory();
    // Cleared only while it still points here, so a manager that woke before this one was
    // destroyed stays current.
    if (Current().get() == this) Current() = {};
}

void PlayerProfileManager::Start() {
    std::optional<PlayerProfile> saved = ProfileVariable().Value();
    // With nothing stored, the default profile is written at once, so the record exists from the
    // first start on.
    if (!saved) {
        saved = PlayerProfile{};
        ProfileVariable().SetValue(*saved);
    }
    profile_ = std::move(*saved);
    // A tool that writes the profile behind the game's back (the QA variable editor): the names
    // and style names are read again, so the next save keeps the edit.
    if (!editWatch_)
        editWatch_.emplace(std::vector<engine::Guid>{engine::Guid::Parse(kProfileId)}, [this] {
            // An edit replaces the whole profile in memory, unsaved changes included; with no
            // stored value the profile stays as it is. The resolved parts are not touched here.
            if (std::optional<PlayerProfile> edited = ProfileVariable().Value())
                profile_ = std::move(*edited);
        });
    if (!stylesData) {
        engine::Debug::LogError("The profile has no style catalogue: the avatar cannot be drawn");
        return;
    }
    // Colours and clothes are applied at once, while hair and accessory only begin loading their
    // pictures. A part for which the catalogue has no style at all is skipped.
    for (PlayerPartsType type : kAllParts) {
        std::shared_ptr<PlayerStyle> style = Resolve(type);
        if (!style) continue;
        switch (type) {
            case PlayerPartsType::Hair:
                LoadHair(dynamic_cast<PlayerHair*>(style.get()));
                break;
            case PlayerPartsType::Accesory:
                // Set before the load, so that listeners told of the picture's arrival already
                // find the matching definition. A style of another kind gives null, which
                // LoadAccesory accepts.
                parts_.accesoryData = std::dynamic_pointer_cast<PlayerAccesories>(style);
                LoadAccesory(parts_.accesoryData.get());
                break;
            default:
                ApplyStyle(type, style);
                break;
        }
    }
    StartRoutine(WaitForEssentialSprites());
}

std::shared_ptr<PlayerStyle> PlayerProfileManager::Resolve(PlayerPartsType type) {
    const std::string& name = profile_.StyleOf(type);
    if (auto style = stylesData->GetPlayerPartsByStyle(type, name)) return style;
    // Copied, not held by reference: the default profile is a temporary that is gone after this
    // statement.
    const std::string fallbackName = PlayerProfile{}.StyleOf(type);
    std::shared_ptr<PlayerStyle> fallback = stylesData->GetPlayerPartsByStyle(type, fallbackName);
    if (!fallback) {
        auto all = stylesData->StylesOf(type);
        if (!all.empty()) fallback = all.front();
    }
    // Logged before the profile is changed, because name refers to the profile's own string and
    // would otherwise show the replacement.
    engine::Debug::LogError("The saved " + std::string(PartName(type)) + " style \"" + name +
                            "\" is not in the style catalogue; showing \"" +
                            (fallback ? fallback->partStyleName : std::string()) + "\" instead");
    if (fallback) profile_.SetStyleOf(type, fallback->partStyleName);
    return fallback;
}

// Checks once per frame. The lower hair is not waited for, since a hairdo may have none and
// loading would then never complete.
engine::Routine PlayerProfileManager::WaitForEssentialSprites() {
    while (!parts_.upperHairSprite || !parts_.accesorySprite) co_await engine::NextFrame{};
    CompleteLoading();
}

// The pictures are handed back before the pointers are cleared, as the pointers are what Release
// needs. Until new ones arrive the parts hold no hair picture.
void PlayerProfileManager::ReleaseHair() {
    AddressablesManager::Release(parts_.upperHairSprite);
    AddressablesManager::Release(parts_.lowerHairSprite);
    parts_.upperHairSprite.reset();
    parts_.lowerHairSprite.reset();
}

void PlayerProfileManager::ReleaseAccesory() {
    AddressablesManager::Release(parts_.accesorySprite);
    parts_.accesorySprite.reset();
}

void PlayerProfileManager::LoadHair(const PlayerHair* hair) {
    // Called once for both layers, and before the null check: pending pictures of the previous
    // hair are dropped even when no new hair follows, and the two loads below belong to the same
    // generation.
    hairPictures_.Forget();
    if (hair == nullptr) return;
    auto load = [this](const engine::AssetReferenceSprite& reference, bool upper) {
        hairPictures_.Load(this, reference, [this, upper](std::shared_ptr<engine::Sprite> sprite) {
            (upper ? parts_.upperHairSprite : parts_.lowerHairSprite) = std::move(sprite);
            // Raised per picture, so a hairdo with both layers announces itself twice and
            // listeners may see one layer without the other.
            PlayerPartChanged.Invoke(PlayerPartsType::Hair);
        });
    };
    load(hair->upperHair, true);
    if (hair->lowerHair.RuntimeKeyIsValid()) load(hair->lowerHair, false);
}

void PlayerProfileManager::LoadAccesory(const PlayerAccesories* accesory) {
    accesoryPictures_.Forget();
    if (accesory == nullptr) return;
    accesoryPictures_.Load(this, accesory->inGameAsset, [this](std::shared_ptr<engine::Sprite> sprite) {
        parts_.accesorySprite = std::move(sprite);
        PlayerPartChanged.Invoke(PlayerPartsType::Accesory);
    });
}

// Handles the parts that need no picture load. A style of the wrong kind leaves the colours as
// they were, but sets the clothes to null.
void PlayerProfileManager::ApplyStyle(PlayerPartsType type, const std::shared_ptr<PlayerStyle>& style) {
    switch (type) {
        case PlayerPartsType::HairColor:
            if (auto* color = dynamic_cast<PlayerHairColor*>(style.get()))
                parts_.hairColor = color->hairColor;
            break;
        case PlayerPartsType::SkinColor:
            if (auto* skin = dynamic_cast<PlayerSkinColor*>(style.get())) {
                parts_.skinColor = skin->mainSkinColor;
                parts_.cheeksColor = skin->cheeksColor;
            }
            break;
        case PlayerPartsType::Clothing:
            parts_.clothesData = std::dynamic_pointer_cast<PlayerClothes>(style);
            break;
        case PlayerPartsType::BackgroundColor:
            if (auto* color = dynamic_cast<PlayerHairColor*>(style.get()))
                parts_.backgroundColor = color->hairColor;
            break;
        default:
            break;
    }
}

void PlayerProfileManager::ChangePlayerPart(PlayerPartsType partType, const std::string& newStyle) {
    if (!stylesData) return;
    // Numbers outside the six stop here; the catalogue would answer them with the first hairdo
    // instead of null.
    switch (partType) {
        case PlayerPartsType::Hair:
        case PlayerPartsType::HairColor:
        case PlayerPartsType::SkinColor:
        case PlayerPartsType::Clothing:
        case PlayerPartsType::Accesory:
        case PlayerPartsType::BackgroundColor:
            break;
        default:
            return;
    }
    // Choosing the style already held does nothing: no reload and no event.
    if (newStyle == profile_.StyleOf(partType)) return;
    // Looked up before anything is changed, so an unknown name leaves both the profile and the
    // avatar as they were.
    std::shared_ptr<PlayerStyle> style = stylesData->GetPlayerPartsByStyle(partType, newStyle);
    if (!style) {
        engine::Debug::LogError("Style " + newStyle + " not in StylesData");
        return;
    }
    // Updated before any event goes out, so listeners comparing against the profile see the new
    // name.
    profile_.SetStyleOf(partType, newStyle);
    switch (partType) {
        case PlayerPartsType::Hair:
            // Releasing comes before loading; the other way round, a new picture that had already
            // arrived would be released with the old ones.
            ReleaseHair();
            LoadHair(dynamic_cast<PlayerHair*>(style.get()));
            return;
        case PlayerPartsType::Accesory:
            ReleaseAccesory();
            parts_.accesoryData = std::dynamic_pointer_cast<PlayerAccesories>(style);
            LoadAccesory(parts_.accesoryData.get());
            return;
        default:
            ApplyStyle(partType, style);
            PlayerPartChanged.Invoke(partType);
            return;
    }
}

void PlayerProfileManager::ChangePlayersName(const std::string& newName) {
    // Neither name is checked or compared, so an empty or unchanged one is stored too. Both names
    // share one event, and listeners have to read the names again to see which changed.
    profile_.playerName = newName;
    PlayerNameChange.Invoke();
}

void PlayerProfileManager::ChangeFarmName(const std::string& newName) {
    profile_.farmName = newName;
    PlayerNameChange.Invoke();
}

void PlayerProfileManager::SavePlayerprofile() { ProfileVariable().SetValue(profile_); }

std::string PlayerProfileManager::GetRandomPlayerName() const { return RandomOf(randomNames); }
std::string PlayerProfileManager::GetRandomFarmName() const { return RandomOf(randomFarmNames); }

PlayerStylesInventoryData PlayerStylesInventoryData::DefaultInventory() {
    PlayerStylesInventoryData data;
    auto balance = engine::Resources::Load<GameData>(GameData::ASSET_PATH);
    // Without the balance asset the inventory is empty rather than an error.
    if (!balance) return data;
    auto add = [&](PlayerPartsType type, const std::vector<std::string>& names) {
        // Entries keep the order of the lists, and a name listed twice is added twice.
        for (const auto& name : names) data.unlockedItems.push_back({type, name});
    };
    add(PlayerPartsType::Hair, balance->defaultHairs);
    add(PlayerPartsType::HairColor, balance->defaultHairColors);
    add(PlayerPartsType::Clothing, balance->defaultClothes);
    add(PlayerPartsType::Accesory, balance->defaultAccesories);
    return data;
}

PersistentVariable<PlayerStylesInventoryData>& PlayerStylesInventoryDatabase::Variable() {
    if (!InventoryHandle()) InventoryHandle().emplace(kInventoryId, kCollection, kVariable);
    return *InventoryHandle();
}

// Returns a copy: changes to it reach the record only through SetValue, as AddItem does.
PlayerStylesInventoryData PlayerStylesInventoryDatabase::savedFarmData() {
    std::optional<PlayerStylesInventoryData> saved = Variable().Value();
    if (saved) return *saved;
    PlayerStylesInventoryData fresh = PlayerStylesInventoryData::DefaultInventory();
    Variable().SetValue(fresh);
    return fresh;
}

std::vector<std::shared_ptr<PlayerStyle>> PlayerStylesInventoryDatabase::UnlockedStylesOfType(
    PlayerPartsType selectedType) {
    std::vector<std::shared_ptr<PlayerStyle>> out;
    PlayerProfileManager* manager = PlayerProfileManager::Instance();
    if (manager == nullptr || !manager->stylesData) return out;
    // The loop runs over a member of the returned temporary, which keeps the whole temporary alive
    // until the loop ends.
    for (const auto& item : savedFarmData().unlockedItems) {
        if (item.styleType != selectedType) continue;
        // An owned style the catalogue lacks is logged and left out, so the result can be shorter
        // than the record; the order is that of the record.
        if (auto style = manager->stylesData->GetPlayerPartsByStyle(selectedType, item.styleName))
            out.push_back(std::move(style));
        else
            engine::Debug::LogError("<color=white>Style " + item.styleName + " not in StylesData</color>");
    }
    return out;
}

void PlayerStylesInventoryDatabase::AddItem(const StyleInventoryItem& itemToAdd) {
    PlayerStylesInventoryData data = savedFarmData();
    for (const auto& item : data.unlockedItems) {
        // Both part and name must match, so the same name under two parts counts as two items.
        if (item == itemToAdd) {
            engine::Debug::LogWarning("Style " + itemToAdd.styleName + " already in inventory");
            return;
        }
    }
    data.unlockedItems.push_back(itemToAdd);
    Variable().SetValue(data);
}

void PlayerStylesInventoryDatabase::ResetDefaultInventory() {
    // Replaces the whole record, so styles added since are lost.
    Variable().SetValue(PlayerStylesInventoryData::DefaultInventory());
}
