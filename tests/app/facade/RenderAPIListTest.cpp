/*
 * Covers the facade's list helpers and several smaller entry points. The list tests work on plain
 * Variant arrays and check the exact sequence of comparisons, growth and range errors. The others
 * look at the command hook, the background download preference, the UI camera lookup by tag,
 * module calls made while Main is not running, and the keys read from a data row. The scene
 * fixture is used only where objects or preferences are involved.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/facade/RenderAPI.h"
#include "app/tool/SceneFixture.h"
#include "app/tool/Tool.h"
#include "app/util/PluginsTool.h"
#include "config/BeanBase.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/render/Camera.h"
#include "support/TempDir.h"

namespace {

VariantArray Numbers(std::initializer_list<int64_t> values) {
    VariantArray list;
    for (int64_t value : values) list.emplace_back(value);
    return list;
}

TEST(RenderAPIList, ExchangeSortStepByStep) {
    VariantArray list = Numbers({3, 1, 2});
    std::vector<std::string> seen;
    // A positive answer swaps the pair. For 3?1 it is 2, giving [1, 3, 2], for 1?2 it is -1 and
    // nothing moves, and for 3?2 it is 1, giving [1, 2, 3].
    RenderAPI::ListItemSort(list, [&](const Variant& a, const Variant& b) {
        seen.push_back(std::to_string(a.AsInt()) + "?" + std::to_string(b.AsInt()));
        return static_cast<int32_t>(a.AsInt() - b.AsInt());
    });
    EXPECT_EQ(list, Numbers({1, 2, 3}));
    // After i = 0 the list is [1, 3, 2]; the comparison runs n(n-1)/2 times.
    EXPECT_EQ(seen, (std::vector<std::string>{"3?1", "1?2", "3?2"}));
    VariantArray one = Numbers({5});
    // One item has no pair to compare, so the null comparison is never called.
    RenderAPI::ListItemSort(one, nullptr);
    EXPECT_EQ(one, Numbers({5}));
}

TEST(RenderAPIList, AddGetAndClear) {
    VariantArray list;
    // AddListItem returns the list it was given, which lets the calls nest: the inner one adds 1,
    // the outer one "two".
    RenderAPI::AddListItem(RenderAPI::AddListItem(list, Variant(int64_t{1})), Variant("two"));
    EXPECT_EQ(RenderAPI::GetListCount(list), 2);
    EXPECT_EQ(RenderAPI::GetListItem(list, 1).AsString(), "two");
    // Valid indices end at count - 1, so 2 is already out of range for two items.
    EXPECT_THROW(RenderAPI::GetListItem(list, 2), std::out_of_range);
    const VariantArray more = Numbers({7, 8});
    RenderAPI::AddListItemRange(list, &more);
    RenderAPI::AddListItemRange(list, nullptr);
    EXPECT_EQ(RenderAPI::GetListCount(list), 4);
    // The list is its own source here. The range must be the four items present at the start,
    // giving eight, and must survive the growth of the storage it is read from.
    RenderAPI::AddListItemRange(list, &list);
    EXPECT_EQ(RenderAPI::GetListCount(list), 8);
    RenderAPI::ClearListItem(list);
    EXPECT_TRUE(list.empty());
}

TEST(ToolHook, OnlyTheCommandNameReachesTheDebugHelper) {
    EXPECT_TRUE(GameDll::Tool::OnCore2GameDll("Core2GameDllCmd", Variant("-cmd:x")).IsNull());
    // Under another name the argument is not examined, so the number that is refused below passes
    // here.
    EXPECT_TRUE(GameDll::Tool::OnCore2GameDll("Other", Variant(int64_t{3})).IsNull());
    EXPECT_THROW(GameDll::Tool::OnCore2GameDll("Core2GameDllCmd", Variant(int64_t{3})),
                 std::invalid_argument);
    // A missing argument is refused like one that is not a string.
    EXPECT_THROW(GameDll::Tool::OnCore2GameDll("Core2GameDllCmd"), std::invalid_argument);
}

class RenderAPIScene : public AppTest::SceneFixture {};

TEST_F(RenderAPIScene, StartBackDownloadStoresThePreferenceWithoutADownloader) {
    TestSupport::TempDir dir;
    Engine::Application::SetPersistentDataPath(dir.String());
    RenderAPI::StartBackDownload();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("start_back_download"), 1);
    // Preferences are shared by the whole process, so they are removed before the next test.
    Engine::PlayerPrefs::DeleteAll();
}

TEST_F(RenderAPIScene, UICameraIsFoundByTagAndSearchedAgainAfterDestroy) {
    EXPECT_EQ(PluginsTool::UICamera(), nullptr);
    Engine::GameObject* holder = Make("ui");
    holder->SetTag("UICamera");
    auto* camera = holder->AddComponent<Engine::Camera>();
    EXPECT_EQ(PluginsTool::UICamera(), camera);
    // A camera found earlier must not be returned once its object is destroyed. The lookup has to
    // search again, and it now finds nothing.
    Engine::Object::DestroyImmediate(holder);
    EXPECT_EQ(PluginsTool::UICamera(), nullptr);
}

}  // namespace

namespace {

// It overrides just the integer key, so the other two keys show the defaults of BeanBase: -1 and
// an empty string.
class KeyedRow final : public BeanBase {
public:
    int32_t GetId_int() const override { return 42; }
};

TEST(RenderAPIModule, WithoutMainCallsAnswerNullAfterAnError) {
    Engine::LogCapture capture;
    EXPECT_TRUE(RenderAPI::CallGameDllFunction("OnPassLoadedScene", {}).IsNull());
    EXPECT_TRUE(RenderAPI::OpenWindow("chess_battle_wnd", Variant{}, {}).IsNull());
    RenderAPI::CloseWindow(std::string("chess_battle_wnd"));
    // One error for each of the three calls, including CloseWindow, which has no result to show
    // the failure.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error, "Main is not running"), 3);
}

TEST(RenderAPIRows, KeysComeFromTheRowItself) {
    const KeyedRow row;
    EXPECT_EQ(RenderAPI::GetDataBeanIntId(&row), 42);
    EXPECT_EQ(RenderAPI::GetDataBeanLongId(&row), -1);
    EXPECT_EQ(RenderAPI::GetDataBeanStringId(&row), "");
}

}  // namespace
