/*
 * Checks that records declared with the ENGINE_RECORD macros turn into JSON text and back with
 * fixed order, number format and error messages. The records come first and cover plain, derived,
 * private, nested and very wide cases. Most tests start from one sample record and its exact text,
 * so a round trip is compared as a string. Reading comes in a strict form, which changes nothing
 * on error, and a memberwise form, which keeps what it can and lists the rest. The remaining tests
 * cover number limits, nesting depth, shared objects and direct use with nlohmann documents.
 */
#include "engine/base/JsonUtility.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <random>

// Records in the global namespace must work as well as in named ones.
struct WideRecord {
    // Each default equals the number in the field's name, so a field that is lost or out of place
    // shows in the text.
    int32_t f01 = 1, f02 = 2, f03 = 3, f04 = 4, f05 = 5, f06 = 6, f07 = 7, f08 = 8, f09 = 9, f10 = 10;
    int32_t f11 = 11, f12 = 12, f13 = 13, f14 = 14, f15 = 15, f16 = 16, f17 = 17, f18 = 18, f19 = 19;
    int32_t f20 = 20, f21 = 21, f22 = 22, f23 = 23, f24 = 24, f25 = 25, f26 = 26, f27 = 27, f28 = 28;
    int32_t f29 = 29, f30 = 30, f31 = 31, f32 = 32, f33 = 33, f34 = 34, f35 = 35, f36 = 36, f37 = 37;
    int32_t f38 = 38, f39 = 39, f40 = 40, f41 = 41, f42 = 42, f43 = 43, f44 = 44, f45 = 45;
};
// The order of this list is the order in the text, and a field left out of it would not be
// written.
ENGINE_RECORD(WideRecord, f01, f02, f03, f04, f05, f06, f07, f08, f09, f10, f11, f12, f13, f14, f15, f16, f17,
              f18, f19, f20, f21, f22, f23, f24, f25, f26, f27, f28, f29, f30, f31, f32, f33, f34, f35, f36,
              f37, f38, f39, f40, f41, f42, f43, f44, f45)

namespace farmtest {

enum class Direction : int32_t { Up = 0, Right = 1, Down = 2, Left = 3 };
// An unscoped enum without a fixed type, next to the scoped one above; both must be written as
// integers.
enum Stage { Seed, Sprout, Ripe };

// Serves as list element, base record, shared object and optional. It stays an aggregate, since
// the tests fill it with braces in field order.
struct PlacedSave {
    std::string _objectTag;
    bool _boolState = false;
    engine::Vector3Int _originCoord;
    Direction _direction = Direction::Up;
    std::string _dataId;
};
ENGINE_RECORD(PlacedSave, _objectTag, _boolState, _originCoord, _direction, _dataId)

struct TreeSave : PlacedSave {
    bool hasFinishedTimer = false;
    int32_t harvests = 0;
};
// Names the base once and lists only the new fields; the base's own list supplies the others.
ENGINE_RECORD_DERIVED(TreeSave, PlacedSave, hasFinishedTimer, harvests)

struct FarmSave {
    std::vector<PlacedSave> placed;
    std::vector<int32_t> counters;
    std::vector<std::string> emptyTags;
    Stage stage = Seed;
    // The defaults of tint, speed and since are not zero, so a missing member that was wrongly
    // cleared would be noticed.
    engine::Color tint{1.0f, 0.5f, 0.25f, 1.0f};
    int32_t count = 0;
    float speed = 1.5f;
    std::string since = "2024-03-05 14:07:09.1234567";
    std::map<std::string, int32_t> byId;  // listed, but dictionaries are never written
    int32_t notListed = 0;
};
// Adding, removing or moving a name here changes the written text, so kSampleText must change with
// it.
ENGINE_RECORD(FarmSave, placed, counters, emptyTags, stage, tint, count, speed, since, byId)

// Saved fields behind accessors, as the game's records keep them.
class AreaSave {
public:
    // A reader needs a default object to fill, so this must stay beside the other constructor.
    AreaSave() = default;
    AreaSave(std::string id, bool unlocked) : _blockId(std::move(id)), _isUnlocked(unlocked) {}
    const std::string& BlockId() const { return _blockId; }
    bool IsUnlocked() const { return _isUnlocked; }

private:
    std::string _blockId;
    bool _isUnlocked = false;
    // The macro sits inside the class because the fields it names are private.
    ENGINE_RECORD_INTRUSIVE(AreaSave, _blockId, _isUnlocked)
};

class TimedAreaSave : public AreaSave {
public:
    std::string _timerId;

private:
    // One own field is private and one public, and the base's fields are private to the base, so
    // three levels of access meet in one record.
    int32_t _secondsLeft = 0;
    ENGINE_RECORD_DERIVED_INTRUSIVE(TimedAreaSave, AreaSave, _timerId, _secondsLeft)
};

struct Numbers {
    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    uint8_t u8 = 0;
    float f = 0.0f;
    double d = 0.0;
    Direction dir = Direction::Up;
    // Not zero on purpose: it tells an array that kept its old values from one whose elements were
    // reset.
    std::array<int32_t, 3> triple{7, 8, 9};
    std::optional<int32_t> maybe;
    std::shared_ptr<PlacedSave> shared;
};
ENGINE_RECORD(Numbers, i32, u32, i64, u8, f, d, dir, triple, maybe, shared)

struct Reals {
    // Holds nothing but the two real types, which keeps the 20000 round trips below short.
    float f = 0.0f;
    double d = 0.0;
};
ENGINE_RECORD(Reals, f, d)

struct Node {
    int32_t value = 0;
    // A list of the record's own type, which gives the depth tests nesting without a limit of its
    // own.
    std::vector<Node> children;
};
ENGINE_RECORD(Node, value, children)

}  // namespace farmtest

