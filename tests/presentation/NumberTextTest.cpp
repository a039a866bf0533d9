// The floating numbers' texts, made by the presentation from the kind and amount the battle hands over.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <string>

#include "config/DataManager.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/ui/Graphic.h"
#include "presentation/HpNumberText.h"
#include "support/SourcePaths.h"
#include "support/TempDir.h"

namespace {
// This suite's own executable counts every heap allocation.
std::atomic<std::uint64_t> g_Allocations{0};
}  // namespace

// Replaces the allocator for the whole executable, so strings, containers and the test framework
// are counted along with the code under test. Tests therefore compare two readings taken close
// together, never an absolute count. Relaxed ordering is enough because nothing but the total is
// read from the counter.
void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failed allocation, so an empty request
    // asks for one byte.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
// Forwards to the scalar form, so an array counts as one allocation and follows the same failure
// path.
void* operator new[](std::size_t size) {
    return operator new(size);
}
// All four delete forms must end in free, because the blocks come from malloc. Freeing null does
// nothing.
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

namespace {

using BattleDll::NumberKind;
using GameDll::DataManager;
using GameDll::HpNumberText;
using GameDll::HpTextType;

/// The bundled English and Chinese language tables as the built-in tables of a temporary root.
class NumberTextTest : public ::testing::Test {
protected:
    // Both roots point at temporary directories before any table is read. LoadLanguage comes last
    // because the files it needs are written by the loop just before it.
    void SetUp() override {
        Engine::Application::SetPersistentDataPath(m_Persistent.String());
        ZEL::CoreTool::ResetCachedPaths();
        m_PreviousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(m_BuiltIn.String());
        DataManager::Reset();
        for (const char* name : {"t_languageENBean", "t_languageCNBean"}) {
            std::ifstream bundled(TestSupport::ContentDir() / "config" / (std::string(name) + ".csv"));
            const std::string text{std::istreambuf_iterator<char>(bundled), std::istreambuf_iterator<char>()};
            m_BuiltIn.Write(std::string("config/") + name + ".csv", text);
        }
        DataManager::LoadLanguage("EN");
    }
    // Runs while the temporary directories still exist, since they are members and go only with
    // the fixture. The saved root is put back so later tests don't look in a deleted directory.
    void TearDown() override {
        DataManager::Reset();
        Engine::Resources::SetRoot(m_PreviousRoot);
        ZEL::CoreTool::ResetCachedPaths();
    }

