/*
 * Checks that the request journals of the SDK classes and of debug drawing stay bounded while
 * keeping the newest entries. Each test makes more requests than a journal should hold, then looks
 * at its size and last entry. The journals are static, so the tests empty them before and after
 * use.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/BoundedJournal.h"
#include "platform/render/DebugDraw.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/PlacementAds.h"
#include "platform/sdk/android/AndroidBridge.h"

namespace EngineTest {
namespace {

// Must be larger than JournalLimit, or no entry is ever dropped. The expected "1099" below is this
// number minus one and has to change with it.
constexpr int Requests = 1100;

TEST(StandInJournalTest, SdksKeepTheLatestRequestsOnly) {
    Engine::Sdk::Analytics::Reset();
    Engine::Sdk::PlacementAdNetwork::Reset();
    Engine::AndroidBridge::Reset();
    const auto app = Engine::AndroidBridge::FindClass(Engine::AndroidBridge::AppClassName);
    ASSERT_NE(app, nullptr);
    for (int i = 0; i < Requests; ++i) {
        Engine::Sdk::Analytics::TrackEvent(std::to_string(i));
        Engine::Sdk::PlacementAdNetwork::Show(std::to_string(i), nullptr);
        app->CallStatic("Push", std::to_string(i));
    }
    const auto& events = Engine::Sdk::Analytics::Events();
    const auto& shown = Engine::Sdk::PlacementAdNetwork::Shown();
    const auto calls = Engine::AndroidBridge::Calls();
    for (size_t size : {events.size(), shown.size(), calls.size()}) {
        EXPECT_LE(size, Engine::JournalLimit);
        // The lower bound leaves room for a journal that drops its older half in one go.
        EXPECT_GE(size, Engine::JournalLimit / 2);
    }
    EXPECT_EQ(events.back().name, "1099");
    EXPECT_EQ(shown.back(), "1099");
    EXPECT_EQ(calls.back().argument, "1099");
    Engine::Sdk::Analytics::Reset();
    Engine::Sdk::PlacementAdNetwork::Reset();
    Engine::AndroidBridge::Reset();
}

TEST(StandInJournalTest, DebugDrawKeepsTheLatestShapesOnly) {
    Engine::DebugDraw::Clear();
    for (int i = 0; i < Requests; ++i) {
        Engine::DebugDraw::DrawWireSphere(Engine::Vector3::zero(), static_cast<float>(i));
    }
    const auto& records = Engine::DebugDraw::Records();
    EXPECT_LE(records.size(), Engine::JournalLimit);
    EXPECT_GE(records.size(), Engine::JournalLimit / 2);
    // The radius is recorded in size.x, so it identifies the last sphere drawn.
    EXPECT_FLOAT_EQ(records.back().size.x, static_cast<float>(Requests - 1));
    Engine::DebugDraw::Clear();
}

}  // namespace
}  // namespace EngineTest