namespace {

using engine::ArgumentException;
using engine::JsonUtility;
using farmtest::Direction;
using farmtest::FarmSave;
using farmtest::Numbers;
using farmtest::PlacedSave;
using ::testing::HasSubstr;

// Must match kSampleText member for member. The dictionary and the unlisted field are set although
// they are not written, so that their absence from the text means something.
FarmSave SampleFarm() {
    FarmSave farm;
    farm.placed.push_back({"Furniture_1", true, {3, -2, 0}, Direction::Down, "Bench"});
    farm.counters = {1, 2, 3};
    farm.stage = farmtest::Ripe;
    farm.count = 7;
    farm.byId["Bench"] = 1;
    farm.notListed = 99;
    return farm;
}

// The exact compact text of SampleFarm, compared character by character. The tests also use it to
// prove that a failed read left the record alone.
constexpr const char* kSampleText =
    R"({"placed":[{"_objectTag":"Furniture_1","_boolState":true,"_originCoord":{"x":3,"y":-2,"z":0},)"
    R"("_direction":2,"_dataId":"Bench"}],"counters":[1,2,3],"emptyTags":[],"stage":2,)"
    R"("tint":{"r":1.0,"g":0.5,"b":0.25,"a":1.0},"count":7,"speed":1.5,"since":"2024-03-05 14:07:09.1234567"})";

TEST(JsonUtilityTest, WritesTheCompactFormInFieldOrder) {
    // Dictionaries and unlisted fields are absent; enums are integers; empty lists are [].
    EXPECT_EQ(JsonUtility::ToJson(SampleFarm()), kSampleText);
}

TEST(JsonUtilityTest, PrettyFormIndentsByFourSpaces) {
    const PlacedSave placed{"", false, {1, 2, 3}, Direction::Left, "Oak"};
    EXPECT_EQ(JsonUtility::ToJson(placed, true),
              "{\n"
              "    \"_objectTag\": \"\",\n"
              "    \"_boolState\": false,\n"
              "    \"_originCoord\": {\n"
              "        \"x\": 1,\n"
              "        \"y\": 2,\n"
              "        \"z\": 3\n"
              "    },\n"
              "    \"_direction\": 3,\n"
              "    \"_dataId\": \"Oak\"\n"
              "}");
    // The indented text must read back to the same record, which comparing the compact forms shows
    // in one step.
    EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJson<PlacedSave>(JsonUtility::ToJson(placed, true))),
              JsonUtility::ToJson(placed));
}

TEST(JsonUtilityTest, ReadsBackWhatItWrites) {
    const FarmSave farm = JsonUtility::FromJson<FarmSave>(kSampleText);
    ASSERT_EQ(farm.placed.size(), 1u);
    EXPECT_EQ(farm.placed[0]._originCoord.y, -2);
    EXPECT_EQ(farm.placed[0]._direction, Direction::Down);
    EXPECT_EQ(farm.stage, farmtest::Ripe);
    // 0.25 has an exact binary form, so comparing for equality is sound here.
    EXPECT_EQ(farm.tint.b, 0.25f);
    // Writing the record again checks the members not looked at one by one above.
    EXPECT_EQ(JsonUtility::ToJson(farm), kSampleText);
}

