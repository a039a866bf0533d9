// The bundled battle window's template: every widget the module wires finds what it refers to, and the
// indicator has an element template with a tint material for each of its marks.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/StandInComponents.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/MiniMap.h"
#include "presentation/ModelComponents.h"
#include "presentation/SkillJoystick.h"
#include "support/SourcePaths.h"
#include "uikit/UiKitComponents.h"

namespace {

using Engine::GameObject;

// Loads the battle window's JSON from the content folder, instantiates it anew for each test and
// checks the references between its widgets as they come out of the template. SetUp registers the
// component types first, because the template can only build types that are known by then. The
// tests run no frame, so they see the state as authored, before an update could change it.
class BattleWindowTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::StandInComponents::Register();
        UiKit::UiKitComponents::Register();
        GameDll::RegisterModelComponents();
        std::ifstream in(TestSupport::ContentDir() / "ui/battle_wnd.json");
        std::stringstream text;
        text << in.rdbuf();
        // Capturing starts before the parse, so errors from parsing and from instantiating both
        // count.
        Engine::LogCapture log;
        const auto windowTemplate = Engine::ObjectTemplate::Parse("battle_wnd", text.str());
        ASSERT_NE(windowTemplate, nullptr);
        window = windowTemplate->Instantiate(nullptr);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error, ""), 0) << "the template builds without errors";
    }
    void TearDown() override { runtime.Shutdown(); }
    // Null means either that no object lies at the path, counted from the window's root, or that
    // it has no such component. Callers assert on the result before they dereference it.
    template <class T>
    T* At(const char* path) const {
        Engine::Transform* found = window->transform()->Find(path);
        return found != nullptr ? found->gameObject()->GetComponent<T>() : nullptr;
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    GameObject* window = nullptr;
};

// A reference that the template fails to resolve reads as null through Get(), so the targets are
// asserted before they are dereferenced.
TEST_F(BattleWindowTemplateTest, TheMinimapCooldownsMoneyAndStickFindWhatTheyReferTo) {
    auto* map = At<ZEL::MiniMap>("MiniMap");
    ASSERT_NE(map, nullptr);
    for (const auto* icon : {&map->m_HeroTemplate, &map->m_MonsterTemplate, &map->m_TowerTemplate,
                             &map->m_WellTemplate, &map->m_CampTemplate}) {
        ASSERT_NE(icon->Get(), nullptr);
        EXPECT_FALSE(icon->Get()->activeSelf()) << "an icon template waits hidden";
    }
    ASSERT_NE(map->m_MainWell.Get(), nullptr);
    EXPECT_TRUE(map->m_MainWell->activeSelf());
    ASSERT_NE(map->m_lbPos.Get(), nullptr);
    ASSERT_NE(map->m_rtPos.Get(), nullptr);
    // m_lbPos must lie left of and below m_rtPos, so that the span between them is positive on
    // both axes.
    EXPECT_LT(map->m_lbPos->position().x, map->m_rtPos->position().x);
    EXPECT_LT(map->m_lbPos->position().y, map->m_rtPos->position().y);

    for (const int32_t slot : {1, 2}) {
        auto* cooldown = At<ZEL::SkillCDCtrl>(slot == 1 ? "skill1" : "skill2");
        ASSERT_NE(cooldown, nullptr);
        EXPECT_EQ(cooldown->m_Slot, slot);
        EXPECT_NE(cooldown->m_NumberTxt.Get(), nullptr);
        EXPECT_NE(cooldown->m_Image.Get(), nullptr);
    }
    auto* money = At<ChessMoneyCtrl>("Money");
    ASSERT_NE(money, nullptr);
    EXPECT_NE(money->m_Text.Get(), nullptr);
    EXPECT_EQ(money->m_TextFormat, "{0}");

    auto* stick = At<GameDll::SkillJoystick>("SkillStick");
    ASSERT_NE(stick, nullptr);
    // Compared by identity: the inner circle has to be the child below the outer one, not just
    // some object of that name.
    EXPECT_EQ(stick->m_outerCircle.Get(), window->transform()->Find("SkillStick/outer"));
    EXPECT_EQ(stick->m_innerCircle.Get(), window->transform()->Find("SkillStick/outer/inner"));
    EXPECT_NE(stick->m_Image.Get(), nullptr);
    EXPECT_FLOAT_EQ(stick->m_outerCircleRadius, 100.0f);
    EXPECT_EQ(stick->m_SkillIndicator.Get(), At<GameDll::SkillIndicator>("SkillIndicator"));
}

// The order of the list matters: the name is checked index by index, so a reordered template fails
// even with the same seven marks.
TEST_F(BattleWindowTemplateTest, TheIndicatorHasATintedTemplateForEachOfItsSevenMarks) {
    auto* indicator = At<GameDll::SkillIndicator>("SkillIndicator");
    ASSERT_NE(indicator, nullptr);
    // The loop reads indexes 0 to 6, so a different size has to stop the test here.
    ASSERT_EQ(indicator->m_allIndicatorElementTrans.size(), 7u);
    const char* names[] = {"outer_circle", "inner_circle", "rectangle", "sector30",
                           "sector60",     "sector90",     "sector120"};
    for (size_t i = 0; i < 7; ++i) {
        Engine::Transform* element = indicator->m_allIndicatorElementTrans[i].Get();
        ASSERT_NE(element, nullptr) << names[i];
        EXPECT_EQ(element->gameObject()->name(), names[i]);
        EXPECT_FALSE(element->gameObject()->activeSelf());
        auto* renderer = element->gameObject()->GetComponent<Engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << names[i];
        ASSERT_NE(renderer->material(), nullptr) << names[i];
        EXPECT_EQ(renderer->material()->GetColor("_TintColor"), indicator->m_BlueColor) << names[i];
    }
    // The elements start out blue; a red equal to it would make the two tints indistinguishable.
    EXPECT_NE(indicator->m_RedColor, indicator->m_BlueColor);
    EXPECT_FLOAT_EQ(indicator->m_OuterRadius, 6.0f);
}

}  // namespace
