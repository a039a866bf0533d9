// The skill stick's operations as the module calls them: each runs its patched slot, and unpatched they
// reach the stick.
#include <gtest/gtest.h>
#include <lua.h>

#include <string>
#include <vector>

#include "app/bindings/SkillAimBindings.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/hotfix/SlotRegistry.h"
#include "app/hotfix/VariantConvert.h"
#include "app/script/LuaBinding.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "app/tool/SceneFixture.h"
#include "platform/core/Debug.h"
#include "presentation/SkillIndicatorBinding.h"
#include "presentation/SkillJoystick.h"

namespace {

using GameDll::SkillJoystick;

// Checks that calls to the skill stick go through hot-fix slots, whether they start in Lua or in
// C++. A test either puts a recording handler in each slot and compares the recorded lines, or
// leaves the slots empty and looks at the stick's own effects and errors. Each slot name is built
// at compile time from the class, the member's type and its name. The slot registry is shared by
// the whole process, so the slots are cleared after each test.
constexpr auto kShowSlot =
    HotFix::SlotNameFor<SkillJoystick, decltype(&SkillJoystick::ShowStick), "ShowStick">;
constexpr auto kDragSlot = HotFix::SlotNameFor<SkillJoystick, decltype(&SkillJoystick::OnDrag), "OnDrag">;
constexpr auto kEndSlot =
    HotFix::SlotNameFor<SkillJoystick, decltype(&SkillJoystick::OnDragEnd), "OnDragEnd">;
constexpr auto kInitSlot = HotFix::SlotNameFor<SkillJoystick, decltype(&SkillJoystick::Init), "Init">;
constexpr auto kUninitSlot = HotFix::SlotNameFor<SkillJoystick, decltype(&SkillJoystick::Uninit), "Uninit">;

// Turns an argument into text for the recorded lines, calling itself for nested lists. Doubles go
// through std::to_string and so carry six decimals, 6.5 giving "6.500000". Kinds not tested for,
// null and strings among them, give "?".
std::string Text(const Variant& value) {
    if (value.IsBool())
        return value.AsBool() ? "true" : "false";
    if (value.IsInt())
        return std::to_string(value.AsInt());
    if (value.IsDouble())
        return std::to_string(value.AsDouble());
    if (value.IsArray()) {
        std::string list = "{";
        for (const Variant& element : value.AsArray()) {
            // The list starts as "{", so a length above 1 means an element has already been added
            // and a comma is due.
            if (list.size() > 1)
                list += ',';
            list += Text(element);
        }
        return list + "}";
    }
    return "?";
}

// Holds one stick, reachable from C++ as a pointer and from Lua as the global stick, and the lines
// its patched slots recorded.
class SkillAimBindingsTest : public AppTest::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SkillAimBindings::Register(domain);
        stick = Make("stick")->AddComponent<SkillJoystick>();
        // PushVariant leaves the component on the Lua stack, and lua_setglobal pops it again, so
        // the stack ends balanced.
        Script::PushVariant(domain.State(), HotFix::ToVariant(stick));
        lua_setglobal(domain.State(), "stick");
    }
    void TearDown() override {
        // The handlers capture this fixture, so they must be gone before it is destroyed. Slots
        // that a test never filled are cleared as well.
        for (std::string_view slot : std::initializer_list<std::string_view>{
                 kShowSlot.View(), kDragSlot.View(), kEndSlot.View(), kInitSlot.View(), kUninitSlot.View()})
            HotFix::SlotRegistry::Clear(slot);
        SceneFixture::TearDown();
    }
    /// Records each call of the slot as its name and its arguments.
    void Record(std::string_view slot, const char* name) {
        // A failed ASSERT leaves only this function, not the test that called it. The handler
        // keeps the name as a bare pointer, so callers pass string literals.
        ASSERT_TRUE(
            HotFix::SlotRegistry::Set(slot, [this, name](const Variant& self, const VariantArray& args) {
                std::string line = name;
                // Tells only null from non-null: any object would be written as " stick".
                line += self.IsNull() ? " nil" : " stick";
                for (const Variant& arg : args) {
                    line += ' ';
                    line += Text(arg);
                }
                calls.push_back(line);
                // The patched methods have no result that the tests read, so the handler answers
                // null.
                return Variant{};
            }));
    }
    std::string Lua(const std::string& chunk) { return TestSupport::EvaluateLua(domain, chunk); }

    Script::LuaDomain domain;
    SkillJoystick* stick = nullptr;
    std::vector<std::string> calls;
};