    TestSupport::TempDir m_BuiltIn;
    TestSupport::TempDir m_Persistent;
    std::string m_PreviousRoot;
};

TEST_F(NumberTextTest, EachKindHasItsLanguageTextColourAndTemplate) {
    struct Case {
        NumberKind kind;
        std::int64_t amount;
        const char* text;
        HpTextType type;
    };
    // Zero keeps its sign, a miss has no text whatever its amount but uses its own template, and
    // the largest 64-bit value must come out with all 19 digits.
    const Case cases[] = {
        {NumberKind::Damage, 12, "<color=#FF6347>-12</color>", HpTextType::Hurt},
        {NumberKind::Damage, 0, "<color=#FF6347>-0</color>", HpTextType::Hurt},
        {NumberKind::Heal, 300, "<color=#00F5FF>+300</color>", HpTextType::Hurt},
        {NumberKind::Heal, 0, "<color=#00F5FF>+0</color>", HpTextType::Hurt},
        {NumberKind::Miss, 333, "", HpTextType::Miss},
        {NumberKind::Coins, 60, "<color=#EEE5DE>Coins +60</color>", HpTextType::Hurt},
        {NumberKind::Gems, 4, "<color=#EEE5DE>Gems +4</color>", HpTextType::Hurt},
        {NumberKind::Damage, std::numeric_limits<std::int64_t>::max(),
         "<color=#FF6347>-9223372036854775807</color>", HpTextType::Hurt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HpNumberText::Format(c.kind, c.amount), c.text) << c.amount;
        EXPECT_EQ(HpNumberText::TemplateOf(c.kind), c.type) << c.amount;
    }
}

// The same kind and amount are formatted on both sides of the language change, so an English text
// kept from the first call would fail the second expectation.
TEST_F(NumberTextTest, AnotherLanguageIsReadOnceItIsLoaded) {
    EXPECT_EQ(HpNumberText::Format(NumberKind::Coins, 60), "<color=#EEE5DE>Coins +60</color>");
    DataManager::LoadLanguage("CN");
    EXPECT_EQ(HpNumberText::Format(NumberKind::Coins, 60), "<color=#EEE5DE>金币+60</color>");
    DataManager::Reset();  // no texts: the id with its full stop, as every missing language text
    EXPECT_EQ(HpNumberText::Format(NumberKind::Damage, 5), "sub_hp.");
}

TEST_F(NumberTextTest, NumbersAllocateNothingOnceWarm) {
    constexpr NumberKind kinds[] = {NumberKind::Damage, NumberKind::Heal, NumberKind::Miss, NumberKind::Coins,
                                    NumberKind::Gems};
    // The smallest 64-bit value has the longest decimal form, 20 characters with its sign, so the
    // warm-up meets the longest number for each kind before counting starts.
    for (NumberKind kind : kinds) HpNumberText::Format(kind, std::numeric_limits<std::int64_t>::min());
    const std::uint64_t before = g_Allocations.load();
    std::size_t shown = 0;
    // Covers negative, zero-near and positive amounts of differing lengths, so growing and
    // shrinking texts are both tried.
    for (std::int64_t amount = -1000; amount <= 100000; amount += 7)
        for (NumberKind kind : kinds) shown += HpNumberText::Format(kind, amount).size();
    EXPECT_EQ(g_Allocations.load(), before);
    EXPECT_GT(shown, 0u);
    // The counter sees the one reading a language change costs.
    DataManager::LoadLanguage("CN");
    // Read after the load, so the load's own allocations are left out. The increase that follows
    // also proves that the zero difference above did not come from a dead counter.
    const std::uint64_t loaded = g_Allocations.load();
    HpNumberText::Format(NumberKind::Damage, 1);
    EXPECT_GT(g_Allocations.load(), loaded);
}

TEST_F(NumberTextTest, ALabelTakesEachNumberWithoutAllocatingOnceWarm) {
    constexpr NumberKind kinds[] = {NumberKind::Damage, NumberKind::Heal, NumberKind::Coins,
                                    NumberKind::Gems};
    Engine::Text label;
    // Warms both sides: the formatter's text and the label's own storage each meet the longest
    // number. Misses are left out because their text is empty.
    for (NumberKind kind : kinds) {
        HpNumberText::Format(kind, std::numeric_limits<std::int64_t>::min());
        label.SetText(HpNumberText::Format(kind, std::numeric_limits<std::int64_t>::min()));
    }
    const std::uint64_t before = g_Allocations.load();
    std::size_t shown = 0;
    for (std::int64_t amount = -1000; amount <= 100000; amount += 7)
        for (NumberKind kind : kinds) {
            label.SetText(HpNumberText::Format(kind, amount));
            shown += label.text().size();
        }
    EXPECT_EQ(g_Allocations.load(), before);
    EXPECT_GT(shown, 0u);
    // Steps of 7 from -1000 end at -1000 + 7 * 14428 = 99996, and kinds[3] is Gems, the inner
    // loop's last kind.
    EXPECT_EQ(label.text(), HpNumberText::Format(kinds[3], 99996));  // the last amount of the walk
    // A text handed over whole keeps its storage.
    std::string owned(64, 'x');
    // 64 characters exceed the usual small-string buffer, so the text lives on the heap and an
    // unchanged address shows it was moved, not copied.
    const char* storage = owned.data();
    label.SetText(std::move(owned));
    EXPECT_EQ(label.text().data(), storage);
    // A shorter text after a long one must leave none of the old characters behind.
    label.SetText("short");
    EXPECT_EQ(label.text(), "short");
}

}  // namespace
