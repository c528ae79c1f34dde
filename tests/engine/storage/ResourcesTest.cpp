/*
 * Checks loading assets by path: JSON files read into records, text files taken byte for byte, and
 * templates built by functions registered under a path. The tests write files under a temporary
 * asset root, load them through Resources, then look at the returned object and the captured log
 * lines. Resources and AssetTypes keep static state, so a file changed after a successful load is
 * seen only once the old object is let go and unloaded, or the state is reset.
 */
#include "engine/storage/Resources.h"

#include <gmock/gmock.h>

#include "tests/engine/storage/StorageTest.h"

using engine::AssetTypes;
using engine::LogType;
using engine::Resources;
using engine::TextAsset;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

struct LevelTable {
    std::vector<int> xp;
    std::string title = "untitled";
};
// Lists the fields the JSON reader may fill. A member of the file that is not listed here, like
// "unknown" in the first test, is passed over without failing the load.
ENGINE_RECORD(LevelTable, xp, title)

struct Item : engine::ScriptableObject {
    // Being pure virtual, this makes Item abstract: a load that asks for Item cannot build one and
    // depends on "$type" to pick a derived class.
    virtual std::string Kind() const = 0;
    std::string id;
};
ENGINE_RECORD(Item, id)

struct Crop : Item {
    std::string Kind() const override { return "crop"; }
    float growTime = 0;
};
ENGINE_RECORD_DERIVED(Crop, Item, growTime)

struct Tree : Crop {
    std::string Kind() const override { return "tree"; }
    std::string fruit;
};
ENGINE_RECORD_DERIVED(Tree, Crop, fruit)

struct Decoration : Item {
    std::string Kind() const override { return "decoration"; }
    int width = 1;
};
ENGINE_RECORD_DERIVED(Decoration, Item, width)

// Registered as the game registers its types: while the program starts.
const AssetTypes::Registrar<Crop> kCrop{"SampleCrop"};
// The registered name, not the C++ class name, is what "$type" holds and what NameOf gives back:
// "SampleTree" for a Tree.
const AssetTypes::Registrar<Tree> kTree{"SampleTree"};
const AssetTypes::Registrar<Decoration> kDecoration{"SampleDecoration"};

class ResourcesTest : public StorageTest {
protected:
    void Asset(const std::string& path, std::string_view text) { Write(assetDir_ / path, text); }
};

TEST_F(ResourcesTest, DataAssetIsReadOnceAndShared) {
    Asset("Levels/Table.json", R"({"xp": [10, 20], "unknown": 1})");
    auto first = Resources::Load<LevelTable>("Levels/Table");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->xp, (std::vector<int>{10, 20}));
    EXPECT_EQ(first->title, "untitled");

    // The file changes while first still holds the object. Both loads below must give the same
    // pointer, which shows the file is not read again.
    Asset("Levels/Table.json", R"({"xp": [99]})");
    EXPECT_EQ(Resources::Load<LevelTable>("Levels/Table"), first);
    Resources::UnloadUnusedAssets();  // still held here, so kept
    EXPECT_EQ(Resources::Load<LevelTable>("Levels/Table"), first);

    // Dropping the last reference lets the unload forget the object, so the next load reads the
    // file again and sees 99 instead of 10 and 20.
    first.reset();
    Resources::UnloadUnusedAssets();
    EXPECT_EQ(Resources::Load<LevelTable>("Levels/Table")->xp, std::vector<int>{99});
}

