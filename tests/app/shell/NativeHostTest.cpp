// The native host loads a shared object split into the three pieces and calls its entry object directly.
#include <gtest/gtest.h>

#include "app/script/ModuleImage.h"
#include "app/shell/HotFixManager_SystemDll.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

namespace {
using Engine::Application;
using Engine::LogLevel;

class NativeHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Platform and paths are set on a clean state, and the cached paths are dropped last so
        // that they are worked out again from these values.
        Application::Reset();
        Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Application::SetDataPath(m_Data.String());
        Application::SetPersistentDataPath(m_Data.String() + "/persistent");
        ZEL::CoreTool::ResetCachedPaths();
        // Serves each piece as the plain bytes of the file at the path and ignores the second
        // argument. A missing file leaves the text empty and bundleLoaded false.
        Script::ModuleImage::SetBundleReader([](const std::string& path, const std::string&) {
            Script::BundleText result;
            result.bundleLoaded = std::filesystem::exists(path);
            if (result.bundleLoaded) {
                result.text = TestSupport::ReadFile(path);
            }
            return result;
        });
    }
    void TearDown() override {
        // The reader is static state, so it is taken out again before another test can load
        // through it.
        Script::ModuleImage::SetBundleReader(nullptr);
        Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    /// Splits an image into the three packaged pieces.
    void WritePieces(const std::string& image) {
        // Integer division leaves up to two bytes over, and the last piece takes them: 100 bytes
        // split into 33, 33 and 34.
        const size_t third = image.size() / 3;
        const std::string parts[] = {image.substr(0, third), image.substr(third, third),
                                     image.substr(2 * third)};
        // The order matters, since the pieces are joined by name: the first third belongs to the
        // first name, and swapping two would scramble the image.
        const char* names[] = {"item_icon12", "dialgo", "charskin"};
        for (int i = 0; i < 3; ++i) {
            m_Data.Write(std::string("StreamingAssets/windows/codeconfig/ui/animations/") + names[i] + ".jpg",
                         parts[i]);
        }
    }
    TestSupport::TempDir m_Data;
};

TEST_F(NativeHostTest, LoadsTheJoinedPiecesAndForwardsEveryCall) {
    WritePieces(TestSupport::ReadFile(TM_TEST_NATIVE_MODULE));
    Engine::LogCapture log;
    HotFixManager_SystemDll host;
    host.Init("GameDll");
    ASSERT_TRUE(host.HasEntry());
    host.Update();
    // The second argument is a null Variant and still counts, which is why the record shows
    // OpenWindow:2.
    host.OnCore2GameDll("OpenWindow", {Variant("a"), Variant{}});
    host.OnApplicationQuit();
    host.Destroy();
    // The record is fetched after Destroy, so the host must still forward calls then. The query
    // does not add itself to the record.
    EXPECT_EQ(host.OnCore2GameDll("Calls", {}).AsString(),
              "Start,Update,OpenWindow:2,OnApplicationQuit,OnDestroy,");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "load split ok"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialgo 版本：包内版本, path:"));
}

TEST_F(NativeHostTest, ImageThatIsNoObjectStartsNothing) {
    // The pieces join without trouble here; it is opening the joined bytes as a shared object that
    // fails.
    WritePieces("this is not a shared object");
    Engine::LogCapture log;
    HotFixManager_SystemDll host;
    host.Init("GameDll");
    EXPECT_FALSE(host.HasEntry());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "script dll load err"));
    // Without an entry object Update does nothing and a forwarded call answers a null Variant, so
    // callers need not check HasEntry first.
    host.Update();
    EXPECT_TRUE(host.OnCore2GameDll("x", {}).IsNull());
}

TEST_F(NativeHostTest, EachLoadReadsItsOwnImage) {
    WritePieces(TestSupport::ReadFile(TM_TEST_NATIVE_MODULE));
    {
        // The inner scope destroys the first host before the pieces are overwritten. The second
        // host then has to read the new bytes; if it reused the module loaded earlier, HasEntry
        // would be true.
        HotFixManager_SystemDll first;
        first.Init("GameDll");
        ASSERT_TRUE(first.HasEntry());
    }
    WritePieces("this is not a shared object");
    Engine::LogCapture log;
    HotFixManager_SystemDll second;
    second.Init("GameDll");
    EXPECT_FALSE(second.HasEntry());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "script dll load err"));
}

}  // namespace
