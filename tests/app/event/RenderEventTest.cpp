/*
 * Tests a table of event fields, each holding an ordered list of handlers that a raise calls in
 * turn. A field nobody has touched holds a shared no-op, which comes back whenever the list would
 * become empty, so raising needs no check. Handlers are matched by identity: code that wants to
 * detach must keep the handler it added. The table in use is reached through a process-wide
 * pointer that can be replaced, so tests that swap it put the old one back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/event/RenderEvent.h"
#include "app/facade/RenderAPI.h"

using GameDll::RenderEvent;

namespace {

using IntField = RenderEvent::Callback<void(int32_t)>;

TEST(RenderEvent, AnUntouchedTableDoesNothingAndNoticesAnswerEmpty) {
    RenderEvent table;
    table.OnNetStateChanged.Raise(2);
    table.OnPickItem.Raise(1, 2, 3, 4);
    table.AddMiniMap.Raise(nullptr);
    table.OnLoadingProChanged.Raise(0.5f, "info");
    EXPECT_EQ(table.OnCallFunction.Raise("BattleManagerInited", ""), "");
    // The one handler in an untouched field is its no-op.
    EXPECT_EQ(table.OnHeroDead.Handlers().size(), 1u);
}

TEST(RenderEvent, EveryTableSharesTheSameNoOpPerField) {
    RenderEvent first;
    RenderEvent second;
    // The handlers themselves are compared, so two tables must hold the very same no-op and not
    // merely equal ones.
    EXPECT_EQ(first.OnHeroDead.Handlers().front(), second.OnHeroDead.Handlers().front());
    EXPECT_EQ(first.OnCallFunction.Handlers().front(), second.OnCallFunction.Handlers().front());
    EXPECT_EQ(first.OnThreeOneChange.Noop(), RenderAPI::GRenderEvent->OnThreeOneChange.Noop());
    // Fields of the same signature still have their own no-op.
    EXPECT_NE(first.OnHeroDead.Noop(), first.OnLevelUp.Noop());
}

TEST(RenderEvent, HandlersRunInOrderAndTheLastResultIsTheRaisesResult) {
    RenderEvent table;
    std::vector<std::string> calls;
    table.OnCallFunction.AddFunction([&](const std::string& func, const std::string&) {
        calls.push_back("a:" + func);
        return std::string("first");
    });
    table.OnCallFunction.AddFunction([&](const std::string& func, const std::string&) {
        calls.push_back("b:" + func);
        return std::string("second");
    });
    // Both handlers run, but only the last one's text is returned; the first result is dropped.
    EXPECT_EQ(table.OnCallFunction.Raise("BattleDestroy", ""), "second");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:BattleDestroy", "b:BattleDestroy"}));
}

// Add, remove and set on one field, checked by what a raise reaches.
struct FieldCase {
    // This also becomes part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // A plain function pointer cannot capture anything, so the field and both handlers are passed
    // in.
    void (*edit)(IntField& field, const IntField::Handler& a, const IntField::Handler& b);
    std::vector<int> expectedCalls;  // which handlers run, in order (1 = a, 2 = b)
};

// GoogleTest finds this function by its argument type and uses it to show the parameter, in place
// of a dump of its bytes.
void PrintTo(const FieldCase& c, std::ostream* out) {
    *out << c.name;
}

class FieldEdits : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldEdits, ReachTheExpectedHandlers) {
    RenderEvent table;
    std::vector<int> calls;
    const auto a = IntField::MakeHandler([&](int32_t) { calls.push_back(1); });
    const auto b = IntField::MakeHandler([&](int32_t) { calls.push_back(2); });
    GetParam().edit(table.OnHeroDead, a, b);
    table.OnHeroDead.Raise(9);
    EXPECT_EQ(calls, GetParam().expectedCalls);
    // Whatever the edit did, at least the no-op must remain.
    ASSERT_FALSE(table.OnHeroDead.Handlers().empty());
}

INSTANTIATE_TEST_SUITE_P(
    RenderEvent, FieldEdits,
    ::testing::Values(FieldCase{"AddedTwiceRunsTwice",
                                [](IntField& f, const IntField::Handler& a, const IntField::Handler&) {
                                    // Adding does not look for duplicates, so the handler is
                                    // listed twice and called twice.
                                    f.Add(a);
                                    f.Add(a);
                                },
                                {1, 1}},
                      FieldCase{"RemovingANeverAddedHandlerChangesNothing",
                                [](IntField& f, const IntField::Handler& a, const IntField::Handler& b) {
                                    f.Add(a);
                                    f.Remove(b);
                                },
                                {1}},
                      FieldCase{"RemoveTakesTheMostRecentEqualHandler",
                                [](IntField& f, const IntField::Handler& a, const IntField::Handler& b) {
                                    f.Add(a);
                                    f.Add(b);
                                    f.Add(a);
                                    // The list is a, b, a, and removing the last a leaves a, b.
                                    // Removing the first would give the calls 2, 1.
                                    f.Remove(a);
                                },
                                {1, 2}},
                      FieldCase{"SetDiscardsWhatTheFieldHeld",
                                [](IntField& f, const IntField::Handler& a, const IntField::Handler& b) {
                                    f.Add(a);
                                    f.Set(b);
                                },
                                {2}},
                      FieldCase{"SetEmptyPutsTheNoOpBack",
                                [](IntField& f, const IntField::Handler& a, const IntField::Handler&) {
                                    f.Add(a);
                                    // An empty list is not stored as such; the field falls back to
                                    // its no-op alone.
                                    f.Set(IntField::HandlerList{});
                                    EXPECT_EQ(f.Handlers(), IntField::HandlerList{f.Noop()});
                                },
                                {}},
                      FieldCase{"RemovingEverythingPutsTheNoOpBack",
                                [](IntField& f, const IntField::Handler& a, const IntField::Handler&) {
                                    f.Set(a);
                                    f.Remove(a);
                                    EXPECT_EQ(f.Handlers(), IntField::HandlerList{f.Noop()});
                                },
                                {}},
                      FieldCase{"NullHandlersAreIgnored",
                                [](IntField& f, const IntField::Handler& a, const IntField::Handler&) {
                                    f.Add(nullptr);
                                    f.Add(a);
                                    // The null entry is dropped and a is kept. Set also replaces
                                    // the a added before, so it runs once and not twice.
                                    f.Set(IntField::HandlerList{nullptr, a});
                                    // A null function yields a null handler and leaves the field
                                    // as it was.
                                    EXPECT_FALSE(f.AddFunction(nullptr));
                                },
                                {1}}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(RenderEvent, HandlersChangingTheFieldDuringARaiseAffectOnlyLaterRaises) {
    RenderEvent table;
    std::vector<std::string> calls;
    IntField::Handler self;
    // The handler is captured by reference because it gets its value only when AddFunction
    // returns, which is before the first raise.
    self = table.OnLevelUp.AddFunction([&](int32_t) {
        calls.push_back("self");
        table.OnLevelUp.Remove(self);
        table.OnLevelUp.AddFunction([&](int32_t) { calls.push_back("added"); });
    });
    table.OnLevelUp.AddFunction([&](int32_t) { calls.push_back("other"); });
    table.OnLevelUp.Raise(1);
    // The raise goes by the list it started with, so other still runs after self is removed, and
    // added has to wait. The list is then other, added, which is what the second raise calls.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
    table.OnLevelUp.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other", "added"}));
}

// A compiled listener that attaches on start by removing its handler first, then adding it.
class IndicatorLike {
public:
    void Start() {
        auto& field = RenderAPI::GRenderEvent->OnSkillIndicatorRed;
        // Removing a handler that is not attached changes nothing, so the first start is
        // unaffected, and a repeated start cannot attach it twice.
        field.Remove(m_OnRed);
        field.Add(m_OnRed);
    }
    int redCalls = 0;

private:
    // The handler is kept as a member because Remove needs the same one that was added; a new one
    // with the same code would not match. It captures this, so it must not be called once the
    // object is gone.
    RenderEvent::Callback<void(bool)>::Handler m_OnRed =
        RenderEvent::Callback<void(bool)>::MakeHandler([this](bool) { ++redCalls; });
};

// Restores the process table after a test that replaces or edits it.
class ProcessTable : public ::testing::Test {
protected:
    void TearDown() override { RenderAPI::GRenderEvent = saved; }
    // The pointer is copied when the fixture is built, before the test body can replace the table.
    std::shared_ptr<RenderEvent> saved = RenderAPI::GRenderEvent;
};

TEST_F(ProcessTable, AListenerThatStartsTwiceIsAttachedOnce) {
    RenderAPI::GRenderEvent = std::make_shared<RenderEvent>();
    IndicatorLike indicator;
    indicator.Start();
    indicator.Start();
    RenderAPI::GRenderEvent->OnSkillIndicatorRed.Raise(true);
    EXPECT_EQ(indicator.redCalls, 1);
}

TEST_F(ProcessTable, ASetByTheModuleDetachesEarlierListenersUntilTheyAttachAgain) {
    RenderAPI::GRenderEvent = std::make_shared<RenderEvent>();
    using EntityField = RenderEvent::Callback<void(BattleDll::Entity*)>;
    int minimapAdds = 0;
    int moduleAdds = 0;
    const auto minimap = EntityField::MakeHandler([&](BattleDll::Entity*) { ++minimapAdds; });
    RenderAPI::GRenderEvent->AddMiniMap.Add(minimap);
    // Set discards the minimap's handler, so the next raise reaches only the module's and the
    // counts are 0 and 1. Once the minimap adds itself again both run, giving 1 and 2.
    RenderAPI::GRenderEvent->AddMiniMap.Set(
        EntityField::MakeHandler([&](BattleDll::Entity*) { ++moduleAdds; }));
    RenderAPI::GRenderEvent->AddMiniMap.Raise(nullptr);
    EXPECT_EQ(minimapAdds, 0);
    EXPECT_EQ(moduleAdds, 1);
    RenderAPI::GRenderEvent->AddMiniMap.Add(minimap);
    RenderAPI::GRenderEvent->AddMiniMap.Raise(nullptr);
    EXPECT_EQ(minimapAdds, 1);
    EXPECT_EQ(moduleAdds, 2);
}

TEST_F(ProcessTable, AReplacedTableTakesEffectAtOnceAndCarriesNoOldHandlers) {
    int oldCalls = 0;
    RenderAPI::GRenderEvent->OnGameResult.AddFunction([&] { ++oldCalls; });
    RenderAPI::GRenderEvent = std::make_shared<RenderEvent>();
    // The raise goes through the pointer again and finds the new table, whose field holds just the
    // no-op.
    RenderAPI::GRenderEvent->OnGameResult.Raise();
    EXPECT_EQ(oldCalls, 0);
}

TEST(RenderEventTableTest, CodeBelowTheFacadeSeesTheTableTheModulePutsInPlace) {
    const std::shared_ptr<GameDll::RenderEvent> original = RenderAPI::GRenderEvent;
    EXPECT_EQ(GameDll::GRenderEvent, original);
    RenderAPI::GRenderEvent = std::make_shared<GameDll::RenderEvent>();
    // Both names must lead to the same pointer; a copy taken at startup would still show the
    // original table.
    EXPECT_EQ(GameDll::GRenderEvent, RenderAPI::GRenderEvent);
    EXPECT_NE(GameDll::GRenderEvent, original);
    // This test has no fixture to restore the table. The checks above use EXPECT, which does not
    // leave the test on failure, so this line is still reached.
    RenderAPI::GRenderEvent = original;
}

}  // namespace
