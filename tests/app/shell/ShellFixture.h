/*
 * Prepares static application state for a test, then takes it down again in an order that lets the
 * scene end first. A test first calls PackageModule, which writes the script text as three files
 * under the data folder; loading then goes through the bundle reader installed in SetUp, which
 * returns those files unchanged. Derived fixtures that override SetUp or TearDown must call these
 * versions, because the settings, slots and reader are shared by the whole process.
 */
#pragma once
/// A headless runtime with the application's folders in temporary folders and the module read from plain
/// files instead of bundles; the log is switched back on afterwards (Main switches it at start-up).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hotfix/SlotRegistry.h"
#include "app/script/ModuleImage.h"
#include "app/shell/ShellComponents.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/Resources.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "support/TempDir.h"

namespace ShellTest {

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetDataPath(m_Data.String());
        Engine::Application::SetPersistentDataPath(m_Persistent.String());
        Engine::Resources::SetRoot(m_Data.String() + "/Resources");
        // Paths cached by an earlier test would still point into its deleted folder, so they are
        // dropped once the new folders are set.
        ZEL::CoreTool::ResetCachedPaths();
        ShellComponents::Register();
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
        // Shutdown comes first, so objects that are being destroyed still find the slots, the
        // reader and the paths.
        runtime.Shutdown();
        Engine::Debug::SetEnabled(true);
        HotFix::SlotRegistry::ClearAll();
        Script::ModuleImage::SetBundleReader(nullptr);
        Engine::Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    /// Packages a module text as the three pieces, split at line ends (at least three lines).
    void PackageModule(const std::string& text) {
        std::vector<size_t> lineStarts{0};
        // Stopping one short of the end keeps a final newline from counting as the start of an
        // extra, empty line.
        for (size_t i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == '\n') {
                lineStarts.push_back(i + 1);
            }
        }
        const size_t lines = lineStarts.size();
        // Cuts at one third and two thirds of the line count. With four lines starting at 0, 2, 4
        // and 6, the cuts are lineStarts[1] = 2 and lineStarts[2] = 4, giving one, one and two
        // lines. With two lines the first index would be 0 and the first piece empty.
        const size_t first = lineStarts[lines / 3];
        const size_t second = lineStarts[2 * lines / 3];
        const std::string parts[] = {text.substr(0, first), text.substr(first, second - first),
                                     text.substr(second)};
        const char* names[] = {"item_icon12", "dialgo", "charskin"};
        for (int i = 0; i < 3; ++i) {
            m_Data.Write(std::string("StreamingAssets/windows/codeconfig/ui/animations/") + names[i] + ".jpg",
                         parts[i]);
        }
    }

    TestSupport::TempDir m_Data;
    TestSupport::TempDir m_Persistent;
    // Declared after the folders, so it is destroyed before they are.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

}  // namespace ShellTest
