/*
 * Checks a promo code field that recognises secrets and cheat codes itself and shows replies
 * arriving through the static NetState events. The test puts codes in the field or invokes those
 * events directly, then reads the answer back from the same input field. The events outlive the
 * field, so it has to unsubscribe when destroyed.
 */
#include <gtest/gtest.h>

#include "engine/runtime/GameObject.h"
#include "engine/services/AnalyticsLog.h"
#include "engine/testing/EngineTest.h"
#include "qa/codes/NimboNetInputField.h"
#include "qa/codes/QaSettings.h"

namespace {

using namespace DuvorOvudoreva::Cheats;
using Corvane::NetPromo::NetState;

class NimboNetInputFieldTest : public engine::testing::EngineTest {
protected:
    NimboNetInputField* Field() {
        auto* object = engine::GameObject::Create("PromoField");
        // The text is set before NimboNetInputField is added, so the field has something to clear
        // when it becomes enabled.
        object->AddComponent<engine::ui::InputField>()->SetText("left over");
        auto* field = object->AddComponent<NimboNetInputField>();
        field->secretKeys = {SecretPassword{"OpenSesame", 1, 2, {3}, "yes"}};
        return field;
    }
};

TEST_F(NimboNetInputFieldTest, SecretsCheatsAndRepliesShowTheirTexts) {
    engine::GameObject::Create("Net")->AddComponent<Corvane::NetPromo::NimboNetActions>();
    auto* field = Field();
    EXPECT_EQ(field->inputField()->text(), "") << "cleared when enabled";
    // The secret is stored as "OpenSesame", so this match shows that letter case is ignored.
    EXPECT_TRUE(field->IsGameSecret("opensesame"));
    EXPECT_TRUE(field->IsCheat(QaSettings::GiveAllCode()));
    EXPECT_FALSE(field->IsCheat("revadadud"));

    field->inputField()->SetText(QaSettings::NetInputCheats()[3]);
    field->CallPromoCode();
    EXPECT_EQ(field->inputField()->text(), "Cheater cheater!");

    Corvane::NetPromo::Reward reward;
    reward.game = "Sunny Acre";
    reward.reply = "Thanks";
    NetState::SuccesfullPromoEvent.Invoke(reward);
    EXPECT_EQ(field->inputField()->text(), "Wrong game!") << "this build accepts another game's rewards only";
    ExpectLog("Reward: Sunny Acre");
    reward.game = field->acceptedGame;
    NetState::SuccesfullPromoEvent.Invoke(reward);
    EXPECT_EQ(field->inputField()->text(), "Thanks");

    NetState::FailedPromoEvent.Invoke("boom");
    EXPECT_EQ(field->inputField()->text(), "u.u");
    EXPECT_TRUE(field->Shaking());
    // The shake ends by itself within 0.6 seconds.
    RunFor(0.6f);
    EXPECT_FALSE(field->Shaking());

    // Destroyed, the field leaves the claim events.
    engine::Object::DestroyImmediate(field->gameObject());
    EXPECT_FALSE(NetState::SuccesfullPromoEvent.HasHandlers());
}

}  // namespace