TEST(JsonUtilityTest, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // Out of order, with "count" and "tint" missing, unknown members at both levels, and a
    // dictionary member that must not be read.
    const FarmSave farm = JsonUtility::FromJson<FarmSave>(
        R"({"since":"x","extra":{"deep":[1,{"a":null}]},"placed":[{"_dataId":"Oak","color":"red"}],)"
        R"("byId":{"Oak":4},"stage":1})");
    EXPECT_EQ(farm.since, "x");
    EXPECT_EQ(farm.stage, farmtest::Sprout);
    ASSERT_EQ(farm.placed.size(), 1u);
    EXPECT_EQ(farm.placed[0]._dataId, "Oak");
    // The element is a new record, so what its text lacks has the default of PlacedSave.
    EXPECT_EQ(farm.placed[0]._direction, Direction::Up);
    EXPECT_EQ(farm.count, 0);
    EXPECT_EQ(farm.tint.g, 0.5f);
    EXPECT_EQ(farm.speed, 1.5f);
    // The text held an entry for "Oak", so an empty map shows that dictionaries are skipped in
    // reading as well.
    EXPECT_TRUE(farm.byId.empty());
}

TEST(JsonUtilityTest, OverwriteChangesOnlyTheMembersPresent) {
    FarmSave farm = SampleFarm();
    JsonUtility::FromJsonOverwrite(R"({"tint":{"g":0},"counters":[5]})", farm);
    // A nested record is overwritten member by member; a list is replaced whole.
    EXPECT_EQ(farm.tint.r, 1.0f);
    // The text gives the integer 0; a float field accepts a number without a fraction.
    EXPECT_EQ(farm.tint.g, 0.0f);
    EXPECT_EQ(farm.tint.a, 1.0f);
    // The three old counters are gone, not overwritten one by one: {1,2,3} becomes {5}.
    EXPECT_EQ(farm.counters, std::vector<int32_t>{5});
    EXPECT_EQ(farm.count, 7);
    EXPECT_EQ(farm.placed.size(), 1u);
    EXPECT_EQ(farm.byId.at("Bench"), 1);
    EXPECT_EQ(farm.notListed, 99);
}

TEST(JsonUtilityTest, NullLeavesTheFieldAsItIsButEmptiesAnOptional) {
    FarmSave farm = SampleFarm();
    // Covers a string, a nested record, a list, a number and an enum, since null must leave each
    // of these kinds alone.
    JsonUtility::FromJsonOverwrite(R"({"since":null,"tint":null,"placed":null,"count":null,"stage":null})",
                                   farm);
    EXPECT_EQ(JsonUtility::ToJson(farm), kSampleText);

    Numbers numbers;
    // Set first, so that the null has something to remove.
    numbers.maybe = 4;
    JsonUtility::FromJsonOverwrite(R"({"maybe":null})", numbers);
    EXPECT_FALSE(numbers.maybe.has_value());
    EXPECT_THAT(JsonUtility::ToJson(numbers), HasSubstr(R"("maybe":null)"));
    JsonUtility::FromJsonOverwrite(R"({"maybe":12})", numbers);
    EXPECT_EQ(numbers.maybe, 12);
}

TEST(JsonUtilityTest, DerivedRecordsWriteTheBaseFieldsFirst) {
    farmtest::TreeSave tree;
    tree._dataId = "Apple";
    tree.hasFinishedTimer = true;
    tree.harvests = 4;
    const std::string text = JsonUtility::ToJson(tree);
    // The derived record is flat: the base has no object of its own, and its five fields simply
    // come before the two new ones.
    EXPECT_EQ(text,
              R"({"_objectTag":"","_boolState":false,"_originCoord":{"x":0,"y":0,"z":0},"_direction":0,)"
              R"("_dataId":"Apple","hasFinishedTimer":true,"harvests":4})");
    const auto back = JsonUtility::FromJson<farmtest::TreeSave>(text);
    EXPECT_EQ(back._dataId, "Apple");
    EXPECT_EQ(back.harvests, 4);
}

TEST(JsonUtilityTest, PrivateFieldsThroughTheIntrusiveForm) {
    const std::vector<farmtest::AreaSave> areas{{"Area_1", true}, {"Area_2", false}};
    // Converts without JsonUtility, so the macro must also supply what nlohmann looks up by
    // itself. The ordered type keeps the field order instead of sorting the names.
    const nlohmann::ordered_json json = areas;
    EXPECT_EQ(json.dump(),
              R"([{"_blockId":"Area_1","_isUnlocked":true},{"_blockId":"Area_2","_isUnlocked":false}])");
    const auto back = json.get<std::vector<farmtest::AreaSave>>();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].BlockId(), "Area_1");
    EXPECT_TRUE(back[0].IsUnlocked());

    farmtest::TimedAreaSave timed;
    // The base's private field is filled through the derived record, while the absent
    // "_isUnlocked" stays false.
    JsonUtility::FromJsonOverwrite(R"({"_blockId":"Area_3","_timerId":"t1","_secondsLeft":30})", timed);
    EXPECT_EQ(JsonUtility::ToJson(timed),
              R"({"_blockId":"Area_3","_isUnlocked":false,"_timerId":"t1","_secondsLeft":30})");
}

