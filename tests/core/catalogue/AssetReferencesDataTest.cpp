/*
 * Checks the look-ups of the item catalogue and the loading of addressable assets. The fixture
 * points the asset folder at a directory under the test's data directory and restores it
 * afterwards; WriteCatalogue fills it with one definition for each list. The catalogue tests write
 * these files first and then ask by id, by type and with ids that are unknown or repeated. The
 * loading tests need no catalogue: they start loads, run frames and look at what the callbacks
 * were given.
 */
#include "core/catalogue/AssetReferencesData.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/catalogue/AddressablesManager.h"
#include "core/catalogue/AssetReferencesManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/GameObject.h"
#include "engine/testing/AssetFolder.h"
#include "engine/testing/EngineTest.h"
#include "engine/ui/Image.h"

namespace catalogue_test {
namespace {

using ::testing::ElementsAre;

// Builds the JSON of one definition: Item("TreeData", "apple") gives {"$type": "TreeData",
// "_myId": "apple"}. Whatever is passed as extra lands right before the closing brace, so it has
// to bring its own leading comma.
std::string Item(const char* type, const char* id, const char* extra = "") {
    return std::string(R"({"$type": ")") + type + R"(", "_myId": ")" + id + "\"" + extra + "}";
}

class CatalogueTest : public engine::testing::EngineTest {
protected:
    // The base class goes first, since the asset folder is placed under the data directory it
    // provides. TearDown runs the other way round and restores the folder before the base class
    // cleans up.
    void SetUp() override {
        EngineTest::SetUp();
        assets_.Use(std::filesystem::path(dataDir()) / "assets");
    }
    void TearDown() override {
        assets_.Restore();
        EngineTest::TearDown();
    }
    // Writes one item for each list, so a result shows by its id which list it came from. Only the
    // crop's id can be changed, which lets a test make it collide with another item.
    void WriteCatalogue(const std::string& cropId = "carrot") {
        assets_.Write("Items/Carrot.json", Item("HarvestableData", cropId.c_str()));
        assets_.Write("Items/Apple.json", Item("TreeData", "apple"));
        assets_.Write("Items/Rose.json", Item("FlowerData", "rose"));
        assets_.Write("Items/Bench.json", Item("DecorationData", "bench"));
        assets_.Write("Items/Stand.json", Item("SaleStandData", "stand_vegetable"));
        assets_.Write("Items/Fence.json", Item("FenceData", "fence"));
        assets_.Write("Items/Floor.json", Item("FloorData", "floor"));
        // The set carries no "$type" and names its member by path without the ".json" ending, as
        // the lists of the catalogue do.
        assets_.Write("Items/Garden.json", R"({"_myId": "set_garden", "myDecorationList": ["Items/Bench"]})");
        assets_.Write("Items/Store.json", Item("FeatureData", "Feature_SeedStore"));
        assets_.Write("AssetReferencesData.json", R"({
            "_AllCrops": ["Items/Carrot"], "_AllTrees": ["Items/Apple"], "_AllFlowers": ["Items/Rose"],
            "_AllFurnis": ["Items/Bench"], "_AllStandData": ["Items/Stand"], "_AllFences": ["Items/Fence"],
            "_AllFloors": ["Items/Floor"], "_AllSets": ["Items/Garden"], "_AllFeatures": ["Items/Store"]})");
    }
    // Reduces a list of definitions to their ids, keeping the order, so that ElementsAre checks
    // both content and order.
    static std::vector<std::string> Ids(const auto& assets) {
        std::vector<std::string> ids;
        for (const auto& a : assets) ids.push_back(a->ID());
        return ids;
    }

