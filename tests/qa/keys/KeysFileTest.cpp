/*
 * Checks constants read from settings, and the editable table of namespaces, variables and values
 * from which their source is generated. The first tests go through static accessors, where the
 * first use of a value fixes it for the rest of the run. The later ones work on a VarCheckerData,
 * whose Namespace and Class lists run in parallel: at one index, the first names a collection and
 * the second holds its variables and values. They look entries up, merge missing defaults into a
 * changed table and turn a table into lines of source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Settings.h"
#include "engine/testing/StaticsTest.h"
#include "qa/keys/KeysFile.h"
#include "qa/keys/VarCheckerData.h"

namespace {

class KeysFileTest : public engine::testing::StaticsTest {};

TEST_F(KeysFileTest, ValuesComeFromTheSettingsAndStayForTheRun) {
    EXPECT_EQ(DuvorOvudoreva::KeysFile::ProjectName(), "Sunny Acre");
    EXPECT_EQ(DuvorOvudoreva::KeysFile::IDGame(), "0");
    EXPECT_EQ(AdjustKeys::KeysFile::Token_Android(), "xxxxxxxxxxxx");
    EXPECT_EQ(AdjustKeys::KeysFile::Ad_Revenue_Android(), "xxxxxx");
    EXPECT_EQ(::KeysFile::RateURL_IOS_China(), "xxx");

    engine::Settings::Set("keys.DuvorOvudoreva.Ironsource_AndroidNormal", "a1b2c3d4");
    engine::Settings::Set("keys.global.RateURL_IOS_China", "yyy");
    // Read once: the first use fixed the class-outside-a-namespace value already.
    EXPECT_EQ(::KeysFile::RateURL_IOS_China(), "xxx");
    // This accessor is first used here, after its Set call, so it gives the new value;
    // RateURL_IOS_China was read before its Set call and keeps "xxx".
    EXPECT_EQ(DuvorOvudoreva::KeysFile::Ironsource_AndroidNormal(), "a1b2c3d4");
}

TEST_F(KeysFileTest, ShippedSettingsHoldOnlyPlaceholders) {
    // The test above fixes one of these keys at "a1b2c3d4", so this one holds only if neither
    // settings nor values already read carry over between tests.
    for (const std::string& key : {DuvorOvudoreva::KeysFile::Ironsource_IOSNormal(),
                                   DuvorOvudoreva::KeysFile::Ironsource_AndroidNormal()})
        EXPECT_EQ(key, "00000000");
    EXPECT_NE(Firebase::KeysFile::FirebaseURL().find("example.invalid"), std::string::npos);
    EXPECT_NE(DuvorOvudoreva::KeysFile::ShareURL().find("example.invalid"), std::string::npos);
}

class VarCheckerDataTest : public engine::testing::StaticsTest {
protected:
    VarCheckerData defaults;
};

TEST_F(VarCheckerDataTest, NewAssetListsTheFrameworkNamespaces) {
    EXPECT_EQ(defaults.Namespace, (std::vector<std::string>{"", "DuvorOvudoreva", "Firebase", "AdjustKeys"}));
    EXPECT_EQ(defaults.Class[1].Variable.size(), 11u);
    EXPECT_EQ(defaults.Class[3].Variable.size(), 28u);
    EXPECT_EQ(defaults.Class[1].Value.back(), "0");
    // An output of the lookup: the position in Namespace on a match, 2 for Firebase, and -1 on a
    // miss, which overwrites the earlier 2.
    int index = 0;
    EXPECT_TRUE(defaults.IsSystemCollection("Firebase", index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(defaults.IsSystemCollection("Mine", index));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(defaults.IsSystemVar("DuvorOvudoreva", "IDGame"));
    EXPECT_FALSE(defaults.IsSystemVar("DuvorOvudoreva", "Mine"));
    EXPECT_FALSE(defaults.IsSystemVar(9, 0));
    EXPECT_EQ(defaults.GetStativVar("DuvorOvudoreva", "ProjectName"), "DuvorOvudoreva");
    EXPECT_FALSE(defaults.GetStativVar("Nowhere", "ProjectName").has_value());
}

TEST_F(VarCheckerDataTest, UpdateAddsMissingFrameworkEntriesAndKeepsChangedValues) {
    VarCheckerData project;
    // Both lists lose index 2 together because a namespace and its class are matched by position.
    // "Mine" is then added at index 3 and must end at 4, once the update has put Firebase back at
    // 2.
    project.Namespace.erase(project.Namespace.begin() + 2);
    project.Class.erase(project.Class.begin() + 2);
    auto& keys = project.Class[1];
    keys.Value[0] = "Sunny Acre";
    keys.RemoveVariable("IDGame");
    project.Namespace.push_back("Mine");
    project.Class.emplace_back(std::vector<std::string>{"A"}, std::vector<std::string>{"1"});

    const std::string json = defaults.UpdateJSON(project);
    EXPECT_EQ(project.Namespace,
              (std::vector<std::string>{"", "DuvorOvudoreva", "Firebase", "AdjustKeys", "Mine"}));
    EXPECT_EQ(project.Class[2].Variable, (std::vector<std::string>{"FirebaseURL"}));
    EXPECT_EQ(project.Class[1].Variable[10], "IDGame");
    EXPECT_EQ(project.Class[1].Value[10], "0");
    EXPECT_EQ(project.Class[1].Value[0], "Sunny Acre");
    EXPECT_NE(json.find("\"Mine\""), std::string::npos);
}

TEST_F(VarCheckerDataTest, MemberEditsIgnoreEmptyDuplicateAndOutOfRange) {
    VarCheckerDataMember member(std::vector<std::vector<std::string>>{{"A", "B"}, {"1"}});
    // The first list holds names and the second values; the missing second value is filled with an
    // empty string so that both lists have the same length.
    EXPECT_EQ(member.Value, (std::vector<std::string>{"1", ""}));
    member.AddVariable("", "x");
    member.AddVariable("A", "x");
    member.RemoveVariable(7);
    member.RemoveVariable("Z");
    EXPECT_EQ(member.Variable, (std::vector<std::string>{"A", "B"}));
    member.RemoveVariable("A");
    EXPECT_EQ(member.Variable, (std::vector<std::string>{"B"}));
}

TEST_F(VarCheckerDataTest, GeneratedSourceNestsAndEscapes) {
    VarCheckerData data;
    data.Namespace = {"", "Empty", "Keys"};
    // The middle class has no variables, so the namespace Empty yields no lines at all. The last
    // value holds real quotes, a backslash and a line break, which must come out as escapes on one
    // line.
    data.Class = {VarCheckerDataMember({"Link"}, {"a"}), VarCheckerDataMember(),
                  VarCheckerDataMember({"Text"}, {"say \"hi\"\\\nnext"})};
    const std::vector<std::string> expected{
        data.comment,
        "public static class KeysFile",
        "{",
        "\tpublic static string Link = \"a\";",
        "}",
        "",
        "namespace Keys",
        "{",
        "\tpublic static class KeysFile",
        "\t{",
        "\t\tpublic static string Text = \"say \\\"hi\\\"\\\\\\nnext\";",
        "\t}",
        "}",
        "",
    };
    EXPECT_EQ(data.GenerateVarsFile(), expected);
}

}  // namespace
