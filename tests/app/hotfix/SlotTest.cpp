// A set slot replaces the method body; clearing it restores the compiled behaviour.
#include <gtest/gtest.h>

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Debug.h"

namespace SlotFixture {
// Fixture with two hooked methods: Add returns a value and reads its instance, Note is static and
// returns nothing. The hook comes first in each body, so a replacement takes over before m_Bias or
// s_Notes is touched.
class Adder {
public:
    int32_t Add(int32_t a, int32_t b) {
        TM_HOTFIX_SLOT(SlotFixture::Adder, Add, this, a, b);
        return a + b + m_Bias;
    }
    static void Note(const std::string& text) {
        // A static method has no instance, so nullptr stands where Add passes this, and the
        // replacement then receives a null Variant.
        TM_HOTFIX_SLOT(SlotFixture::Adder, Note, nullptr, text);
        s_Notes += text;
    }
    // The bias marks results of the compiled body: Add(1, 2) gives 1 + 2 + 100 = 103, which no
    // replacement here returns.
    int32_t m_Bias = 100;
    static inline std::string s_Notes;
};
}  // namespace SlotFixture

TM_HOTFIX_TYPE_NAME(SlotFixture::Adder, "Fixture.Adder");

namespace {
using SlotFixture::Adder;
// The name joins the type name with its dot as an underscore, the method, the parameter types and
// last the result type. Add therefore shows System_Int32 three times: two parameters and one
// result.
constexpr std::string_view AddSlot = "__Fixture_Adder__Add_System_Int32_System_Int32_System_Int32__Delegate";
constexpr std::string_view NoteSlot = "__Fixture_Adder__Note_System_String_System_Void__Delegate";

class SlotTest : public ::testing::Test {
protected:
    // Slots and s_Notes are static and outlive a test. Some replacements capture locals of their
    // test by reference, so one left set would reach dead variables when a later test calls the
    // method.
    void TearDown() override {
        HotFix::SlotRegistry::ClearAll();
        Adder::s_Notes.clear();
    }
};

TEST_F(SlotTest, SlotsAreRegisteredBeforeTheFirstCall) {
    EXPECT_NE(HotFix::SlotRegistry::Find(AddSlot), nullptr);
    EXPECT_NE(HotFix::SlotRegistry::Find(NoteSlot), nullptr);
}

TEST_F(SlotTest, InstanceMethodReplacedThenRestored) {
    Adder adder;
    EXPECT_EQ(adder.Add(1, 2), 103);
    Variant seenInstance;
    VariantArray seenArguments;
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(AddSlot, [&](const Variant& instance, const VariantArray& arguments) {
            seenInstance = instance;
            seenArguments = arguments;
            return Variant(int64_t{-7});
        }));
    EXPECT_EQ(adder.Add(1, 2), -7);
    // The handle must point at adder itself, not at a copy, so that a replacement can act on the
    // real object.
    EXPECT_EQ(seenInstance.AsObject().ptr.get(), &adder);
    EXPECT_EQ(seenInstance.AsObject().type, "Fixture.Adder");
    EXPECT_EQ(seenArguments, (VariantArray{Variant(int64_t{1}), Variant(int64_t{2})}));
    ASSERT_TRUE(HotFix::SlotRegistry::Clear(AddSlot));
    EXPECT_EQ(adder.Add(1, 2), 103);
}

TEST_F(SlotTest, StaticMethodWithoutResultSkipsItsBodyAndGetsNullInstance) {
    bool called = false;
    // Starting from a non-null value proves that the null seen later was passed in by the call and
    // is not just the initial state.
    Variant seenInstance = Variant("not null");
    ASSERT_TRUE(
        HotFix::SlotRegistry::Set(NoteSlot, [&](const Variant& instance, const VariantArray& arguments) {
            called = true;
            seenInstance = instance;
            EXPECT_EQ(arguments.at(0).AsString(), "hello");
            return Variant{};
        }));
    Adder::Note("hello");
    EXPECT_TRUE(called);
    EXPECT_TRUE(seenInstance.IsNull());
    EXPECT_EQ(Adder::s_Notes, "");
    HotFix::SlotRegistry::Clear(NoteSlot);
    Adder::Note("hello");
    EXPECT_EQ(Adder::s_Notes, "hello");
}

TEST_F(SlotTest, ResultOfTheWrongKindReadsAsNeutralValue) {
    // Text cannot become an int32_t, so the caller gets 0. The body is still skipped, otherwise
    // the result would be 103.
    HotFix::SlotRegistry::Set(AddSlot, [](const Variant&, const VariantArray&) { return Variant("text"); });
    Adder adder;
    EXPECT_EQ(adder.Add(1, 2), 0);
}

TEST_F(SlotTest, SlotThatClearsItselfWhileRunningIsSafe) {
    HotFix::SlotRegistry::Set(AddSlot, [](const Variant&, const VariantArray&) {
        // The callable is removed from the registry while it is still executing, so the running
        // call must keep it alive until it returns 5. The next call finds no replacement and gives
        // 0 + 0 + 100.
        HotFix::SlotRegistry::Clear(AddSlot);
        return Variant(int64_t{5});
    });
    Adder adder;
    EXPECT_EQ(adder.Add(0, 0), 5);
    EXPECT_EQ(adder.Add(0, 0), 100);
}

TEST_F(SlotTest, UnknownNameIsRefusedWithAnError) {
    Engine::LogCapture log;
    EXPECT_FALSE(HotFix::SlotRegistry::Set("__No_Such__Slot_System_Void__Delegate",
                                           [](const Variant&, const VariantArray&) { return Variant{}; }));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "__No_Such__Slot_System_Void__Delegate"));
}

}  // namespace

namespace {

TEST(SlotRegistryTest, CoreMethodsCarryTheirGeneratedSlots) {
    const char* expected[] = {
        "__ZEL_CallPlatform__callFunc_System_String_System_String_System_String__Delegate",
        "__ZEL_ZWindowsClass__DiskSize_System_String__Delegate",
        "__GameDll_GameSetting__Init_System_Void__Delegate",
        "__GameDll_MessageManager__InitMessage_GameDll_IMessage_System_Void__Delegate",
        "__GameDll_CBattleLogic__SetLoginPlayerId_System_Int64_System_Void__Delegate",
        "__GameDll_RenderEffManager__Update_System_Void__Delegate",
    };
    for (const char* name : expected) {
        EXPECT_NE(HotFix::SlotRegistry::Find(name), nullptr) << name;
    }
    // Registered names must be usable as plain identifiers, so dots, generic brackets, commas and
    // spaces may not survive in them. rfind with position 0 tests only the start of the name.
    for (const std::string& name : HotFix::SlotRegistry::Names()) {
        EXPECT_EQ(name.rfind("__", 0), 0u) << name;
        EXPECT_TRUE(name.ends_with("__Delegate")) << name;
        EXPECT_EQ(name.find_first_of(".<>,[] "), std::string::npos) << name;
    }
}

}  // namespace