TEST(JsonUtilityTest, BadInputIsAClearErrorAndChangesNothing) {
    struct Case {
        const char* text;
        // Only a part of the message, so a row can check the path or the kind without repeating
        // the full wording.
        const char* message;
    };
    // The paths in the messages are built from member names and indexes counted from 0, as in
    // "placed[1]._boolState" for the second element. In the trailing comma row the parser stops at
    // the closing brace, the 12th character of the line.
    const Case cases[] = {
        {R"({"count":)", "not valid JSON"},
        {R"({"count":1,})", "line 1, column 12"},
        {"", "not valid JSON"},
        {R"({"count":1} trailing)", "not valid JSON"},
        {"[1,2]", "expected a JSON object at the top level, found array"},
        {"42", "found number"},
        {R"({"count":"7"})", R"(member "count" is a string, expected a 32-bit integer)"},
        {R"({"count":true})", R"(member "count" is a boolean)"},
        {R"({"since":5})", R"(member "since" is 5, expected a string)"},
        {R"({"placed":{}})", R"(member "placed" is an object, expected an array)"},
        {R"({"placed":[{},{"_boolState":1}]})", R"(member "placed[1]._boolState" is 1, expected a boolean)"},
        {R"({"placed":[{"_originCoord":{"x":"a"}}]})", R"(member "placed[0]._originCoord.x" is a string)"},
        {R"({"placed":[5]})", R"(member "placed[0]" is 5, expected an object)"},
        {R"({"tint":[1,2]})", R"(member "tint" is an array, expected an object)"},
        {R"({"counters":[1,"2"]})", R"(member "counters[1]" is a string)"},
        {R"({"count":3000000000})",
         R"(member "count" value 3000000000 is out of range for a 32-bit integer)"},
        {R"({"speed":"fast"})", R"(member "speed" is a string, expected a float)"},
        {R"({"speed":1e300})", "out of range for a float"},
        // A good member before the bad one must not stick either.
        {R"({"count":1,"tint":{"r":0},"speed":[]})", R"(member "speed" is an array)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from filled members rather than defaults, so a reader that cleared or half-filled
        // the record before failing would be caught.
        FarmSave farm = SampleFarm();
        try {
            JsonUtility::FromJsonOverwrite(c.text, farm);
            // Reached only when the call above did not throw.
            ADD_FAILURE() << "no error";
        } catch (const ArgumentException& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
        EXPECT_EQ(JsonUtility::ToJson(farm), kSampleText);

        std::string error;
        // The Try form must report the same message through its output and leave the same record
        // unchanged.
        EXPECT_FALSE(JsonUtility::TryFromJson(c.text, farm, &error));
        EXPECT_THAT(error, HasSubstr(c.message));
        EXPECT_EQ(JsonUtility::ToJson(farm), kSampleText);
        EXPECT_THROW(JsonUtility::FromJson<FarmSave>(c.text), ArgumentException);
    }
}

// Declared ahead because the memberwise test needs it before its definition further down.
std::string Chain(int levels);

// Replaces the first occurrence only. If the wanted text is absent the test fails and the text
// comes back unchanged; ADD_FAILURE is used since the fatal ASSERT macros need a function that
// returns nothing.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no \"" << from << "\" in the sample";
        return text;
    }
    return text.replace(at, from.size(), to);
}

