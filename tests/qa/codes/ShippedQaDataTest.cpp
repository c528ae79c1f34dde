/*
 * Pins the QA settings and cheat registrations as they ship, with no test overrides. The first
 * half expects the tools off and their lists and host empty, while the codes themselves are
 * present and differ; the second half fixes the net-input cheats and the registered cheat methods.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/EngineTest.h"
#include "qa/cheats/CheatSystemUtility.h"
#include "qa/codes/QaSettings.h"

namespace {

using namespace DuvorOvudoreva::Cheats;

using ShippedQaDataTest = engine::testing::EngineTest;

TEST_F(ShippedQaDataTest, APlayersBuildCarriesNoQaToolsAndDistinctCodes) {
    EXPECT_FALSE(QaSettings::Enabled());
    EXPECT_TRUE(QaSettings::LocalCodes().empty());
    EXPECT_TRUE(QaSettings::RedeemAllowList().empty());
    EXPECT_TRUE(QaSettings::Url("/api/survey/public/Redeem").empty()) << "no QA host";
    EXPECT_EQ(QaSettings::GateKey(), "ñturnipgate");

    std::vector<std::string> codes = {QaSettings::GiveAllCode(), QaSettings::RegisterCode(),
                                      QaSettings::CheatsMenuCode(), QaSettings::PointerCode(),
                                      QaSettings::PointerCrossCode()};
    // A set drops duplicates, so equal sizes prove that no two codes match.
    EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
    for (const auto& code : codes) EXPECT_FALSE(code.empty());
    const auto netCheats = QaSettings::NetInputCheats();
    ASSERT_EQ(netCheats.size(), 6u);
    EXPECT_EQ(std::set<std::string>(netCheats.begin(), netCheats.end()).size(), 6u);
    EXPECT_EQ(netCheats[0], QaSettings::GiveAllCode());
    for (const auto& code : netCheats) {
        // The size is in bytes, not letters: a ñ in UTF-8 counts as two towards the limits of 10
        // and 19.
        EXPECT_GE(code.size(), 10u) << code;
        EXPECT_LE(code.size(), 19u) << code;
    }

    std::vector<std::string> cheats;
    for (const auto& entry : CheatMethodInvoker::GetAllCheatMethods())
        cheats.push_back(entry.ClassGUID() + "/" + entry.MethodGUID() + " " + entry.MethodName());
    // Vector equality also compares order, so adding, renaming or reordering a cheat method fails
    // here. The last two literals join into one entry, making four in all.
    EXPECT_EQ(cheats,
              (std::vector<std::string>{
                  "9D99A232-12D2-4E5C-B411-698E98A24CE7/C6189084-7BD0-4E3C-9FCC-7B7E8B67E6C4 OpenCheatsPopup",
                  "F95DD097-01B6-49FE-9173-C8303DAE263C/8416BA85-7998-49ED-A2A2-C4D50A981F28 DoSomethingA",
                  "F95DD097-01B6-49FE-9173-C8303DAE263C/FF902D69-69D3-4F5C-A259-EF62DD380F1A DoSomethingB",
                  "F95DD097-01B6-49FE-9173-C8303DAE263C/224A15E3-1B11-46D4-A023-470ACC06A238 "
                  "DoSomethingWithParametersA",
              }));
}

}  // namespace