TEST_F(ResourcesTest, MissingAssetIsNullWithoutAMessage) {
    EXPECT_EQ(Resources::Load<LevelTable>("Levels/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<Item>("Items/Nothing"), nullptr);
    EXPECT_EQ(Resources::Load<TextAsset>("Nothing"), nullptr);
    EXPECT_TRUE(engine::Debug::CapturedLines().empty());
}

TEST_F(ResourcesTest, DamagedAssetIsAnErrorNamingThePathAndNull) {
    const char* damaged[] = {
        R"({"xp": [10, )",      // cut off
        R"([1, 2])",            // not an object
        R"({"xp": "ten"})",     // wrong kind
        R"({"xp": [1.5e20]})",  // out of range
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        Asset("Levels/Bad.json", text);
        engine::Debug::ClearCaptured();
        EXPECT_EQ(Resources::Load<LevelTable>("Levels/Bad"), nullptr);
        EXPECT_EQ(Logged(LogType::Error, "\"Levels/Bad\" is damaged"), 1);
    }
    // Not remembered as bad: once fixed, it loads.
    Asset("Levels/Bad.json", R"({"xp": [1]})");
    EXPECT_NE(Resources::Load<LevelTable>("Levels/Bad"), nullptr);
}

TEST_F(ResourcesTest, TypeMemberBuildsTheRegisteredDerivedType) {
    Asset("Items/Carrot.json", R"({"$type": "SampleCrop", "id": "carrot", "growTime": 2.5})");
    Asset("Items/Apple.json", R"({"$type": "SampleTree", "id": "apple", "growTime": 9, "fruit": "apple"})");

    auto carrot = Resources::Load<Item>("Items/Carrot");
    ASSERT_NE(carrot, nullptr);
    EXPECT_EQ(carrot->Kind(), "crop");
    EXPECT_EQ(carrot->id, "carrot");
    EXPECT_EQ(carrot->name(), "Carrot");
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<Crop>(carrot)->growTime, 2.5f);
    // The same object whichever base it is asked through.
    EXPECT_EQ(Resources::Load<Crop>("Items/Carrot"), carrot);
    EXPECT_EQ(Resources::Load<engine::ScriptableObject>("Items/Carrot"), carrot);

    auto apple = Resources::Load<Crop>("Items/Apple");
    ASSERT_NE(apple, nullptr);
    EXPECT_EQ(apple->Kind(), "tree");
    EXPECT_EQ(std::dynamic_pointer_cast<Tree>(apple)->fruit, "apple");
    EXPECT_EQ(AssetTypes::NameOf(*apple), "SampleTree");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesTest, TypeProblemsAreErrorsAndNull) {
    struct Case {
        const char* text;
        const char* logged;
    };
    // The third text has no "$type" and Item is abstract, so there is nothing to build; a concrete
    // type may leave it out. The last names a good type but gives text for the float growTime, and
    // the message must name that field.
    const Case cases[] = {
        {R"({"$type": "Spaceship", "id": "x"})", "unknown \"$type\" \"Spaceship\""},
        {R"({"$type": 7, "id": "x"})", "\"$type\" is not a string"},
        {R"({"id": "x"})", "no \"$type\""},  // asked as the abstract base
        {R"({"$type": "SampleCrop", "growTime": "slow"})", "growTime"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Resources::ResetForTests();
        Asset("Items/Odd.json", c.text);
        engine::Debug::ClearCaptured();
        EXPECT_EQ(Resources::Load<Item>("Items/Odd"), nullptr);
        EXPECT_EQ(Logged(LogType::Error, c.logged), 1);
    }
}

// Crop and Decoration share only the base Item, so one cannot be handed out as the other. The
// wrong request does not spoil the path for a right one.
TEST_F(ResourcesTest, AskingForAnotherBranchOfTheHierarchyIsAnError) {
    Asset("Items/Carrot.json", R"({"$type": "SampleCrop", "id": "carrot"})");
    EXPECT_EQ(Resources::Load<Decoration>("Items/Carrot"), nullptr);
    EXPECT_EQ(Logged(LogType::Error, "\"Items/Carrot\" is a SampleCrop"), 1);
    EXPECT_NE(Resources::Load<Item>("Items/Carrot"), nullptr);
}

TEST_F(ResourcesTest, ConcreteTypeReadsWithoutTypeMember) {
    Asset("Items/Bench.json", R"({"id": "bench", "width": 3})");
    auto bench = Resources::Load<Decoration>("Items/Bench");
    ASSERT_NE(bench, nullptr);
    EXPECT_EQ(bench->width, 3);
    EXPECT_EQ(bench->name(), "Bench");
}

TEST_F(ResourcesTest, TypesRegisteredByATestAreGoneAfterTheReset) {
    AssetTypes::Register<Crop>("TestCrop");
    EXPECT_TRUE(AssetTypes::IsRegistered("TestCrop"));
    AssetTypes::Register<Decoration>("SampleCrop");  // taken by another type: refused
    EXPECT_EQ(Logged(LogType::Error, "\"SampleCrop\" is already registered"), 1);
    // ResetAll drops what was registered since start-up and keeps the Registrar entries. The load
    // below still gives a "crop", so the refused registration did not take over the name either.
    engine::ResetRegistry::ResetAll();
    EXPECT_FALSE(AssetTypes::IsRegistered("TestCrop"));
    EXPECT_TRUE(AssetTypes::IsRegistered("SampleCrop"));  // the program's own stay
    Asset("Items/Carrot.json", R"({"$type": "SampleCrop", "id": "carrot"})");
    EXPECT_EQ(Resources::Load<Item>("Items/Carrot")->Kind(), "crop");
}

// Five files, two results: "c" is cut off and logged, "d.txt" is not a .json file, and "e" lies in
// a subfolder that is not entered. "A" comes before "b" although it was written later.
TEST_F(ResourcesTest, LoadAllTakesTheFolderInNameOrderAndSkipsDamaged) {
    Asset("Items/b.json", R"({"$type": "SampleCrop", "id": "b"})");
    Asset("Items/A.json", R"({"$type": "SampleDecoration", "id": "A"})");
    Asset("Items/c.json", R"({"$type": "SampleCrop", "id": )");
    Asset("Items/d.txt", "not an asset");
    Asset("Items/Sub/e.json", R"({"$type": "SampleCrop", "id": "e"})");
    std::vector<std::string> ids;
    for (const auto& item : Resources::LoadAll<Item>("Items")) ids.push_back(item->id);
    EXPECT_THAT(ids, ElementsAre("A", "b"));
    EXPECT_EQ(Logged(LogType::Error, "\"Items/c\" is damaged"), 1);
    // A folder load and a single load share the same objects: index 1 is "b", the second name in
    // order.
    EXPECT_EQ(Resources::LoadAll<Item>("Items")[1], Resources::Load<Item>("Items/b"));
    EXPECT_TRUE(Resources::LoadAll<Item>("Nothing").empty());
}

TEST_F(ResourcesTest, PathsFromOutsideAreChecked) {
    // Something that a path escaping the asset root would reach.
    Write(root_ / "secret.json", R"({"xp": [1]})");
    Write(root_ / "secret.txt", "secret");
    Asset("Levels/Table.json", R"({"xp": [1]})");
    // In turn: a step up, a step up from inside a folder, an absolute path, the empty path, an
    // empty step, a "." step, a trailing slash, a backslash and a zero byte. The last needs its
    // length spelled out: 12 characters, the zero byte and "x" make 14, while a plain literal
    // would end at the zero byte and become the valid "Levels/Table".
    const std::string bad[] = {"../secret", "Levels/../../secret", (root_ / "secret").string(),
                               "",          "Levels//Table",       "Levels/./Table",
                               "Levels/",   "Levels\\Table",       std::string("Levels/Table\0x", 14)};
    for (const auto& path : bad) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::IsValidPath(path));
        engine::Debug::ClearCaptured();
        EXPECT_EQ(Resources::Load<LevelTable>(path), nullptr);
        EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr);
        EXPECT_EQ(Logged(LogType::Error, "refused the asset path"), 2);
    }
    EXPECT_TRUE(Resources::LoadAll<LevelTable>("..").empty());
    EXPECT_TRUE(Resources::IsValidPath("Levels/Table"));
}

