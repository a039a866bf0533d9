/*
 * Checks a text widget that can fetch its text by language id through a hook shared by the whole
 * class, and can switch between a normal and a gray colour. The hook is static, so a test that
 * needs one installs it first, and the fixture removes it afterwards. Most checks call the widget
 * directly and run no frame.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "uikit/ZUIText.h"

using UiKit::TextInputType;
using UiKit::ZUIText;

namespace {

class ZUITextTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The hook belongs to the class and would otherwise stay for the next test, including the
        // one that expects none.
        ZUIText::OnSetTextLanguageCall = nullptr;
        runtime.Shutdown();
    }
    ZUIText* MakeText() { return Engine::GameObject::Create("label")->AddComponent<ZUIText>(); }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

TEST_F(ZUITextTest, WithoutAHookTheTextStays) {
    ZUIText* text = MakeText();
    text->SetText("authored");
    text->SetTextByLanId("id");
    EXPECT_EQ(text->text(), "authored");
}

TEST_F(ZUITextTest, HookResultWithLineBreaksAndNullText) {
    ZUIText::OnSetTextLanguageCall = [](const std::string& id) -> std::optional<std::string> {
        if (id == "missing")
            return std::nullopt;
        // The result holds a backslash and the letter n, not a line break. It becomes a real one
        // only when CheckAndReplaceMultiLine is set.
        return "a\\nb";
    };
    ZUIText* text = MakeText();
    text->SetTextByLanId("k");
    EXPECT_EQ(text->text(), "a\\nb");
    text->CheckAndReplaceMultiLine = true;
    text->SetTextByLanId("k");
    EXPECT_EQ(text->text(), "a\nb");
    text->SetTextByLanId("missing");
    // A hook that finds nothing gives the fixed text "NullText", unlike a missing hook, which
    // leaves the old text alone.
    EXPECT_EQ(text->text(), "NullText");
}

TEST_F(ZUITextTest, OnlyIdWidgetsFollowALanguageChange) {
    ZUIText::OnSetTextLanguageCall = [](const std::string& id) -> std::optional<std::string> {
        return "T:" + id;
    };
    ZUIText* byId = MakeText();
    byId->InputType = TextInputType::ID;
    byId->LanguageId = "hello";
    ZUIText* plain = MakeText();
    plain->InputType = TextInputType::String;
    // The id is set here too, so the input type alone decides that this widget keeps its text.
    plain->LanguageId = "hello";
    plain->SetText("fixed");
    byId->OnChangeLanguage();
    plain->OnChangeLanguage();
    EXPECT_EQ(byId->text(), "T:hello");
    EXPECT_EQ(plain->text(), "fixed");
}

TEST_F(ZUITextTest, GraySwitchesBetweenTheTwoColours) {
    ZUIText* text = MakeText();
    text->DesignerColor = Engine::Color::red();
    text->GrayColor = Engine::Color::black();
    text->SetGray(true);
    EXPECT_EQ(text->color, Engine::Color::black());
    text->SetGray(false);
    EXPECT_EQ(text->color, Engine::Color::red());
}

}  // namespace

namespace {

TEST_F(ZUITextTest, AuthoredColoursAreReadAndGrayUsesThem) {
    ZUIText* text = MakeText();
    // The authored colour is green and differs from DesignerColor, which is red. Reading the data
    // leaves green in place, but switching gray on and off ends at red: the colour from before is
    // not remembered.
    text->Deserialize(nlohmann::json::parse(
        R"({"text": "hi", "color": [0, 1, 0, 1], "DesignerColor": [1, 0, 0, 1], "GrayColor": [0.5, 0.5, 0.5, 1]})"));
    EXPECT_EQ(text->text(), "hi");
    EXPECT_EQ(text->color, Engine::Color(0, 1, 0, 1));
    text->SetGray(true);
    EXPECT_EQ(text->color, Engine::Color(0.5f, 0.5f, 0.5f, 1));
    text->SetGray(false);
    EXPECT_EQ(text->color, Engine::Color::red());
}

}  // namespace
