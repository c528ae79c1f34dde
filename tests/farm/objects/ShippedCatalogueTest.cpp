/*
 * Checks the shipped game data as a whole, so that a bad definition fails a test and does not
 * surface in play. Problems turns one definition into a list of readable complaints, and it is
 * first tried on a deliberately broken crop and then run over the whole catalogue. The other tests
 * compare data that must agree across assets: decorations with their sets, text keys with both
 * languages, tile contents with placement rules, and rarities with their weights.
 */
#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "core/catalogue/AssetReferencesData.h"
#include "core/records/RarityProbabilities.h"
#include "engine/base/JsonUtility.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "engine/testing/EngineTest.h"
#include "farm/tilemap/Tilemap2DRules.h"

namespace farm_test {
namespace {

using TesseraFramework::Tilemap2D::Tile2DContent;
using TesseraFramework::Tilemap2D::Tilemap2DRules;

// What a definition must satisfy to ship; one line per problem.
std::vector<std::string> Problems(const FarmObjectData& data) {
    // Complaints are collected and not cut off at the first one, so a single run shows everything
    // wrong with a definition. Most start with its id to make the entry easy to find.
    std::vector<std::string> problems;
    // The key is tested for validity before it is used as a path, and failing either test gives
    // the same complaint.
    auto sprite = [&](const engine::AssetReference& ref, const char* what) {
        if (!ref.RuntimeKeyIsValid() || !engine::Resources::IsValidPath(ref.RuntimeKey()))
            problems.push_back(data.ID() + ": " + what + " does not name a picture");
    };
    if (data.ID().empty()) problems.push_back("a definition without an id");
    if (data.buyPrice <= 0) problems.push_back(data.ID() + ": no price");
    // A tree is also a HarvestableData, so it passes through the crop checks here and then through
    // its own further down.
    if (const auto* crop = dynamic_cast<const HarvestableData*>(&data)) {
        // A growth time of 0 would give an infinite draw weight.
        if (!(crop->timeToHarvest > 0.0f)) problems.push_back(data.ID() + ": harvesting time not above 0");
        // Equal bounds are allowed and simply mean a fixed reward. Only a minimum above the
        // maximum, such as 9 and 3, is reported.
        if (crop->minCoinsReward > crop->maxCoinsReward)
            problems.push_back(data.ID() + ": coin reward bounds reversed");
        for (const auto* ref :
             {&crop->uiSpriteIcon(), &crop->seedlingSprite, &crop->vegetativeSprite, &crop->ripeningSprite})
            sprite(*ref, "a stage picture");
        if (const auto* tree = dynamic_cast<const TreeData*>(crop)) {
            // Writing the test as "not above 0" also catches a NaN, which a plain "<= 0"
            // comparison would let through.
            if (!(tree->treeTimeToHarvest > 0.0f) || !(tree->cropTreeTimeHarvest > 0.0f))
                problems.push_back(data.ID() + ": tree times not above 0");
            sprite(tree->grownTrunkSprite, "the trunk picture");
        }
    }
    if (const auto* decoration = dynamic_cast<const DecorationData*>(&data))
        sprite(decoration->gameFrontSprite, "the front picture");
    if (const auto* stand = dynamic_cast<const SaleStandData*>(&data)) {
        sprite(stand->gameFrontSprite, "the front picture");
        // The minimum must be at least 1 and no larger than the maximum: 3 and 3 pass, while 0 and
        // 5 or 4 and 2 are reported.
        if (stand->minMaxProducts.x <= 0 || stand->minMaxProducts.x > stand->minMaxProducts.y)
            problems.push_back(data.ID() + ": stand product bounds");
    }
    return problems;
}

class ShippedCatalogueTest : public engine::testing::EngineTest {
protected:
    static std::shared_ptr<AssetReferencesData> Catalogue() { return AssetReferencesData::Instance(); }
};

// If Problems stopped reporting, the catalogue test would pass on anything, so it has to prove
// itself on a known bad crop. Three complaints are required and extra ones allowed, since the
// crop's other pictures are left unset.
TEST_F(ShippedCatalogueTest, TheCheckRejectsWhatMustNotShip) {
    HarvestableData crop;
    crop._myId = "bad";
    crop.buyPrice = 5;
    crop.timeToHarvest = 0.0f;
    crop.minCoinsReward = 9;
    crop.maxCoinsReward = 3;
    crop.seedlingSprite = engine::AssetReference("../outside");
    EXPECT_THAT(Problems(crop), ::testing::IsSupersetOf({"bad: harvesting time not above 0",
                                                         "bad: coin reward bounds reversed",
                                                         "bad: a stage picture does not name a picture"}));
}

TEST_F(ShippedCatalogueTest, EveryDefinitionLoadsWithAUniqueIdAndSoundValues) {
    auto catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    const auto& all = catalogue->AllAssets();
    // The expected total is the sum of the seven lists, so a link that fails to load shows up as a
    // difference in size. A new list has to be added to this sum as well.
    const size_t listed = catalogue->_AllCrops.size() + catalogue->_AllTrees.size() +
                          catalogue->_AllFlowers.size() + catalogue->_AllFurnis.size() +
                          catalogue->_AllStandData.size() + catalogue->_AllFences.size() +
                          catalogue->_AllFloors.size();
    EXPECT_EQ(all.size(), listed);                    // every entry resolved
    EXPECT_NO_THROW(catalogue->IndexedAssetsById());  // ids unique
    for (const auto& asset : all) {
        // The null check has to come before Problems, which takes a reference.
        auto data = std::dynamic_pointer_cast<FarmObjectData>(asset);
        ASSERT_NE(data, nullptr) << asset->ID();
        EXPECT_THAT(Problems(*data), ::testing::IsEmpty());
    }
    // These are the exact sizes of the shipped lists, so adding or removing a definition means
    // changing the number here too.
    EXPECT_EQ(catalogue->_AllCrops.size(), 10u);
    EXPECT_EQ(catalogue->_AllFlowers.size(), 5u);
    EXPECT_EQ(catalogue->_AllTrees.size(), 5u);
    EXPECT_EQ(catalogue->_AllFurnis.size(), 20u);
    EXPECT_EQ(catalogue->_AllStandData.size(), 4u);
    // The four stands sell four different categories.
    std::set<HarvestableConstants::ProductCategory> sold;
    // A set drops repeats, so four entries from four stands mean that no two accept the same
    // category.
    for (const auto& link : catalogue->_AllStandData) sold.insert(link->acceptedProdcuts);
    EXPECT_EQ(sold.size(), 4u);
    // Lists hold their own kind only (a tree in the crop list would answer as a crop).
    for (const auto& link : catalogue->_AllCrops)
        EXPECT_EQ(link->DataType(), FarmObjectDataType::Harvestable) << link.path();
    // Errors logged while the catalogue was loading also fail the test, even if all the values
    // above were right.
    ExpectNoErrors();
}

TEST_F(ShippedCatalogueTest, SetsAndFeaturesResolveAndCoverEveryDecoration) {
    auto catalogue = Catalogue();
    ASSERT_NE(catalogue, nullptr);
    // Ids go into a set, so a decoration that belongs to two sets counts once. The number of
    // distinct ids must then equal the number of decorations in the catalogue.
    std::set<std::string> inSets;
    EXPECT_EQ(catalogue->_AllSets.size(), 4u);
    for (const auto& set : catalogue->_AllSets) {
        ASSERT_TRUE(set) << set.path();
        for (const auto& decoration : set->myDecorationList) {
            ASSERT_TRUE(decoration) << decoration.path();
            inSets.insert(decoration->ID());
        }
    }
    EXPECT_EQ(inSets.size(), catalogue->_AllFurnis.size());
    std::set<std::string> features;
    for (const auto& feature : catalogue->_AllFeatures) {
        ASSERT_TRUE(feature) << feature.path();
        features.insert(feature->ID());
    }
    // Equal sizes mean that no two features share an id. An empty list would pass that comparison
    // as 0 against 0, hence the separate check below.
    EXPECT_EQ(features.size(), catalogue->_AllFeatures.size());
    EXPECT_FALSE(features.empty());
}

TEST_F(ShippedCatalogueTest, EveryTextKeyIsInBothLanguages) {
    // A text that cannot be loaded becomes a null JSON value, which contains no "Keys", so a
    // missing index stops the test at the first assertion.
    auto read = [](const char* path) {
        auto text = engine::Resources::Load<engine::TextAsset>(path);
        return text ? engine::JsonUtility::Parse(text->text) : nlohmann::ordered_json();
    };
    const auto index = read("Lexicana/Index");
    const auto english = read("Lexicana/language_en");
    const auto spanish = read("Lexicana/language_es");
    ASSERT_TRUE(index.contains("Keys"));
    const auto& keys = index["Keys"];
    // Keys and texts are matched by position alone, so all three lists must be equally long before
    // any lookup makes sense.
    ASSERT_EQ(keys.size(), english["Values"].size());
    ASSERT_EQ(keys.size(), spanish["Values"].size());
    // The key at position 3 of the index has its text at position 3 of each language. The ASSERT
    // leaves only this lambda, so the remaining keys are still checked after one is missing.
    auto check = [&](const std::string& key, const std::string& owner) {
        auto it = std::find(keys.begin(), keys.end(), key);
        ASSERT_NE(it, keys.end()) << owner << ": " << key;
        const auto at = static_cast<size_t>(it - keys.begin());
        EXPECT_FALSE(english["Values"][at].get<std::string>().empty()) << key;
        EXPECT_FALSE(spanish["Values"][at].get<std::string>().empty()) << key;
    };
    for (const auto& asset : Catalogue()->AllAssets()) {
        // Casting to a reference throws if an asset is of another kind, so no null check is
        // needed.
        const auto& data = dynamic_cast<const FarmObjectData&>(*asset);
        check(data.nameKey, data.ID());
        check(data.farmObjectName, data.ID());
        check(data.farmObjectDescription, data.ID());
    }
}

TEST_F(ShippedCatalogueTest, EveryPlacedContentHasAPlacementRule) {
    auto rules = engine::Resources::Load<Tilemap2DRules>(Tilemap2DRules::ASSET_PATH);
    ASSERT_NE(rules, nullptr);
    std::set<int32_t> contents{static_cast<int32_t>(Tile2DContent::Plot)};  // plowed through the cell model
    for (const auto& asset : Catalogue()->AllAssets()) {
        const auto& data = dynamic_cast<const FarmObjectData&>(*asset);
        contents.insert(static_cast<int32_t>(data.tileContent));
        // A fence has a second tile content for its vertical form, and that one needs a placement
        // rule as well.
        if (const auto* fence = dynamic_cast<const FenceData*>(&data))
            contents.insert(static_cast<int32_t>(fence->verticalTileContent));
    }
    // Many definitions share a content, and the set makes sure each value is looked up once.
    for (int32_t content : contents) {
        EXPECT_NE(content, 0) << "a definition that writes no content";
        EXPECT_NE(rules->GetContentRules(static_cast<Tile2DContent>(content)), nullptr) << content;
    }
}

TEST_F(ShippedCatalogueTest, EveryRarityHasItsWeights) {
    auto rows = engine::Resources::Load<RarityProbabilities>(RarityProbabilities::ASSET_PATH);
    ASSERT_NE(rows, nullptr);
    // The rarities are listed by hand, so a new one is covered only after it is added here.
    for (auto rarity : {ItemRarityData::Rarity::Common, ItemRarityData::Rarity::Rare,
                        ItemRarityData::Rarity::Epic, ItemRarityData::Rarity::Legendary}) {
        const auto& row = (*rows)[ItemRarityData::RarityName(rarity)];
        // Both weights must be above zero, so that neither decorations nor harvestables are ruled
        // out at any of these rarities.
        EXPECT_GT(row.decorationsProbability, 0);
        EXPECT_GT(row.harvestablesProbability, 0);
    }
}

}  // namespace
}  // namespace farm_test