// A saved record with one damaged member: the member keeps its default and is named, the rest
// of the record is read.
TEST(JsonUtilityTest, MemberwiseReadKeepsWhatCanBeReadAndNamesTheRest) {
    const std::string sample = kSampleText;
    // Must stay identical to the list element inside kSampleText, or the replacement in the rows
    // below finds nothing.
    const std::string placed =
        R"({"_objectTag":"Furniture_1","_boolState":true,"_originCoord":{"x":3,"y":-2,"z":0},)"
        R"("_direction":2,"_dataId":"Bench"})";
    struct Case {
        const char* name;
        std::string from, to;                  // the damage done to the sample text
        std::string expectedFrom, expectedTo;  // how the record reads back, against the sample
        // Parts of the messages expected, in the order in which they are reported.
        std::vector<std::string> unread;
    };
    // A bad list element is dropped, so [1,"2",3] reads as [1,3], while a bad member falls back to
    // its default. Where that default equals the sample, as for tint and speed, the written text
    // cannot show the damage and only the reported message does.
    const Case cases[] = {
        {"a text for a number",
         R"("count":7)",
         R"("count":"7")",
         R"("count":7)",
         R"("count":0)",
         {R"(member "count" is a string, expected a 32-bit integer)"}},
        {"out of range",
         R"("count":7)",
         R"("count":3000000000)",
         R"("count":7)",
         R"("count":0)",
         {R"(member "count" value 3000000000 is out of range)"}},
        {"deep in a list element",
         R"("x":3)",
         R"("x":"a")",
         R"("x":3)",
         R"("x":0)",
         {R"(member "placed[0]._originCoord.x" is a string)"}},
        {"a list element that is no record",
         "[" + placed + "]",
         "[5," + placed + "]",
         "",
         "",
         {R"(member "placed[0]" is 5, expected an object)"}},
        {"a list element of the wrong kind",
         "[1,2,3]",
         R"([1,"2",3])",
         "[1,2,3]",
         "[1,3]",
         {R"(member "counters[1]" is a string)"}},
        {"a list that is no list",
         "[1,2,3]",
         R"({"a":1})",
         "[1,2,3]",
         "[]",
         {R"(member "counters" is an object, expected an array)"}},
        {"a nested record that is no record",
         R"("tint":{"r":1.0,"g":0.5,"b":0.25,"a":1.0})",
         R"("tint":[1,2])",
         "",
         "",
         {R"(member "tint" is an array, expected an object)"}},
        {"two members",
         R"("count":7,"speed":1.5)",
         R"("count":true,"speed":[])",
         R"("count":7,"speed":1.5)",
         R"("count":0,"speed":1.5)",
         {R"(member "count" is a boolean)", R"(member "speed" is an array)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so messages of one case do not count in the next.
        std::vector<std::string> unread;
        const FarmSave farm =
            JsonUtility::FromJsonMemberwise<FarmSave>(Replaced(sample, c.from, c.to), unread);
        // "counters" and "speed" default to [] and 1.5 in the record as read.
        const std::string expected =
            c.expectedFrom.empty() ? sample : Replaced(sample, c.expectedFrom, c.expectedTo);
        EXPECT_EQ(JsonUtility::ToJson(farm), expected);
        // Fatal on a mismatch, because the loop below indexes both lists with one counter.
        ASSERT_EQ(unread.size(), c.unread.size());
        for (size_t i = 0; i < unread.size(); ++i) EXPECT_THAT(unread[i], HasSubstr(c.unread[i]));
    }

    // A fixed array keeps a default in the element's place; an optional stays empty.
    std::vector<std::string> unread;
    const Numbers numbers =
        JsonUtility::FromJsonMemberwise<Numbers>(R"({"i32":4,"triple":[1,"x",3],"maybe":"y"})", unread);
    EXPECT_EQ(numbers.i32, 4);
    // The middle element becomes 0, the default of its type, and not the 8 the record starts with.
    // Dropping it as in a list would move the 3 to the wrong place.
    EXPECT_EQ(numbers.triple, (std::array<int32_t, 3>{1, 0, 3}));
    EXPECT_FALSE(numbers.maybe.has_value());
    EXPECT_THAT(unread, ::testing::ElementsAre(HasSubstr(R"("triple[1]")"), HasSubstr(R"("maybe")")));

    // Hostile depth costs only the member that holds it.
    unread.clear();
    // The member before the deep one is kept, and 5000 levels give a single message rather than
    // one for each level.
    const auto node = JsonUtility::FromJsonMemberwise<farmtest::Node>(
        R"({"value":5,"children":[)" + Chain(5000) + "]}", unread);
    EXPECT_EQ(node.value, 5);
    EXPECT_THAT(unread, ::testing::ElementsAre(HasSubstr("nested deeper than")));
}

TEST(JsonUtilityTest, MemberwiseReadOfCleanTextOrTextThatIsNoRecord) {
    std::vector<std::string> unread;
    // For undamaged text this reader must agree with the strict one and report nothing.
    EXPECT_EQ(JsonUtility::ToJson(JsonUtility::FromJsonMemberwise<FarmSave>(kSampleText, unread)),
              kSampleText);
    EXPECT_TRUE(unread.empty());
    // What is no JSON object is an error, as for FromJson: it never half-fills a record.
    for (const char* text : {R"({"count":)", "", "[1,2]", "42", R"({"count":1} trailing)"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)JsonUtility::FromJsonMemberwise<FarmSave>(text, unread), ArgumentException);
        // Such text is reported by the exception alone; no message is added to the list.
        EXPECT_TRUE(unread.empty());
    }
}

TEST(JsonUtilityTest, IntegerFieldsTruncateFractionsAndRefuseWhatDoesNotFit) {
    struct Case {
        const char* text;
        const char* member;
        const char* written;  // null: an out-of-range error
    };
    // Fractions are cut toward zero before the range is checked. So 2147483647.9 fits a signed
    // 32-bit field as 2147483647, and -0.5 fits an unsigned one as 0, while 2147483648 and -1 do
    // not. The rows take the last value that fits and the first that does not.
    const Case cases[] = {
        {R"({"i32":3.0})", "i32", "3"},
        {R"({"i32":3.9})", "i32", "3"},
        {R"({"i32":-3.9})", "i32", "-3"},
        {R"({"i32":-0.5})", "i32", "0"},
        {R"({"i32":-2147483648})", "i32", "-2147483648"},
        {R"({"i32":2147483647.9})", "i32", "2147483647"},
        {R"({"i32":2147483648})", "i32", nullptr},
        {R"({"i32":-2147483649})", "i32", nullptr},
        {R"({"i32":1e10})", "i32", nullptr},
        {R"({"u32":4294967295})", "u32", "4294967295"},
        {R"({"u32":-1})", "u32", nullptr},
        {R"({"u32":-0.5})", "u32", "0"},
        {R"({"u32":4294967296})", "u32", nullptr},
        {R"({"i64":-9223372036854775808})", "i64", "-9223372036854775808"},
        {R"({"i64":9223372036854775807})", "i64", "9223372036854775807"},
        {R"({"i64":9223372036854775808})", "i64", nullptr},
        {R"({"i64":9.3e18})", "i64", nullptr},
        {R"({"u8":255})", "u8", "255"},
        {R"({"u8":256})", "u8", nullptr},
        {R"({"dir":2.7})", "dir", "2"},
        {R"({"dir":2147483648})", "dir", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.written == nullptr) {
            try {
                (void)JsonUtility::FromJson<Numbers>(c.text);
                ADD_FAILURE() << "no error";
            } catch (const ArgumentException& e) {
                // The message must name the member, so the row carries its name apart from the
                // text.
                EXPECT_THAT(e.what(), HasSubstr(std::string("member \"") + c.member + "\" value"));
                EXPECT_THAT(e.what(), HasSubstr("out of range"));
            }
        } else {
            const auto numbers = JsonUtility::FromJson<Numbers>(c.text);
            // Looking at the written text lets one comparison serve fields of different types.
            EXPECT_EQ(JsonUtility::ToJsonValue(numbers)[c.member].dump(), c.written);
        }
    }
}

TEST(JsonUtilityTest, FloatsUseTheShortestTextThatReadsBack) {
    // The digits are those a float needs, not a double: 0.1f widened to double would print as
    // 0.10000000149011612. The smallest denormal is about 1.4e-45, yet "1e-45" is enough to read
    // it back.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {-0.0f, "-0.0"},
        {0.3f, "0.3"},
        {16777216.0f, "16777216.0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const auto& [value, text] : floats) {
        Numbers numbers;
        numbers.f = value;
        EXPECT_EQ(JsonUtility::ToJsonValue(numbers)["f"].dump(), text);
        const float back = JsonUtility::FromJson<Numbers>(JsonUtility::ToJson(numbers)).f;
        // Comparing bits tells -0.0 from 0.0, which compare equal as numbers.
        EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << text;
    }
    Numbers numbers;
    numbers.d = 0.1;
    EXPECT_EQ(JsonUtility::ToJsonValue(numbers)["d"].dump(), "0.1");

    // Every finite bit pattern must come back bit for bit, floats and doubles alike.
    std::mt19937_64 random(20240305);
    for (int i = 0; i < 20000; ++i) {
        farmtest::Reals sample;
        // Random bits rather than random numbers, which spreads the samples over the whole range
        // of exponents, tiny and huge ones included.
        sample.f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        sample.d = std::bit_cast<double>(random());
        // Infinities and NaN are written as strings and have their own test. One such value skips
        // the whole sample.
        if (!std::isfinite(sample.f) || !std::isfinite(sample.d)) continue;
        const auto back = JsonUtility::FromJson<farmtest::Reals>(JsonUtility::ToJson(sample));
        ASSERT_EQ(std::bit_cast<uint32_t>(back.f), std::bit_cast<uint32_t>(sample.f)) << sample.f;
        ASSERT_EQ(std::bit_cast<uint64_t>(back.d), std::bit_cast<uint64_t>(sample.d)) << sample.d;
    }
}

TEST(JsonUtilityTest, NonFiniteFloatsAreWrittenAsTextsAndReadInBothForms) {
    Numbers numbers;
    numbers.f = std::numeric_limits<float>::infinity();
    numbers.d = -std::numeric_limits<double>::infinity();
    const std::string text = JsonUtility::ToJson(numbers);
    // JSON has no number for these values, so they are written as quoted words.
    EXPECT_THAT(text, HasSubstr(R"("f":"Infinity","d":"-Infinity")"));
    auto back = JsonUtility::FromJson<Numbers>(text);
    EXPECT_EQ(back.f, numbers.f);
    EXPECT_EQ(back.d, numbers.d);

    numbers.f = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THAT(JsonUtility::ToJson(numbers), HasSubstr(R"("f":"NaN")"));
    // NaN is not equal to itself, so the test has to ask isnan.
    EXPECT_TRUE(std::isnan(JsonUtility::FromJson<Numbers>(JsonUtility::ToJson(numbers)).f));

    // The bare tokens of older saves; the same words inside strings stay as they are.
    back =
        JsonUtility::FromJson<Numbers>(R"({"f":-Infinity,"d":NaN,"shared":{"_dataId":"NaN \"Infinity\""}})");
    EXPECT_EQ(back.f, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(back.d));
    // The word lies between escaped quotes inside a string, so a plain search and replace of the
    // bare tokens would damage it.
    EXPECT_EQ(back.shared->_dataId, "NaN \"Infinity\"");
    // Other strings are still the wrong kind, and broken text still reports its own error.
    EXPECT_THROW(JsonUtility::FromJson<Numbers>(R"({"f":"inf"})"), ArgumentException);
    // The token is a known one but the closing brace is missing, so accepting bare tokens must not
    // hide the syntax error.
    try {
        (void)JsonUtility::FromJson<Numbers>(R"({"f":Infinity)");
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_THAT(e.what(), HasSubstr("not valid JSON"));
    }
}