TEST_F(SkillAimBindingsTest, EveryOperationRunsItsPatchedSlot) {
    Record(kShowSlot.View(), "show");
    Record(kDragSlot.View(), "drag");
    Record(kEndSlot.View(), "end");
    Record(kInitSlot.View(), "init");
    Record(kUninitSlot.View(), "uninit");
    // Called directly in C++, this still lands in the slot, so the patch covers native callers as
    // well as the module.
    stick->ShowStick(4, 0, {1, 2, 3}, {GameDll::IndicatorType::OuterCircle_InnerCircle, 2, 6.5f});
    Lua("GameDll.SkillJoystick.Init(stick) GameDll.SkillJoystick.OnDrag(stick, {10, 20}) "
        "GameDll.SkillJoystick.OnDragEnd(stick, 2, true) GameDll.SkillJoystick.Uninit(stick)");
    // Stops the test here if a call is missing, because the lines below index calls up to 4.
    ASSERT_EQ(calls.size(), 5u);
    // The indicator data crosses as a nested list: the enum as its integer 3, the angle as an
    // integer and the radius as a double.
    EXPECT_EQ(calls[0], "show stick 4 0 {1.000000,2.000000,3.000000} {3,2,6.500000}");
    EXPECT_EQ(calls[1], "init stick");
    EXPECT_EQ(calls[2], "drag stick {10.000000,20.000000}");
    EXPECT_EQ(calls[3], "end stick 2 true");
    EXPECT_EQ(calls[4], "uninit stick");
    // The handler ran in place of ShowStick's own body, so no aim was started.
    EXPECT_FALSE(stick->IsAiming());
}

TEST_F(SkillAimBindingsTest, UnpatchedTheyReachTheStick) {
    const auto& cast = GameDll::GRenderEvent->OnSkillCastFinish;
    // Counts the real listeners of the cast-finish event, leaving out the no-op placeholder that
    // may sit among its handlers.
    const auto listeners = [&cast] {
        std::size_t count = 0;
        for (const auto& handler : cast.Handlers()) count += handler != cast.Noop() ? 1 : 0;
        return count;
    };
    // Taken as a baseline because other listeners may already be attached.
    const std::size_t before = listeners();
    // A second Init must not subscribe again: two calls add one listener, and the single Uninit
    // below removes it.
    Lua("GameDll.SkillJoystick.Init(stick) GameDll.SkillJoystick.Init(stick)");
    EXPECT_EQ(listeners(), before + 1);
    Lua("GameDll.SkillJoystick.Uninit(stick)");
    EXPECT_EQ(listeners(), before);
    Engine::LogCapture log;
    // The two nil arguments stand where the caster is expected, and unpatched the call reports
    // that instead of starting an aim.
    Lua("GameDll.SkillJoystick.ShowStick(stick, nil, nil, {0, 0, 0}, {1, 0, 6})");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "GameDll.SkillJoystick.ShowStick: the caster is required"));
    // Without a component there is no stick to act on, so the call logs an error under its own
    // name.
    Lua("GameDll.SkillJoystick.OnDrag(nil, {1, 1})");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "GameDll.SkillJoystick.OnDrag: the component is required"));
    Lua("GameDll.SkillJoystick.OnDragEnd(stick, 0, false)");  // no aim running: nothing
    EXPECT_FALSE(stick->IsAiming());
}

TEST(SkillIndicatorDataBinding, CrossesAsTypeAngleRadius) {
    const GameDll::SkillIndicatorData data{GameDll::IndicatorType::OuterCircle_InnerSector, 90, 7.5f};
    const auto back = HotFix::FromVariant<GameDll::SkillIndicatorData>(HotFix::ToVariant(data));
    EXPECT_EQ(back.indicatorType, data.indicatorType);
    EXPECT_EQ(back.indcatorAngle, 90);
    EXPECT_FLOAT_EQ(back.indcatorRadius, 7.5f);
    // A null value converts to the default data, with type OuterCircle and radius 0, rather than
    // failing.
    const auto empty = HotFix::FromVariant<GameDll::SkillIndicatorData>(Variant{});
    EXPECT_EQ(empty.indicatorType, GameDll::IndicatorType::OuterCircle);
    EXPECT_EQ(empty.indcatorRadius, 0.0f);
}

}  // namespace
