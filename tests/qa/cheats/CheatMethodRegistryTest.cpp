/*
 * Follows a cheat from its registered class description to the listing, and from an invoke request
 * to the function call. The tests register hand-built classes beside the shipped ones, then let
 * CheatMethodInvoker list them or resolve a request's guids to a method. Arguments travel as a
 * type name plus text, so conversion in both directions is checked as well. A refused request
 * returns false; whether it also logs depends on the reason.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/base/Exceptions.h"
#include "engine/services/MethodRegistry.h"
#include "engine/testing/EngineTest.h"
#include "qa/cheats/CheatSystemUtility.h"
#include "qa/cheats/DuvorovudorevaCheats.h"

namespace {

using namespace DuvorOvudoreva::Cheats;
using engine::services::MethodRegistry;
using engine::services::ReflectedClass;
using engine::services::ReflectedMethod;

int gCalls = 0;
void Counted() { ++gCalls; }
// The signatures matter more than the bodies: a 64-bit integer parameter keeps a method out of the
// listing, while the double below is accepted.
void TakesLong(int64_t) { ++gCalls; }
void TakesDouble(double) { ++gCalls; }

using CheatRegistryTest = engine::testing::EngineTest;

TEST_F(CheatRegistryTest, ListingHoldsTheShippedCheatsInOrderAndSkipsWhatIsNoCheat) {
    // Classes and functions the listing must leave out, registered after the shipped ones.
    ReflectedClass abstractCheats{"Game.AbstractCheats",
                                  "AbstractCheats",
                                  {kCheatDefinitionName},
                                  true,
                                  {CheatClassAttribute{"11111111-0000-0000-0000-000000000001", "abstract"}},
                                  {}};
    // This class has the cheat definition, a class attribute and a listable method, so the
    // abstract flag alone keeps it out.
    abstractCheats.methods.push_back(
        MethodRegistry::Static("Counted", &Counted, {}, {CheatMethodAttribute{"a1", "", false}}));
    CheatSystemUtility::RegisterCheatClass(abstractCheats);
    ReflectedClass notCheats{"Game.Plain",
                             "Plain",
                             {},
                             false,
                             {CheatClassAttribute{"11111111-0000-0000-0000-000000000002", "plain"}},
                             {}};
    // Here the missing cheat definition is the only obstacle; the class and method attributes are
    // both present.
    notCheats.methods.push_back(
        MethodRegistry::Static("Counted", &Counted, {}, {CheatMethodAttribute{"p1", "", false}}));
    CheatSystemUtility::RegisterCheatClass(notCheats);
    // The class itself qualifies, so each method is judged separately. Of the five, the non-public
    // one, the non-static one, the one taking a 64-bit integer and the one without an attribute
    // drop out, leaving Scale.
    ReflectedClass odd{"Game.OddCheats",
                       "OddCheats",
                       {kCheatDefinitionName},
                       false,
                       {CheatClassAttribute{"11111111-0000-0000-0000-000000000003", "odd"}},
                       {}};
    auto hidden = MethodRegistry::Static("Private", &Counted, {}, {CheatMethodAttribute{"o1", "", false}});
    hidden.isPublic = false;
    auto instance = MethodRegistry::Static("Instance", &Counted, {}, {CheatMethodAttribute{"o2", "", false}});
    instance.isStatic = false;
    odd.methods = {
        hidden, instance,
        MethodRegistry::Static("Long", &TakesLong, {"n"}, {CheatMethodAttribute{"o3", "", false}}),
        MethodRegistry::Static("NoAttribute", &Counted, {}, {}),
        // A double is one of the listed types (a 64-bit integer is not).
        MethodRegistry::Static("Scale", &TakesDouble, {"factor"}, {CheatMethodAttribute{"o4", "", false}})};
    CheatSystemUtility::RegisterCheatClass(odd);

    // Taken after all three registrations, so the rejected classes had their chance to appear.
    const auto listing = CheatMethodInvoker::GetAllCheatMethods();
    std::vector<std::string> names;
    for (const auto& entry : listing)
        names.push_back(entry.ClassName() + "." + entry.MethodName() + " " + entry.MethodGUID());
    // An exact comparison, so an extra entry or a changed order fails too. Scale comes last
    // because its class was registered after the shipped ones.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "DuvorovudorevaCheats.OpenCheatsPopup C6189084-7BD0-4E3C-9FCC-7B7E8B67E6C4",
                  "TestCheatsDefinition.DoSomethingA 8416BA85-7998-49ED-A2A2-C4D50A981F28",
                  "TestCheatsDefinition.DoSomethingB FF902D69-69D3-4F5C-A259-EF62DD380F1A",
                  "TestCheatsDefinition.DoSomethingWithParametersA 224A15E3-1B11-46D4-A023-470ACC06A238",
                  "OddCheats.Scale o4",
              }));
    ASSERT_EQ(listing[4].Parameters().size(), 1u);
    EXPECT_EQ(listing[4].Parameters()[0].InternalType(), "System.Double");
    EXPECT_EQ(listing[0].ClassGUID(), "9D99A232-12D2-4E5C-B411-698E98A24CE7");
    EXPECT_EQ(listing[0].MethodDescription(), "ñTurnipGate: Snapshots, GodMode...");
    const auto& parameters = listing[3].Parameters();
    ASSERT_EQ(parameters.size(), 2u);
    // InternalType gives the full type name, the form that invoke requests carry, and Type gives
    // the short one.
    EXPECT_EQ(parameters[0].InternalType(), "System.Int32");
    EXPECT_EQ(parameters[0].Type(), "Int32");
    EXPECT_EQ(parameters[1].Name(), "text");
    // The listing's JSON form, field order included.
    EXPECT_EQ(
        engine::JsonUtility::ToJson(listing[1]),
        R"({"classGUID":"F95DD097-01B6-49FE-9173-C8303DAE263C","className":"TestCheatsDefinition",)"
        R"("classDescription":"Test Cheats Class Description","methodGUID":"8416BA85-7998-49ED-A2A2-C4D50A981F28",)"
        R"("methodName":"DoSomethingA","methodDescription":"Do Something A Description","isInternal":false,)"
        R"("parameters":[]})");
}

TEST_F(CheatRegistryTest, InvokeMatchesGuidsInAnyCaseAndParsesEachArgumentType) {
    // The guids are lower case here but upper case in the listing, so a match shows that case is
    // ignored. The constructor turns each typed value into text: the integer 5 becomes
    // System.Int32 with "5".
    CheatMethodInvokeInfo info("f95dd097-01b6-49fe-9173-c8303dae263c", "224a15e3-1b11-46d4-a023-470acc06a238",
                               {std::any(int32_t{5}), std::any(std::string("x"))});
    EXPECT_EQ(info.Parameters()[0].type, "System.Int32");
    EXPECT_EQ(info.Parameters()[0].value, "5");
    EXPECT_TRUE(CheatMethodInvoker::Invoke(info));
    // This error-level line is the cheat's own output, not a failure report. It shows that both
    // arguments were parsed back and passed in order.
    ExpectLog("AAA with parameters int: 5, string: x", engine::LogType::Error);

    struct Case {
        const char* type;
        const char* value;
        bool parses;
    };
    // Text must fit its type exactly: 1.5 is not cut down to an integer, and 2147483648 is one
    // above the largest Int32. The last row fails because of its type, since 5 is a valid number
    // but System.Int64 is not supported.
    for (const Case& c :
         {Case{"System.Boolean", "TRUE", true}, Case{"System.Boolean", "yes", false},
          Case{"System.Single", "1.5", true}, Case{"System.Double", "-2.25", true},
          Case{"System.Int32", "1.5", false}, Case{"System.Int32", "abc", false},
          Case{"System.Int32", "2147483648", false}, Case{"System.DateTime", "2026-12-18 01:09:16", true},
          Case{"System.Int64", "5", false}}) {
        const auto parsed = CheatMethodInvokeInfo::ParseArgument({c.type, c.value});
        EXPECT_EQ(parsed.has_value(), c.parses) << c.type << " " << c.value;
    }
    // Parsing yields a std::any, left empty on failure. The any_cast throws unless the held type
    // is exactly bool, so this checks the type as well as the value.
    EXPECT_TRUE(std::any_cast<bool>(CheatMethodInvokeInfo::ParseArgument({"System.Boolean", "TRUE"})));
    // Written and read back, a value keeps its type and text.
    const auto written = CheatMethodInvokeInfo::WriteArgument(std::any(1.5f));
    // A value that came back as a double would make the cast throw. 1.5 has an exact binary form,
    // so comparing for equality is reliable.
    EXPECT_EQ(std::any_cast<float>(CheatMethodInvokeInfo::ParseArgument(written)), 1.5f);
}

TEST_F(CheatRegistryTest, ArgumentsThatDoNotFitCallNothingAndLog) {
    const std::string cls = Tests::TestCheatsDefinition::ClassGuid;
    const std::string fn = Tests::TestCheatsDefinition::DoSomethingWithParametersAGuid;
    using P = CheatMethodInvokeInfo::ParameterInfo;
    // The target cheat takes an Int32 and then a String. In the third row "5" would parse as an
    // integer, but the declared type name must match as well.
    const std::vector<std::vector<P>> bad = {
        {{"System.Int32", "5"}},                                                  // too few
        {{"System.Int32", "5"}, {"System.String", "x"}, {"System.String", "y"}},  // too many
        {{"System.String", "5"}, {"System.String", "x"}},                         // wrong type
        {{"System.Int32", "abc"}, {"System.String", "x"}},                        // does not parse
        {{"System.Int32", "1.5"}, {"System.String", "x"}},
    };
    for (const auto& parameters : bad) {
        // Cleared every round, so the error expected below belongs to this row and not to an
        // earlier one.
        ClearLog();
        CheatMethodInvokeInfo info;
        info.classGUID = cls;
        info.methodGUID = fn;
        // Fields are filled directly because the constructor derives type and text from real
        // values, and so could not produce "abc" labelled as System.Int32.
        info.parameters = parameters;
        EXPECT_FALSE(CheatMethodInvoker::Invoke(info));
        ExpectNoLog("AAA with parameters");
        ExpectLog("did not run", engine::LogType::Error);
    }
}

TEST_F(CheatRegistryTest, UnknownGuidsDoNothingAndTheGuidConstructorNamesWhatIsMissing) {
    ClearLog();
    CheatMethodInvokeInfo unknownClass("00000000-0000-0000-0000-000000000000",
                                       "8416BA85-7998-49ED-A2A2-C4D50A981F28", {});
    // The class is found this time and only the method is unknown, which takes the lookup one step
    // further than the request above.
    CheatMethodInvokeInfo unknownMethod(Tests::TestCheatsDefinition::ClassGuid,
                                        "00000000-0000-0000-0000-000000000000", {});
    EXPECT_FALSE(CheatMethodInvoker::Invoke(unknownClass));
    EXPECT_FALSE(CheatMethodInvoker::Invoke(unknownMethod));
    // Unlike arguments that do not fit, an unknown guid is refused silently.
    EXPECT_TRUE(LogLines().empty());

    try {
        CheatMethodInfo info(Tests::TestCheatsDefinition::ClassGuid, "nope", false);
        // Reached only if the constructor does not throw; without it a missing exception would let
        // the test pass.
        FAIL() << "no error";
    } catch (const engine::ArgumentException& e) {
        // The message shows the class by name, since its guid was resolved, and the method by the
        // guid that was not found.
        EXPECT_STREQ(e.what(),
                     "There's no Cheat Method in the class TestCheatsDefinition with the GUID nope");
    }
    EXPECT_THROW(CheatMethodInfo("nope", "nope", false), engine::ArgumentException);
    // Lookup through this constructor ignores case too: both guids are listed in upper case.
    const CheatMethodInfo found("9d99a232-12d2-4e5c-b411-698e98a24ce7",
                                "c6189084-7bd0-4e3c-9fcc-7b7e8b67e6c4", true);
    EXPECT_EQ(found.MethodName(), "OpenCheatsPopup");
}

TEST_F(CheatRegistryTest, AFailingCheatIsReportedAndTheGameGoesOn) {
    ReflectedClass throwing{"Game.ThrowingCheats",
                            "ThrowingCheats",
                            {kCheatDefinitionName},
                            false,
                            {CheatClassAttribute{"22222222-0000-0000-0000-000000000001", "throws"}},
                            {}};
    // The leading plus turns the lambda into a plain function pointer, the same kind of argument
    // as &Counted in the other registrations.
    throwing.methods.push_back(
        MethodRegistry::Static("Boom", +[] { throw engine::InvalidOperationException("boom"); }, {},
                               {CheatMethodAttribute{"b1", "", false}}));
    CheatSystemUtility::RegisterCheatClass(throwing);
    // The exception stops inside Invoke, which returns false and logs the method name with the
    // exception's message. "B1" still finds "b1", so case is ignored even for ids that are not
    // real guids.
    EXPECT_FALSE(
        CheatMethodInvoker::Invoke(CheatMethodInvokeInfo("22222222-0000-0000-0000-000000000001", "B1", {})));
    ExpectLog("Boom failed: boom", engine::LogType::Error);
}

}  // namespace