    engine::testing::AssetFolder assets_;
};

TEST_F(CatalogueTest, FindsDefinitionsByIdAndByType) {
    WriteCatalogue();
    AssetReferencesManager* manager = AssetReferencesManager::Instance();
    // The manager's object is expected to be inactive, though its look-ups work all the same.
    EXPECT_FALSE(manager->gameObject()->activeSelf());
    EXPECT_EQ(manager->ReferencesData(), AssetReferencesData::Instance());
    for (const char* id : {"carrot", "apple", "rose", "bench", "stand_vegetable", "fence", "floor"})
        EXPECT_EQ(manager->GetAssetReference(id)->ID(), id);
    // The order is that of the lists: crops, trees, flowers, decorations, stands, fences, floors.
    // The set and the feature are not among them.
    EXPECT_THAT(Ids(AssetReferencesData::Instance()->AllAssets()),
                ElementsAre("carrot", "apple", "rose", "bench", "stand_vegetable", "fence", "floor"));
    EXPECT_THAT(Ids(manager->GetAssetsByType<TreeData>()), ElementsAre("apple"));
    // Asking for a base type also brings its derived types: the tree and the flower count as
    // harvestable, while asking for TreeData gives the apple alone.
    EXPECT_THAT(Ids(manager->GetAssetsByType<HarvestableData>()), ElementsAre("carrot", "apple", "rose"));
    // The fence and the floor count as decorations by type, but the stand does not.
    EXPECT_THAT(Ids(manager->GetAssetsByType<DecorationData>()), ElementsAre("bench", "fence", "floor"));

    EXPECT_EQ(AssetReferencesData::GetHarvestableById("rose")->ID(), "rose");
    EXPECT_EQ(AssetReferencesData::GetDecorationById("bench")->ID(), "bench");
    EXPECT_EQ(AssetReferencesData::GetDecorationById("fence"), nullptr);  // decorations list only
    EXPECT_EQ(AssetReferencesData::GetFarmObjectById("stand_vegetable")->DataType(),
              FarmObjectDataType::SaleStand);
    // The path "Items/Bench" in the set has become the definition itself, so its id can be read
    // directly.
    EXPECT_EQ(AssetReferencesData::GetSetById("set_garden")->myDecorationList.at(0)->ID(), "bench");
    EXPECT_EQ(AssetReferencesData::GetFeatureById("Feature_SeedStore")->ID(), "Feature_SeedStore");
    ExpectNoErrors();
}

TEST_F(CatalogueTest, UnknownIdsAndSetsOrFeaturesAreLoggedAndNone) {
    WriteCatalogue();
    // The last two ids do exist in the catalogue, but as a set and a feature. GetAssetReference
    // covers neither, so they fail just like an id that is nowhere.
    for (const char* id : {"nothing", "set_garden", "Feature_SeedStore"}) {
        EXPECT_EQ(AssetReferencesManager::Instance()->GetAssetReference(id), nullptr);
        ExpectLog(std::string("AssetReferenceManager doesnt contain reference for: ") + id,
                  engine::LogType::Error);
    }
    // These look-ups also answer null for an unknown id; no log is checked for them.
    EXPECT_EQ(AssetReferencesData::GetHarvestableById("nothing"), nullptr);
    EXPECT_EQ(AssetReferencesData::GetFarmObjectById("nothing"), nullptr);
}

TEST_F(CatalogueTest, AnIdAmongCropsAndTreesAnswersTheCrop) {
    // Gives the crop the id of the tree, so "apple" now stands in two lists. The id alone cannot
    // tell which one was found, hence the check of DataType.
    WriteCatalogue("apple");
    EXPECT_EQ(AssetReferencesData::GetHarvestableById("apple")->DataType(), FarmObjectDataType::Harvestable);
    // The id table refuses the repeated id.
    EXPECT_THROW(AssetReferencesData::Instance()->IndexedAssetsById(), engine::ArgumentException);
}

TEST_F(CatalogueTest, MissingCatalogueIsLoggedAndEveryLookUpIsNone) {
    // Nothing has been written to the asset folder here, so there is no catalogue to load. The
    // look-ups below must still answer null or an empty list instead of failing.
    EXPECT_EQ(AssetReferencesData::Instance(), nullptr);
    ExpectLog("AssetReferencesData doesn't exist in Resources", engine::LogType::Error);
    EXPECT_EQ(AssetReferencesData::GetHarvestableById("carrot"), nullptr);
    EXPECT_EQ(AssetReferencesData::GetSetById("set_garden"), nullptr);
    EXPECT_EQ(AssetReferencesManager::Instance()->GetAssetReference("carrot"), nullptr);
    EXPECT_TRUE(AssetReferencesManager::Instance()->GetAssetsByType<TreeData>().empty());
}

TEST_F(CatalogueTest, LoadsEndOnceInAnyOrderWithTheAssetOrNone) {
    // Held loads end only when the test says so, which lets it finish them in another order than
    // they were started.
    engine::Addressables::HoldLoads(true);
    std::vector<std::string> told;
    auto track = [&](const char* name) {
        // The name is captured by value because track has returned by the time the callback runs;
        // told outlives the callbacks and is captured by reference. A null sprite is noted as, for
        // example, "carrot:none".
        return [&told, name](std::shared_ptr<engine::Sprite> s) {
            told.push_back(std::string(name) + (s ? "" : ":none"));
        };
    };
    AddressablesManager::LoadAddressableAsset<engine::Sprite>(engine::AssetReference("Crops/carrot/ripe"),
                                                              track("carrot"));
    AddressablesManager::LoadAddressableAsset<engine::Sprite>(engine::AssetReference("Crops/corn/ripe"),
                                                              track("corn"));
    // An empty reference has no key to complete or fail by hand, yet its callback must still come,
    // with null.
    AddressablesManager::LoadAddressableAsset<engine::Sprite>(engine::AssetReference(), track("invalid"));
    engine::Addressables::Complete("Crops/corn/ripe");
    engine::Addressables::Fail("Crops/carrot/ripe", "gone");
    engine::Addressables::HoldLoads(false);
    RunFrames(3);
    // The order is that of the endings, not of the requests: corn was asked for second but
    // completed first. An exact list also proves that no callback came twice.
    EXPECT_THAT(told, ElementsAre("corn", "carrot:none", "invalid:none"));
}

TEST_F(CatalogueTest, ReleaseClearsShownSpritesAndIgnoresEmptyOnes) {
    auto* renderer = engine::GameObject::Create("Crop")->AddComponent<engine::SpriteRenderer>();
    auto* image = engine::GameObject::Create("Icon")->AddComponent<engine::ui::Image>();
    AddressablesManager::Release(image);  // nothing shown: nothing to do
    std::shared_ptr<engine::Sprite> loaded;
    AddressablesManager::LoadAddressableAsset<engine::Sprite>(
        engine::AssetReference("Crops/carrot/ripe"), [&](std::shared_ptr<engine::Sprite> s) { loaded = s; });
    // The callback comes with the frames, so loaded is checked before it is shown; a null here
    // would make the checks after Release pass for nothing.
    RunFrames(2);
    ASSERT_NE(loaded, nullptr);
    renderer->SetSprite(loaded);
    image->SetSprite(loaded);
    AddressablesManager::Release(renderer);
    AddressablesManager::Release(image);
    EXPECT_EQ(renderer->sprite(), nullptr);
    EXPECT_EQ(image->sprite(), nullptr);
    ExpectNoErrors();
}

TEST_F(CatalogueTest, InstantiatedCopiesArriveAtTheirPlaceOrAsNone) {
    // An empty template is enough to make this key known. "Effects/Missing" is left unregistered
    // on purpose, to get the failing case.
    engine::Resources::RegisterTemplate("Effects/Sparkle", [](engine::GameObject&) {});
    auto* container = engine::GameObject::Create("Container");
    engine::GameObject* made = nullptr;
    int calls = 0;
    AddressablesManager::InstantiateAddressable(
        engine::AssetReference("Effects/Sparkle"),
        [&](engine::GameObject* go) {
            made = go;
            ++calls;
        },
        engine::Vector3{1, 2, 0}, engine::Quaternion::identity, container->transform());
    // Starts as a real object, so the null expected below can only come from the callback and not
    // from a variable that was never set.
    engine::GameObject* none = container;
    AddressablesManager::InstantiateAddressable(
        engine::AssetReference("Effects/Missing"), [&](engine::GameObject* go) { none = go; },
        container->transform());
    RunFrames(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(calls, 1);
    // The position given is local to the parent. The container is left where it was created, so
    // only this check tells the two meanings apart by name.
    EXPECT_EQ(made->transform()->localPosition(), (engine::Vector3{1, 2, 0}));
    EXPECT_EQ(made->transform()->parent(), container->transform());
    EXPECT_EQ(none, nullptr);
    AddressablesManager::ReleaseInstance(made);
    // Releasing null is expected to be accepted without harm, as a caller may hold the result of a
    // failed copy.
    AddressablesManager::ReleaseInstance(nullptr);
}

}  // namespace
}  // namespace catalogue_test
