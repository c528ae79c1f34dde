/*
 * Drives a text field both through simulated input and through its setters, and checks the stored
 * text, the shown label, the hint and the two events. The fixture wires one field to a label and a
 * hint and collects event texts in two lists, which the tests compare with what they expect. Typed
 * text passes through focus and the event system, while text set from code goes straight to the
 * field.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/testing/InputHelpers.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

namespace uitest {
namespace {

using engine::input::Input;
using engine::testing::TypeInto;

class InputFieldTest : public UiTestScene {
protected:
    void SetUp() override {
        UiTestScene::SetUp();
        field = Place<InputField>("Name", canvas->transform(), 100, 100, 600, 100);
        label = GameObject::Create("Label", field->transform())->AddComponent<Text>();
        hint = GameObject::Create("Hint", field->transform())->AddComponent<Text>();
        field->SetTextComponent(label);
        field->SetPlaceholder(hint);
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    }
    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingThroughTheEventSystemEditsAndEndsOnReturn) {
    EXPECT_TRUE(hint->enabled());
    // The backspace removes the second "a", so "Rosa" becomes "Ros" before "ie" is added. The true
    // argument ends the edit with Return, hence the single entry in ended.
    EXPECT_TRUE(TypeInto(field, "Rosa\bie", true));
    EXPECT_EQ(field->text(), "Rosie");
    EXPECT_EQ(label->text(), "Rosie");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(ended, (std::vector<std::string>{"Rosie"}));
    EXPECT_FALSE(field->isFocused());
    // Typing without focus goes nowhere.
    Input::FeedText("x");
    Step();
    EXPECT_EQ(field->text(), "Rosie");
}

TEST_F(InputFieldTest, ContentTypesAndTheLimitFilterWhatIsTyped) {
    // A limit of 0 means no limit. Rejected characters are dropped and typing goes on: "3.1.4x"
    // loses its second point and the "x", leaving "3.14".
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    } cases[] = {
        {InputField::ContentType::Standard, 0, "Ñandú farm!", "Ñandú farm!"},
        {InputField::ContentType::IntegerNumber, 0, "-12a-3", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "3.1.4x", "3.14"},
        {InputField::ContentType::Pin, 4, "12345", "1234"},
        {InputField::ContentType::Alphanumeric, 0, "ab c_9", "abc9"},
        {InputField::ContentType::Name, 0, "  anna  maría", "Anna María"},
        {InputField::ContentType::Standard, 3, "ñañaña", "ñañ"},  // characters, not bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        // The field is shared by the cases, so text left from the last one would be added to.
        field->SetText("");
        TypeInto(field, c.typed);
        EXPECT_EQ(field->text(), c.expected);
        engine::testing::TapScreen({1000, 1800});  // elsewhere: ends the edit
        EXPECT_FALSE(field->isFocused());
    }
}

TEST_F(InputFieldTest, SettingTextFromCodeFollowsTheSameRules) {
    field->SetContentType(InputField::ContentType::Password);
    field->SetCharacterLimit(5);
    field->SetText("secret-word");
    // The limit of 5 also cuts text set from code, and the event carries the cut text.
    EXPECT_EQ(field->text(), "secre");
    EXPECT_EQ(label->text(), "*****");
    EXPECT_EQ(changes, (std::vector<std::string>{"secre"}));
    field->SetText("secre");
    field->SetTextWithoutNotify("abc");
    EXPECT_EQ(changes.size(), 1u) << "no change, and a silent change, tell nobody";
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, ALockedFieldCannotBeFocused) {
    field->SetInteractable(false);
    TypeInto(field, "abc");
    EXPECT_EQ(field->text(), "");
    // Unlocked again so that read-only alone has to stop the second attempt.
    field->SetInteractable(true);
    field->SetReadOnly(true);
    TypeInto(field, "abc");
    EXPECT_EQ(field->text(), "");
}

}  // namespace
}  // namespace uitest