TEST(JsonUtilityTest, EmptyListsAndFixedArrays) {
    FarmSave farm = SampleFarm();
    JsonUtility::FromJsonOverwrite(R"({"placed":[],"counters":[]})", farm);
    EXPECT_TRUE(farm.placed.empty());
    EXPECT_TRUE(farm.counters.empty());
    EXPECT_THAT(JsonUtility::ToJson(farm), HasSubstr(R"({"placed":[],"counters":[],"emptyTags":[])"));

    Numbers numbers;
    EXPECT_THAT(JsonUtility::ToJson(numbers), HasSubstr(R"("triple":[7,8,9])"));
    // A fixed array is replaced like a list: what the text lacks is default.
    JsonUtility::FromJsonOverwrite(R"({"triple":[1]})", numbers);
    // The defaults 7, 8, 9 do not survive: the single element is read and the other two become 0.
    EXPECT_EQ(numbers.triple, (std::array<int32_t, 3>{1, 0, 0}));
    try {
        // Too many elements is an error, not a cut: four do not fit into three, and the array
        // keeps what it held.
        JsonUtility::FromJsonOverwrite(R"({"triple":[1,2,3,4]})", numbers);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_THAT(e.what(), HasSubstr(R"(member "triple" has 4 elements, more than the 3 it holds)"));
    }
    EXPECT_EQ(numbers.triple, (std::array<int32_t, 3>{1, 0, 0}));
}

