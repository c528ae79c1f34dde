/*
 * Loads the shipped save definitions and checks them entry by entry. Collection names are gathered
 * first, because the pass over the variables looks up each variable's collection among them. The
 * loops use EXPECT, so a single run names all offending entries.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/save/SaveController.h"
#include "core/save/SaveFormats.h"
#include "engine/base/Guid.h"
#include "engine/storage/Resources.h"
#include "engine/testing/EngineTest.h"

namespace {

class SaveDefinitionAssetTest : public engine::testing::EngineTest {};

// The shipped definitions: every later variable is added here, so the rules the store relies
// on are checked on the real file.
TEST_F(SaveDefinitionAssetTest, ShippedDefinitionsKeepTheirInvariants) {
    auto asset = engine::Resources::Load<SaveController>("SaveManager/CollectionsNew");
    ASSERT_NE(asset, nullptr);

    std::set<std::string> collections;
    for (const auto& c : asset->Collections.Collections) {
        EXPECT_FALSE(c.nameCollection.empty());
        EXPECT_TRUE(collections.insert(c.nameCollection).second)
            << "collection listed twice: " << c.nameCollection;
    }
    // Holds parsed GUIDs, not their text, so two spellings that differ in letter case still count
    // as a duplicate.
    std::set<engine::Guid> ids;
    std::set<std::string> paths;
    for (const auto& v : asset->Variables) {
        engine::Guid id;
        EXPECT_TRUE(engine::Guid::TryParseExact(v.idVariable, "D", id))
            << v.FullPath() << ": " << v.idVariable;
        // Lookup by GUID text is exact, so an entry authored in upper case would be missed by
        // callers that pass the lower-case text.
        EXPECT_EQ(v.idVariable, id.ToString()) << v.FullPath() << ": GUIDs are written in lower case";
        EXPECT_TRUE(ids.insert(id).second) << "GUID used twice: " << v.idVariable;
        EXPECT_TRUE(collections.contains(v.nameCollection)) << v.FullPath() << ": no such collection";
        EXPECT_FALSE(v.nameVariable.empty());
        EXPECT_TRUE(paths.insert(v.FullPath()).second)
            << "name used twice in its collection: " << v.FullPath();
        EXPECT_TRUE(PersistentTypeData::GetTypeFromEnum(v.idType).has_value())
            << v.FullPath() << ": unknown type";
        // Reads fall back on this text when nothing is saved, so it has to parse as the declared
        // type.
        EXPECT_TRUE(SaveFormats::IsValidText(v.defaultValue, v.idType))
            << v.FullPath() << ": default \"" << v.defaultValue << "\" is not a "
            << PersistentTypeData::Name(v.idType);
    }
}

}  // namespace
