/*
 * Fills the tables through which names in data reach code: asset kinds become C++ types, and scene
 * or animator names become calls. Register is the single way in and runs its steps once, while the
 * file-local RegisterAssetKinds holds the table of types. A new asset class that data files name
 * needs a line in that table; a class with new callable names needs a call in Register.
 */
#include "core/startup/GameModules.h"

#include "core/catalogue/AssetReferencesData.h"
#include "core/records/FarmObjectData.h"
#include "core/records/FeatureData.h"
#include "core/records/HarvestableData.h"
#include "core/records/ItemRarityData.h"
#include "core/records/SaleStandData.h"
#include "core/startup/PlaceholderLooks.h"
#include "economy/framework/InventoryRecordBase.h"
#include "economy/framework/NStoreObject.h"
#include "economy/framework/TradingObject.h"
#include "economy/stores/FurniStoreData.h"
#include "economy/stores/FurniStoreUI.h"
#include "economy/stores/SeedStoreData.h"
#include "economy/stores/SeedStoreUI.h"
#include "economy/stores/SetData.h"
#include "engine/Modules.h"
#include "engine/storage/AssetTypes.h"
#include "farm/camera/CameraBoundsController.h"
#include "farm/tilemap/FarmObjectSceneController.h"
#include "presentation/audio/SceneOptions.h"
#include "presentation/hub/NavigationItem.h"
#include "presentation/windows/AnimationEventHandler.h"
#include "progression/profile/PlayerStyle.h"
#include "progression/tutorial/FindableCondition.h"
#include "services/notifications/LocalNotificationsData.h"

namespace {

// The "$type" names are written in the shipped data files: they stay as they are.
void RegisterAssetKinds() {
    using engine::AssetTypes;
    // Farm objects and what grows on them.
    AssetTypes::Register<FarmObjectData>("FarmObjectData");
    // The string is written out and not derived from the type, so a class can be renamed or moved
    // without touching the data. InventoryRecordBase below, for example, is registered without its
    // namespace.
    AssetTypes::Register<DecorationData>("DecorationData");
    AssetTypes::Register<FenceData>("FenceData");
    AssetTypes::Register<FloorData>("FloorData");
    AssetTypes::Register<PlotData>("PlotData");
    AssetTypes::Register<HarvestableData>("HarvestableData");
    AssetTypes::Register<FlowerData>("FlowerData");
    AssetTypes::Register<TreeData>("TreeData");
    // The economy: inventories, the trading framework's stores and the offer stores.
    AssetTypes::Register<Corvane::Inventory::InventoryRecordBase>("InventoryRecordBase");
    AssetTypes::Register<TradingObject>("TradingObject");
    AssetTypes::Register<NStoreObject>("NStoreObject");
    AssetTypes::Register<SeedStoreData>("SeedStoreData");
    AssetTypes::Register<FurniStoreData>("FurniStoreData");
    AssetTypes::Register<ItemRarityData>("ItemRarityData");
    // The catalogue's kinds whose files hold nothing else.
    AssetTypes::Register<SaleStandData>("SaleStandData");
    AssetTypes::Register<FeatureData>("FeatureData");
    AssetTypes::Register<SetData>("SetData");
    // The player's looks.
    AssetTypes::Register<PlayerStyle>("PlayerStyle");
    AssetTypes::Register<PlayerHair>("PlayerHair");
    AssetTypes::Register<PlayerHairColor>("PlayerHairColor");
    AssetTypes::Register<PlayerSkinColor>("PlayerSkinColor");
    AssetTypes::Register<PlayerClothes>("PlayerClothes");
    AssetTypes::Register<PlayerStyleWithSprites>("PlayerStyleWithSprites");
    AssetTypes::Register<PlayerAccesories>("PlayerAccesories");
    AssetTypes::Register<LocalNotificationsData>("LocalNotificationsData");
}

}  // namespace

void GameModules::Register() {
    // This flag is not tied to any reset of statics in this code, so it stays true for the life of
    // the process and the registrations are not repeated.
    static bool registered = false;
    if (registered) return;
    // Set before the work starts, so a call that comes back here from one of the steps returns at
    // once and does not register everything twice.
    registered = true;

    // The engine's modules come before the game's kinds, which are entered in the engine's own
    // AssetTypes table.
    engine::RegisterModules();
    RegisterAssetKinds();
    // Names the scenes' buttons and the animators' data call by.
    SceneOptions::RegisterInvokables();
    // These are static calls that need no instance, so they can run before any scene exists.
    SeedStoreUI::RegisterInvokables();
    FurniStoreUI::RegisterInvokables();
    FarmObjectSceneController::RegisterInvokables();
    CameraBoundsController::RegisterInvokables();
    AnimationEventHandler::RegisterAnimationEvents();
    Corvane::CentrilizedManager::NavigationItem::RegisterAnimatorLinks();
    // Questions a lower layer asks through a hook.
    FindableCondition::AnswerTutorialFinishedQuery();
    // Only a function pointer is handed over here; ShapeOf runs later, when the engine asks for a
    // shape.
    PlaceholderLooks::Install();
}