// Wraps a leaf in the given number of records, so the result is one deeper than the argument.
// Chain(1) gives {"value":1,"children":[{"value":0,"children":[]}]}. The text is in compact form
// with the fields in record order, so it can be compared with what ToJson writes.
std::string Chain(int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"value":1,"children":[)";
    text += R"({"value":0,"children":[]})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

TEST(JsonUtilityTest, DeepNestingRoundTripsAndHostileDepthIsRefused) {
    // 99 wrappers and the leaf make 100 nested records, a depth that must still work.
    const std::string hundred = Chain(99);
    const auto node = JsonUtility::FromJson<farmtest::Node>(hundred);
    EXPECT_EQ(JsonUtility::ToJson(node), hundred);

    // Depth beyond the limit must end in an ordinary exception, not in an exhausted stack.
    try {
        (void)JsonUtility::FromJson<farmtest::Node>(Chain(5000));
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& e) {
        EXPECT_THAT(e.what(), HasSubstr("nested deeper than"));
    }

    // An unknown member nested far beyond that is parsed and skipped, not walked.
    const std::string deep =
        R"({"value":3,"junk":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The limit applies to the members that are read into the record, so 100000 nested lists under
    // an unknown name do no harm.
    EXPECT_EQ(JsonUtility::FromJson<farmtest::Node>(deep).value, 3);
}

TEST(JsonUtilityTest, WideRecordsKeepEveryFieldInOrder) {
    WideRecord wide;
    // The last field gets a value unlike its default, so a list cut off at the end would be
    // noticed.
    wide.f45 = -45;
    const std::string text = JsonUtility::ToJson(wide);
    EXPECT_THAT(text, ::testing::StartsWith(R"({"f01":1,"f02":2,"f03":3,)"));
    EXPECT_THAT(text, ::testing::EndsWith(R"("f40":40,"f41":41,"f42":42,"f43":43,"f44":44,"f45":-45})"));
    // The start and the end of the text do not cover the middle; the count shows that no field
    // between them is missing.
    EXPECT_EQ(JsonUtility::ToJsonValue(wide).size(), 45u);
    EXPECT_EQ(JsonUtility::FromJson<WideRecord>(R"({"f45":-45})").f45, -45);
}

TEST(JsonUtilityTest, RecordsWorkInsideNlohmannDocuments) {
    nlohmann::ordered_json doc;
    doc["farm"] = JsonUtility::ToJsonValue(SampleFarm());
    // Assigned without ToJsonValue, so the engine's own types must convert through nlohmann's
    // hooks, with floats still in their short form.
    doc["tint"] = engine::Color{0.1f, 0.2f, 0.3f, 1.0f};
    doc["cell"] = engine::Vector2Int{4, -1};
    // An empty optional record becomes null, and a filled one becomes the plain object without a
    // wrapper.
    doc["nobody"] = std::optional<PlacedSave>{};
    doc["someone"] = std::optional<PlacedSave>{PlacedSave{"t", true, {}, Direction::Right, "Oak"}};
    EXPECT_EQ(doc["farm"].dump(), kSampleText);
    EXPECT_EQ(doc["tint"].dump(), R"({"r":0.1,"g":0.2,"b":0.3,"a":1.0})");
    EXPECT_EQ(doc["cell"].dump(), R"({"x":4,"y":-1})");
    EXPECT_TRUE(doc["nobody"].is_null());

    // Goes through text and not just through the document in memory, so the written form is what
    // gets read.
    const auto reread = nlohmann::ordered_json::parse(doc.dump());
    EXPECT_EQ(reread["tint"].get<engine::Color>().g, 0.2f);
    EXPECT_FALSE(reread["nobody"].get<std::optional<PlacedSave>>().has_value());
    EXPECT_EQ(reread["someone"].get<std::optional<PlacedSave>>()->_direction, Direction::Right);

    FarmSave farm;
    JsonUtility::FromJsonValue(reread["farm"], farm);
    EXPECT_EQ(JsonUtility::ToJson(farm), kSampleText);
    // The value is the number 4, which is no record. The farm was filled just before, so the check
    // below shows that the failed read kept it.
    EXPECT_THROW(JsonUtility::FromJsonValue(reread["cell"]["x"], farm), ArgumentException);
    EXPECT_EQ(JsonUtility::ToJson(farm), kSampleText);
}

TEST(JsonUtilityTest, SharedRecordsAreReadIntoFreshObjects) {
    // The farm's lists share their entries with the placed objects; reading a record must not
    // write through into an object it happens to share.
    Numbers numbers;
    // The pointer is null here, and a null one is written as a record with default values.
    EXPECT_THAT(JsonUtility::ToJson(numbers), HasSubstr(R"("shared":{"_objectTag":"","_boolState":false)"));
    numbers.shared = std::make_shared<PlacedSave>();
    numbers.shared->_dataId = "Oak";
    // A second owner stands for other code that holds the same object and must not see it change.
    const auto heldByScene = numbers.shared;

    // "_dataId" is valid and comes before the bad member. Neither the object nor the pointer may
    // change, although "Pine" could be read.
    EXPECT_THROW(
        JsonUtility::FromJsonOverwrite(R"({"shared":{"_dataId":"Pine","_boolState":"no"}})", numbers),
        ArgumentException);
    EXPECT_EQ(heldByScene->_dataId, "Oak");
    EXPECT_EQ(numbers.shared, heldByScene);

    // The new object starts as a copy of the old one, so "Oak" stays while the flag changes, and
    // only the record's own pointer moves to it.
    JsonUtility::FromJsonOverwrite(R"({"shared":{"_boolState":true}})", numbers);
    EXPECT_EQ(heldByScene->_boolState, false);
    EXPECT_NE(numbers.shared, heldByScene);
    EXPECT_EQ(numbers.shared->_dataId, "Oak");
    EXPECT_TRUE(numbers.shared->_boolState);
}

TEST(JsonUtilityTest, TextThatIsNotUtf8IsRefused) {
    FarmSave farm;
    // The byte 0xE9 opens a sequence of three bytes in UTF-8. Here nothing follows it, so the text
    // is malformed and refused in writing as well as in reading.
    farm.since = "caf\xE9";
    EXPECT_THROW((void)JsonUtility::ToJson(farm), ArgumentException);
    EXPECT_THROW(JsonUtility::FromJson<FarmSave>("{\"since\":\"caf\xE9\"}"), ArgumentException);
    // Letters beyond ASCII are fine when properly encoded, and must come back unchanged.
    farm.since = "ñandú";
    EXPECT_EQ(JsonUtility::FromJson<FarmSave>(JsonUtility::ToJson(farm)).since, "ñandú");
}

}  // namespace