TEST_F(ResourcesTest, TextAssetsKeepTheirBytes) {
    Asset("Texts/Credits.txt", "line one\nline two\n");
    // The length of 6 keeps the final zero byte, which a plain literal would lose. 0xff is not
    // valid UTF-8, so the bytes must come through without any text conversion.
    Asset("Texts/Table.csv", std::string("a,b\n\xff\x00", 6));
    Asset("Texts/Data.json", "{not parsed}");
    auto credits = Resources::Load<TextAsset>("Texts/Credits");
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->name, "Credits");
    EXPECT_EQ(credits->text, "line one\nline two\n");
    auto table = Resources::Load<TextAsset>("Texts/Table");
    ASSERT_NE(table, nullptr);
    EXPECT_THAT(std::vector<uint8_t>(table->bytes().begin(), table->bytes().end()),
                ElementsAre('a', ',', 'b', '\n', 0xff, 0x00));
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Data")->text, "{not parsed}");
    EXPECT_EQ(Resources::Load<TextAsset>("Texts/Credits"), credits);
    std::vector<std::string> names;
    for (const auto& t : Resources::LoadAll<TextAsset>("Texts")) names.push_back(t->name);
    EXPECT_THAT(names, ElementsAre("Credits", "Data", "Table"));
}

TEST_F(ResourcesTest, TemplatesAreRegisteredByPath) {
    int built = 0;
    // The builder counts its runs. Loading only fetches the template, so built is still 0 at the
    // end.
    Resources::RegisterTemplate("Popups/AppExitPopup", [&](engine::GameObject&) { ++built; });
    auto popup = Resources::Load<engine::Template>("Popups/AppExitPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name(), "AppExitPopup");
    EXPECT_EQ(*popup, *Resources::Load<engine::Template>("Popups/AppExitPopup"));
    EXPECT_EQ(Resources::Load<engine::Template>("Popups/Other"), nullptr);

    // A new registration replaces the builder, also for later loads of a path loaded before.
    Resources::RegisterTemplate("Popups/AppExitPopup", [&](engine::GameObject&) { built += 10; });
    EXPECT_NE(*Resources::Load<engine::Template>("Popups/AppExitPopup"), *popup);

    // Registering throws on a bad path or a null builder, unlike Load, which logs a bad path and
    // returns null.
    EXPECT_THROW(Resources::RegisterTemplate("../Popup", [](engine::GameObject&) {}),
                 engine::ArgumentException);
    EXPECT_THROW(Resources::RegisterTemplate("Popups/Empty", nullptr), engine::ArgumentException);
    engine::ResetRegistry::ResetAll();
    EXPECT_EQ(Resources::Load<engine::Template>("Popups/AppExitPopup"), nullptr);
    EXPECT_EQ(built, 0);
}

}  // namespace
